// The shoes through the headless frontend: pairs added, chosen on the card, carried to the
// next typed run, retired and brought back on the shoes screen, the word in the status box as
// a pair wears out, and the screen full at 99 pairs.
#include "store/shoes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/cp437.h"
#include "entry_logs.h"
#include "screens/colours.h"
#include "store/changes.h"
#include "store/datafiles.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::LogOnDisk;
using testing::Session;
using testing::TestRun;

const std::vector<TestRun> kLog = testing::MarchLog();

// A new run typed on the main screen: MAR 11, 2024, the distance as typed, 40 minutes.
std::string NewRun(std::string_view distance) {
  return " MAR11{Enter}2024{Enter}" + std::string(distance) + "{Enter}4000{Enter}{Enter}";
}

std::optional<std::uint32_t> ShoeOf(const Log& log, int i) {
  const RunDetails* d = DetailsOf(log, i);
  return d ? d->shoe : std::nullopt;
}

// The session's folder holds kLog and these pairs, saved as a change of the log.
void WritePairs(Session& s, const std::vector<ShoePair>& pairs, std::optional<std::uint32_t> chosen = {}) {
  WriteLogFiles(*s.dir, kLog);
  Log log;
  LoadLog(log, s.disk);
  log.shoes.pairs = pairs;
  log.shoes.default_pair = chosen;
  ASSERT_TRUE(CommitChange(log, s.disk, {}).Clean());
}

ShoePair Pair(std::uint32_t id, std::string name, std::int64_t before, std::int64_t limit, Units units,
              bool retired = false) {
  return {id, std::move(name), MillimetresOf(before, units), MillimetresOf(limit, units), retired, {}};
}

// The notice of the status box, its lines joined again by the blanks they were broken at.
std::string StatusBox(const Session& s) {
  std::string text = testing::NoticeLines(s.Screen());
  std::replace(text.begin(), text.end(), '|', ' ');
  return text;
}

TEST(ShoesTest, APairIsAddedChosenOnTheCardCarriedToTheNextRunRetiredAndBroughtBack) {
  Session s;
  // Mixed case, and no more than 30 characters of it.
  s.Start(kLog, "SAPegasus 40 blue, the second pair{Enter}{Esc}");
  Log log = LogOnDisk(*s.dir);
  ASSERT_EQ(log.shoes.pairs.size(), 1u);
  EXPECT_EQ(log.shoes.pairs[0].name, "Pegasus 40 blue, the second pa");
  EXPECT_EQ(log.shoes.pairs[0].limit_millimetres, 500 * kMillimetresPerMile);
  const std::uint32_t pegasus = log.shoes.pairs[0].id;
  // No run has a pair yet, so a new one has none.
  s.Run(NewRun("3"));
  EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 3), std::nullopt);

  // Chosen on the card of the newest run, and shown there.
  s.Run("CS{Right}{Enter}");
  EXPECT_NE(s.Text(12, 1, 80).find("SHOES        Pegasus 40 blue, the second pa"), std::string::npos)
      << s.Text(12, 1, 80);
  EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 3), pegasus);
  // Esc on the choice leaves the pair as it was.
  s.Run("CS{Right}{Esc}{Esc}");
  EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 3), pegasus);

  // Carried to the next typed run; the screen counts both.
  s.Run(NewRun("5") + "S");
  EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 4), pegasus);
  EXPECT_EQ(s.Text(5, 5, 30), "Pegasus 40 blue, the second pa");
  EXPECT_EQ(s.Text(5, 36, 5), "    2");
  EXPECT_EQ(s.Text(5, 42, 6), "     8");  // 3.00 + 5.00 miles
  EXPECT_EQ(s.Text(5, 49, 9), "11 MAR 24");
  EXPECT_EQ(s.Text(5, 59, 9), "11 MAR 24");

  // Retired: the next run has no pair, and the screen greys it.
  s.Run("SR{Esc}" + NewRun("4"));
  log = LogOnDisk(*s.dir);
  EXPECT_TRUE(log.shoes.pairs[0].retired);
  EXPECT_EQ(ShoeOf(log, 5), std::nullopt);
  s.Run("S");
  EXPECT_EQ(s.ColourAt(5, 5), kDarkGrey.Index());
  // Brought back: the latest run with a pair has it, so the next run takes it again.
  s.Run("SR{Esc}" + NewRun("4"));
  EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 6), pegasus);

  // A second pair chosen for new runs, marked on the screen; retiring it unchooses it.
  s.Run("SATrail{Enter}D{Esc}" + NewRun("6"));
  log = LogOnDisk(*s.dir);
  const std::uint32_t trail = log.shoes.pairs[1].id;
  EXPECT_EQ(log.shoes.default_pair, trail);
  EXPECT_EQ(ShoeOf(log, 7), trail);
  s.Run("S");
  EXPECT_EQ(s.Text(6, 3, 9), "* Trail  ");
  EXPECT_EQ(s.Text(5, 3, 2), "  ");
  s.Run("S{Down}R{Esc}" + NewRun("6"));
  log = LogOnDisk(*s.dir);
  EXPECT_EQ(log.shoes.default_pair, std::nullopt);
  // The latest run with a pair has the retired one: no pair.
  EXPECT_EQ(ShoeOf(log, 8), std::nullopt);
  // A retired pair is not chosen.
  s.Run("S{Down}D");
  EXPECT_EQ(s.Text(40, 2, 32), "A RETIRED PAIR: R BRINGS IT BACK");
}

TEST(ShoesTest, RenamingAndDistancesAreTypedInTheRunnersUnitAndNamesStayApart) {
  for (const Units units : {Units::Miles, Units::Kilometres}) {
    Session s;
    s.program.units = units;
    // A rename starts from the name as it is.
    s.Start(kLog,
            "SAPegasus{Enter}SATrail{Enter}{Up}N{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}Trail{Enter}");
    EXPECT_EQ(s.Text(40, 2, 20), "A PAIR HAS THAT NAME");
    // Another case of the same name is the same name; a rename to its own name is kept.
    s.Run("SApegasus{Enter}");
    EXPECT_EQ(s.Text(40, 2, 20), "A PAIR HAS THAT NAME");
    s.Run("SN{Bksp}{Bksp}US 41{Enter}B120{Enter}L600{Enter}L0{Enter}");
    EXPECT_EQ(s.Text(40, 2, 22), "A LIMIT OF NO DISTANCE");
    const Log log = LogOnDisk(*s.dir);
    ASSERT_EQ(log.shoes.pairs.size(), 2u);
    EXPECT_EQ(log.shoes.pairs[0].name, "PegasUS 41");
    EXPECT_EQ(log.shoes.pairs[0].before_millimetres, MillimetresOf(120, units));
    EXPECT_EQ(log.shoes.pairs[0].limit_millimetres, MillimetresOf(600, units));
    EXPECT_EQ(log.shoes.pairs[1].limit_millimetres,
              units == Units::Miles ? 500 * kMillimetresPerMile : 800 * kMillimetresPerKilometre);
    s.Run("S");
    EXPECT_EQ(s.Text(5, 42, 6), "   120");
    EXPECT_EQ(s.Text(3, 42, 6), units == Units::Miles ? " MILES" : "    KM");
  }
}

// The word comes once when a save takes a pair to 90 % of its limit and once when it takes it
// to the limit; not a hundredth before, and not again while the pair stays in its stage.
TEST(ShoesTest, TheWordComesAtNinetyPercentAndAtTheLimitInBothUnits) {
  struct Case {
    Units units;
    int before;
    std::string_view run;
    std::string_view word;  // empty: none
  };
  const Case kCases[] = {
      {Units::Miles, 88, "1.99", ""},     {Units::Miles, 89, "1", "PEGASUS 40 BLUE: 90 OF 100 MILES"},
      {Units::Miles, 98, "1.99", ""},     {Units::Miles, 99, "1", "PEGASUS 40 BLUE: 100 OF 100 MILES"},
      {Units::Kilometres, 88, "1.9", ""}, {Units::Kilometres, 89, "1", "PEGASUS 40 BLUE: 90 OF 100 KM"},
      {Units::Kilometres, 98, "1.9", ""}, {Units::Kilometres, 99, "1", "PEGASUS 40 BLUE: 100 OF 100 KM"},
  };
  for (const Case& c : kCases) {
    const std::string what = std::string(c.run) + " after " + std::to_string(c.before);
    Session s;
    s.program.units = c.units;
    WritePairs(s, {Pair(1, "Pegasus 40 blue", c.before, 100, c.units)}, 1);
    s.Run(NewRun(c.run));
    EXPECT_EQ(ShoeOf(LogOnDisk(*s.dir), 3), 1u) << what;
    EXPECT_EQ(s.program.notice, c.word) << what;
    if (c.word.empty()) continue;
    EXPECT_EQ(StatusBox(s), c.word) << what;
    // Once: the next run in the same stage says nothing.
    s.program.notice.clear();
    s.Run(NewRun("1"));
    EXPECT_EQ(s.program.notice, "") << what;
  }
}

// At start a pair in use past its limit is named; one just short of it, or retired, is not.
TEST(ShoesTest, AtStartAPairInUseAtItsLimitIsNamed) {
  for (const Units units : {Units::Miles, Units::Kilometres}) {
    Session s;
    s.program.units = units;
    WritePairs(s, {Pair(1, "Worn", 100, 100, units), Pair(2, "Nearly", 99, 100, units),
                   Pair(3, "Old", 300, 100, units, true)});
    s.Run("");
    EXPECT_EQ(s.program.notice, units == Units::Miles ? "WORN: 100 OF 100 MILES" : "WORN: 100 OF 100 KM");
  }
}

TEST(ShoesTest, APairNamedByARunIsNotDeletedButRetired) {
  Session s;
  WritePairs(s, {Pair(1, "Pegasus", 0, 500, Units::Miles), Pair(2, "Spare", 0, 500, Units::Miles)}, 1);
  s.Run(NewRun("5") + "S{Del}");
  EXPECT_EQ(s.Text(40, 2, 25), "1 RUN NAMES IT: RETIRE IT");
  s.Run("S{Down}{Del}{Esc}");
  const Log log = LogOnDisk(*s.dir);
  ASSERT_EQ(log.shoes.pairs.size(), 1u);
  EXPECT_EQ(log.shoes.pairs[0].name, "Pegasus");
}

// A full disk as a pair is added or retired: the screen says why, and the list in the tables
// is the one on the disk, as it was.
TEST(ShoesTest, AChangeOfShoesOnAFullDiskSaysWhyAndKeepsTheListAsItWas) {
  for (const std::string_view keys : {"SAPegasus{Enter}", "SR"}) {
    Session s;
    WritePairs(s, {Pair(1, "Old", 0, 500, Units::Miles)});
    const std::string before = testing::Describe(LogOnDisk(*s.dir));
    bool armed = false;
    s.device.Observe([&](const Display& display) {
      if (!armed && display.console.TextAt(1, 37, 5) == "SHOES") {
        s.files.FailAfter(0, "No space left on device");
        armed = true;
      }
    });
    s.Run(std::string(keys));
    ASSERT_TRUE(armed) << keys;
    EXPECT_NE(s.Text(40, 2, 78).find("NOT SAVED: "), std::string::npos) << keys << s.Text(40, 2, 78);
    EXPECT_NE(s.Text(40, 2, 78).find("No space left on device"), std::string::npos)
        << keys << s.Text(40, 2, 78);
    s.files.Heal();
    EXPECT_EQ(testing::Describe(s.program.log), before) << keys;
    EXPECT_EQ(testing::Describe(LogOnDisk(*s.dir)), before) << keys;
  }
}

// A details file that cannot be read is never written over: no key of the screen changes it.
TEST(ShoesTest, ADamagedDetailsFileRefusesEveryChangeOfShoes) {
  for (const std::string_view key : {"A", "N", "B", "L", "R", "D", "{Del}"}) {
    Session s;
    WriteLogFiles(*s.dir, kLog);
    s.dir->Write("DETAILS.RUN", "PACERYD1 and no more");
    s.Run("S" + std::string(key));
    EXPECT_EQ(s.Text(40, 2, 35), "DETAILS.RUN IS DAMAGED: NOT CHANGED") << key;
    s.Run("S" + std::string(key) + "x{Enter}{Esc}");
    EXPECT_EQ(s.File("DETAILS.RUN"), "PACERYD1 and no more") << key;
  }
}

// 99 pairs, the retired ones after those in use, a screenful at a time; the 100th is refused.
TEST(ShoesTest, TheScreenHoldsNinetyNinePairsInUseFirstAndRefusesOneMore) {
  std::vector<ShoePair> pairs;
  for (std::uint32_t k = 1; k <= kMaxShoes; ++k) {
    const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    // Every third pair retired; pair 02 half way to its limit.
    pairs.push_back(Pair(k, "Pair " + number, k == 2 ? 250 : 0, 500, Units::Miles, k % 3 == 0));
  }
  Session s;
  WritePairs(s, pairs);
  s.Run("S");
  EXPECT_EQ(s.Text(5, 5, 7), "Pair 01");
  EXPECT_EQ(s.Text(6, 5, 7), "Pair 02");
  EXPECT_EQ(s.Text(7, 5, 7), "Pair 04");  // 03 is retired
  EXPECT_EQ(s.Text(38, 5, 7), "Pair 50");
  EXPECT_EQ(s.Text(40, 2, 31), "66 IN USE, 33 RETIRED (IN GREY)");
  // Half the limit fills 5 of the 11 cells, each in the distance colour of its place.
  for (int cell = 0; cell < 11; ++cell) {
    const bool full = cell < 5;
    EXPECT_EQ(s.Text(6, 69 + cell, 1), std::string(1, full ? cp437::kFullBlock : '\xFA')) << cell;
    if (full) {
      EXPECT_EQ(s.ColourAt(6, 69 + cell), BandColour(cell * 6 / 11).Index()) << cell;
    }
  }
  // The last screenful ends with the last retired pair, under the cursor.
  s.Run("S{End}");
  EXPECT_EQ(s.Text(38, 2, 10), "\x10  Pair 99");
  EXPECT_EQ(s.ColourAt(38, 5), kDarkGrey.Index());
  EXPECT_EQ(s.Text(37, 5, 7), "Pair 96");
  EXPECT_EQ(s.Text(5, 5, 7), "Pair 98");
  s.Run("S{PgDn}{PgDn}{PgUp}");
  EXPECT_EQ(s.Text(5, 2, 10), "\x10  Pair 52");
  s.Run("SAOne more{Enter}");
  EXPECT_EQ(s.Text(40, 2, 23), "THE LIST HOLDS 99 PAIRS");
  EXPECT_EQ(LogOnDisk(*s.dir).shoes.pairs.size(), static_cast<std::size_t>(kMaxShoes));
}

}  // namespace
}  // namespace pacery
