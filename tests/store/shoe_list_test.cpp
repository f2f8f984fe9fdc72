// The shoe list as the details file keeps it and the rules of the shoes: which pair a new run
// takes, when a pair is near or at its limit, which names the list refuses.
#include <gtest/gtest.h>

#include "store/details_file.h"
#include "store/little_endian.h"
#include "store/shoes.h"

namespace pacery {
namespace {

Log ThreeRuns() {
  Log log;
  for (int i = 0; i < 3; ++i) {
    log.runs.date[i] = 64301 + i;
    log.runs.distance[i] = 500;
    log.runs.time[i] = 2400;
  }
  log.LastRun = 2;
  return log;
}

void RunIn(Log& log, int i, std::optional<std::uint32_t> pair) {
  RunDetails details;
  details.shoe = pair;
  SetDetails(log, i, details);
}

TEST(ShoeListTest, PairsComeBackFieldForFieldWithWhatALaterVersionAdded) {
  Log log = ThreeRuns();
  const std::uint32_t first = AddShoe(log.shoes, "Pegasus 40 blue", Units::Kilometres);
  const std::uint32_t second = AddShoe(log.shoes, "Brücke ☃", Units::Miles);
  log.shoes.pairs[0].before_millimetres = 123'456'789;
  log.shoes.pairs[1].retired = true;
  log.shoes.pairs[1].unknown = {{9, "later"}};
  log.shoes.default_pair = first;
  RunIn(log, 1, second);
  Log back = ThreeRuns();
  const DetailsRead read = ReadDetails(back, EncodeDetails(log));
  EXPECT_EQ(read.status.Reason(), "");
  EXPECT_EQ(back.shoes, log.shoes);
  EXPECT_EQ(back.shoes.pairs[0].limit_millimetres, 800 * kMillimetresPerKilometre);
  EXPECT_EQ(ShoeOfRun(back, 1)->name, "Brücke ☃");
  EXPECT_EQ(ShoeOfRun(back, 0), nullptr);
  EXPECT_EQ(EncodeDetails(back), EncodeDetails(log));
  EXPECT_TRUE(HoldsDetails(log));
  EXPECT_FALSE(HoldsDetails(ThreeRuns()));
}

// A details file holding one entry of a pair with this body, sealed with its checksum.
std::string FileOfPair(const std::string& body) {
  std::string entry;
  PutLittle(entry, static_cast<std::uint32_t>(DetailsEntry::Shoe), 1);
  PutLittle(entry, static_cast<std::uint32_t>(body.size()), 4);
  Log log;
  log.details_file.kept_entries = {entry + body};
  return EncodeDetails(log);
}

// A pair's entry whose fields do not fit is damage: then no pair is read.
TEST(ShoeListTest, APairOfTheWrongSizeIsDamage) {
  std::string number;
  PutLittle(number, 7, 4);
  const auto before = [&](int size) {
    std::string body = number;
    PutLittle(body, static_cast<std::uint32_t>(ShoeTag::Before), 1);
    PutLittle(body, static_cast<std::uint32_t>(size), 2);
    return body + std::string(static_cast<std::size_t>(size), '\1');
  };
  Log log = ThreeRuns();
  EXPECT_EQ(ReadDetails(log, FileOfPair(before(8))).status.Reason(), "");
  ASSERT_EQ(log.shoes.pairs.size(), 1u);
  EXPECT_EQ(log.shoes.pairs[0].id, 7u);
  EXPECT_EQ(log.shoes.pairs[0].before_millimetres, 0x0101010101010101);
  for (const std::string& body : {before(7), before(9), number.substr(0, 3)}) {
    EXPECT_NE(ReadDetails(log, FileOfPair(body)).status.Reason(), "") << body.size();
    EXPECT_TRUE(log.shoes.pairs.empty()) << body.size();
  }
}

TEST(ShoeListTest, TheStageOfWearChangesAtNinetyPercentAndAtTheLimit) {
  const std::pair<std::int64_t, int> kCases[] = {{0, 0},       {899'999, 0},   {900'000, 1},
                                                 {999'999, 1}, {1'000'000, 2}, {5'000'000, 2}};
  for (const auto& [millimetres, stage] : kCases)
    EXPECT_EQ(WearStage(millimetres, 1'000'000), stage) << millimetres;
  EXPECT_EQ(WearStage(5, 0), 0);
  // 742.9 km of 800 shows 742; the limit set in miles shows whole miles.
  ShoePair pair{1, "Pegasus 40 blue", 0, 800 * kMillimetresPerKilometre, false, {}};
  EXPECT_EQ(WearWords(pair, 742'900'000, Units::Kilometres), "PEGASUS 40 BLUE: 742 OF 800 KM");
  pair.limit_millimetres = 500 * kMillimetresPerMile;
  EXPECT_EQ(WearWords(pair, 500 * kMillimetresPerMile - 1, Units::Miles),
            "PEGASUS 40 BLUE: 499 OF 500 MILES");
  EXPECT_EQ(WearWords(pair, 0, Units::Kilometres), "PEGASUS 40 BLUE: 0 OF 805 KM");
}

TEST(ShoeListTest, ANewRunTakesTheChosenPairElseThatOfTheLatestRunWithOneWhileItIsInUse) {
  Log log = ThreeRuns();
  const std::uint32_t a = AddShoe(log.shoes, "A", Units::Miles);
  const std::uint32_t b = AddShoe(log.shoes, "B", Units::Miles);
  EXPECT_EQ(PairForNewRun(log), std::nullopt);
  RunIn(log, 0, a);
  EXPECT_EQ(PairForNewRun(log), a);
  RunIn(log, 1, b);
  EXPECT_EQ(PairForNewRun(log), b);
  // The latest run with a pair decides, even when it is retired and an earlier one is not.
  ToggleRetired(log.shoes, b);
  EXPECT_EQ(PairForNewRun(log), std::nullopt);
  log.shoes.default_pair = a;
  EXPECT_EQ(PairForNewRun(log), a);
  ToggleRetired(log.shoes, a);
  EXPECT_EQ(log.shoes.default_pair, std::nullopt);
  EXPECT_EQ(PairForNewRun(log), std::nullopt);
  ToggleRetired(log.shoes, b);
  EXPECT_EQ(PairForNewRun(log), b);
}

TEST(ShoeListTest, TheListRefusesNoNameASecondOfOneNameAndAHundredthPair) {
  ShoeList shoes;
  EXPECT_EQ(ShoeNameRefusal(shoes, "  \n ").Reason(), "NO NAME");
  for (int k = 1; k < kMaxShoes; ++k) AddShoe(shoes, "Pair " + std::to_string(k), Units::Miles);
  EXPECT_EQ(ShoeNameRefusal(shoes, "Pair 99").Reason(), "");
  EXPECT_EQ(ShoeNameRefusal(shoes, " pair 7 ").Reason(), "A PAIR HAS THAT NAME");
  EXPECT_EQ(ShoeNameRefusal(shoes, "PAIR 7", shoes.pairs[6].id).Reason(), "");
  EXPECT_EQ(ShoeNameRefusal(shoes, "PAIR 7", shoes.pairs[5].id).Reason(), "A PAIR HAS THAT NAME");
  AddShoe(shoes, "Pair 99", Units::Miles);
  EXPECT_EQ(ShoeNameRefusal(shoes, "Pair 100").Reason(), "THE LIST HOLDS 99 PAIRS");
  // A rename in a full list is no new pair.
  EXPECT_EQ(ShoeNameRefusal(shoes, "Pair 100", shoes.pairs[0].id).Reason(), "");
  EXPECT_EQ(PairNamed(shoes, "Pair 100", Units::Miles), std::nullopt);
  EXPECT_EQ(PairNamed(shoes, "pair 3", Units::Miles), shoes.pairs[2].id);
  // Numbers are never given twice while the list holds them.
  DeleteShoe(shoes, shoes.pairs[0].id);
  EXPECT_EQ(AddShoe(shoes, "New", Units::Miles), 100u);
  EXPECT_EQ(ShoeName("  a name of more than thirty characters  "), "a name of more than thirty cha");
}

}  // namespace
}  // namespace pacery
