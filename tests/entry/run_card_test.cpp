// The run card through the headless frontend: opened with C for the run the list is on and
// with V from the edit screen for the run chosen, it shows the run whole; the name and note
// typed on it (right after a new run too) are saved as a change, leaving the run file as it
// would be without them; kilometres typed are kept exactly.
#include <gtest/gtest.h>

#include "entry_logs.h"
#include "store/changes.h"
#include "store/csv_export.h"
#include "store/datafiles.h"
#include "store/details_file.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

const std::vector<TestRun> kLog = testing::MarchLog();

// The log of the session's folder with details given to run i, saved as a change.
void GiveDetails(Session& s, int i, const RunDetails& details) {
  WriteLogFiles(*s.dir, kLog);
  Log log;
  LoadLog(log, s.disk);
  SetDetails(log, i, details);
  ASSERT_TRUE(CommitChange(log, s.disk, {}).Clean());
}

RunDetails Imported() {
  RunDetails d;
  d.start = StartTime{1709967600, 60};  // 07:00 UTC, 08:00 where it was run
  d.millimetres = 10'460'000;
  d.moving_seconds = 3100;
  d.average_heart_rate = 148;
  d.max_heart_rate = 171;
  d.name = "Morgenlauf über die Brücke";
  d.note = "Easy, \"slow\"\nby the river";
  d.source_file = "watch/2024-03-09.fit";
  d.strava_id = 4711;
  d.source_race = true;
  return d;
}

std::string Row(const Session& s, int row) { return s.Text(row, 1, 80); }

TEST(RunCardTest, ShowsTheRunWholeForTheRunTheListIsOnAndTheRunChosenInE) {
  Session s;
  GiveDetails(s, 1, Imported());
  // From the edit screen, one run up from the newest: run 1.
  s.Run("E{Up}{Enter}V");
  EXPECT_NE(Row(s, 1).find(" RUN CARD "), std::string::npos);
  EXPECT_NE(Row(s, 3).find("MAR 9, 2024    START 08:00:00  UTC+01:00"), std::string::npos) << Row(s, 3);
  EXPECT_NE(Row(s, 4).find("6.50 MILES   10.46 KM   EXACTLY 10460 M"), std::string::npos) << Row(s, 4);
  EXPECT_NE(Row(s, 5).find("0:53:05   MOVING 0:51:40"), std::string::npos) << Row(s, 5);
  EXPECT_NE(Row(s, 6).find("8:10 A MILE   5:04 A KM"), std::string::npos) << Row(s, 6);
  EXPECT_NE(Row(s, 7).find("AVERAGE 148   MAXIMUM 171"), std::string::npos) << Row(s, 7);
  EXPECT_NE(Row(s, 8).find("CITY 10K   (THE SOURCE MARKS IT A RACE)"), std::string::npos) << Row(s, 8);
  EXPECT_NE(Row(s, 10).find("watch/2024-03-09.fit"), std::string::npos) << Row(s, 10);
  EXPECT_NE(Row(s, 11).find("STRAVA ACTIVITY 4711"), std::string::npos) << Row(s, 11);
  // The name in code page 437: u and U with diaeresis are 0x81 and 0x9A... here small ones.
  EXPECT_EQ(s.Text(16, 3, 26),
            "Morgenlauf \x81"
            "ber die Br\x81"
            "cke");
  EXPECT_EQ(s.Text(20, 3, 12), "Easy, \"slow\"");
  EXPECT_EQ(s.Text(21, 3, 13), "by the river ");

  // C on the main screen: the newest run, which has no details; its card says what it can.
  s.Run("C");
  EXPECT_NE(Row(s, 3).find("MAR 10, 2024"), std::string::npos) << Row(s, 3);
  EXPECT_EQ(Row(s, 3).find("START"), std::string::npos);
  EXPECT_NE(Row(s, 4).find("3.10 MILES   4.99 KM"), std::string::npos) << Row(s, 4);
  // Esc goes back to the main screen.
  s.Run("C{Esc}");
  EXPECT_EQ(Row(s, 1).find(" RUN CARD "), std::string::npos);
  EXPECT_NE(Row(s, 3).find("2024"), std::string::npos) << Row(s, 3);
}

// A run file changed by a program without details: the card of the run that kept its values
// shows its details still, the changed run's are on no card, and the start says so.
TEST(RunCardTest, AfterAHandEditDetailsStayWithTheirRunsAndTheRestAreNamedAtTheStart) {
  Session s;
  GiveDetails(s, 1, Imported());
  Log log = testing::LogOnDisk(*s.dir);
  SetDetails(log, 2, Imported());
  ASSERT_TRUE(CommitChange(log, s.disk, {}).Clean());
  std::vector<TestRun> edited = kLog;
  edited[2].seconds = 1501;                                           // run 2 changed
  edited.insert(edited.begin(), TestRun{2024, 3, 1, 300, 1500, ""});  // a run ahead of them all
  WriteLogFiles(*s.dir, edited);
  s.Run("");
  std::string box;
  for (int row = 36; row <= 39; ++row) box += s.Text(row, 53, 26) + "|";
  EXPECT_EQ(
      box,
      "DETAILS OF 1 RUN NOT IN   |THE LOG KEPT ASIDE IN     |DETAILS.RUN: MAR 10,      |2024 3.10 0:25:00 " +
          std::string(8, ' ') + "|");
  s.Run("E{Up}{Enter}V");  // the third of four runs, the one that was run 1
  EXPECT_NE(Row(s, 10).find("watch/2024-03-09.fit"), std::string::npos) << Row(s, 10);
  s.Run("C");  // the changed run
  EXPECT_EQ(Row(s, 10).find("watch"), std::string::npos) << Row(s, 10);
}

TEST(RunCardTest, ANameAndNoteTypedRightAfterANewRunAreSavedAndTheRunFileIsAsWithoutThem) {
  Session plain;
  plain.Start(kLog, " MAR11{Enter}2024{Enter}5{Enter}4000{Enter}{Enter}");
  Session s;
  s.Start(kLog,
          " MAR11{Enter}2024{Enter}5{Enter}4000{Enter}{Enter}CNEvening, by the river{Enter}"
          "OLine one{Tab}line \"two\"{Bksp}\"{Enter}NX{Esc}{Esc}");
  EXPECT_EQ(s.File("PACERY.RUN"), plain.File("PACERY.RUN"));
  EXPECT_EQ(s.File("RACES.RUN"), plain.File("RACES.RUN"));
  EXPECT_FALSE(plain.dir->Exists(kDetailsFile));
  const Log log = testing::LogOnDisk(*s.dir);
  ASSERT_NE(DetailsOf(log, 3), nullptr);
  EXPECT_EQ(DetailsOf(log, 3)->name, "Evening, by the river");  // Esc kept it from the X
  EXPECT_EQ(DetailsOf(log, 3)->note, "Line one\nline \"two\"");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DetailsOf(log, i), nullptr) << i;
}

// A name takes 100 characters and refuses the 101st; a note 1,000 and not one more.
TEST(RunCardTest, ANameHoldsAHundredCharactersAndANoteAThousand) {
  for (const auto& [key, most] : {std::pair{'N', kMaxNameCharacters}, std::pair{'O', kMaxNoteCharacters}}) {
    Session s;
    std::string keys =
        "C" + std::string(1, key) + std::string(static_cast<std::size_t>(most) - 1, 'a') + "bcd{Enter}";
    s.Start(kLog, keys);
    const Log log = testing::LogOnDisk(*s.dir);
    const RunDetails* d = DetailsOf(log, 2);
    ASSERT_NE(d, nullptr);
    const std::string& text = key == 'N' ? d->name : d->note;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(most)) << key;
    EXPECT_EQ(text.back(), 'b') << key;
  }
}

// 10.5 km typed in kilometres, or as 10.5K in miles, is 10.5 km on the card and 10.50 in the
// export, though the run file keeps its hundredths of a mile (6.52 or 6.53, 10.49 or 10.51 km).
TEST(RunCardTest, KilometresTypedAreKeptExactlyUntilTheDistanceIsTypedAgainInMiles) {
  for (const bool km : {true, false}) {
    Session s;
    if (km) s.program.units = Units::Kilometres;
    s.Start(kLog, km ? " MAR11{Enter}2024{Enter}10.5{Enter}5000{Enter}{Enter}C"
                     : " MAR11{Enter}2024{Enter}10.5K5000{Enter}{Enter}C");
    EXPECT_NE(Row(s, 4).find(" MILES   10.5 KM   EXACTLY 10500 M"), std::string::npos) << km << Row(s, 4);
    const Log log = testing::LogOnDisk(*s.dir);
    EXPECT_NE(LogAsCsv(log).find(",10.50,0:50:00,"), std::string::npos) << km << LogAsCsv(log);
  }
  // 1.73K in miles goes in as 1.08 miles, a hundredth past the 1.07 that 1.73 km is: the
  // kilometres typed stay the run's all the same.
  Session near;
  near.Start(kLog, " MAR11{Enter}2024{Enter}1.73K900{Enter}{Enter}C");
  EXPECT_NE(Row(near, 4).find("1.08 MILES   1.73 KM   EXACTLY 1730 M"), std::string::npos) << Row(near, 4);

  Session plain;
  plain.Start(kLog, "");
  EXPECT_NE(LogAsCsv(plain.program.log).find("2024-03-10,3.10,4.99,"), std::string::npos);

  // Changed by Enter on the distance it has, it keeps them; changed to 6.60 miles, it does not.
  Session s;
  s.program.units = Units::Kilometres;
  s.Start(kLog, " MAR11{Enter}2024{Enter}10.5{Enter}5000{Enter}{Enter}");
  s.program.units = Units::Miles;
  s.Run("E{Enter}C{Enter}{Enter}{Enter}{Enter}N");
  EXPECT_NE(LogAsCsv(testing::LogOnDisk(*s.dir)).find("2024-03-11,6.52,10.50,"), std::string::npos);
  s.Run("E{Enter}C{Enter}{Enter}6.6{Enter}{Enter}N");
  const Log log = testing::LogOnDisk(*s.dir);
  EXPECT_NE(LogAsCsv(log).find("2024-03-11,6.60,10.62,"), std::string::npos) << LogAsCsv(log);
}

}  // namespace
}  // namespace pacery
