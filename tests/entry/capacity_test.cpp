// A log past the 2000 runs and 200 races of a new log's files, through the real program:
// files of the old size keep their bytes, longer logs grow them record by record, a full
// log of 9,999 runs and 999 races refuses what would not fit, and a file holding more than
// that loads what fits, says so and stays as it is.
#include <gtest/gtest.h>

#include <chrono>

#include "entry_logs.h"
#include "screens/status_box.h"
#include "store/datafiles.h"
#include "store/dates.h"

namespace pacery {
namespace {

using testing::After;
using testing::Session;
using testing::TestRun;

using Records = std::vector<int>;

// `count` runs, one a day from 1 January 1994, every `race_every`-th of them a race (from
// run 0; none when 0).
std::vector<TestRun> Runs(int count, int race_every, int hundredths = 310) {
  using namespace std::chrono;
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const year_month_day ymd{sys_days{1994y / January / 1} + days{i}};
    const bool race = race_every > 0 && i % race_every == 0;
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), hundredths, 1500,
                    race ? "RACE " + std::to_string(i) : ""});
  }
  return runs;
}

// The keys of a new run on today's date (20 December 2026) taking the distance offered.
const std::string kNewRun = " {Enter}{Enter}{Enter}2000{Enter}";

std::string StatusTitle(const Session& s) { return s.Text(34, 52, 27); }

// The words of the status box, its lines joined by blanks.
std::string StatusWords(const Session& s) {
  std::string words;
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) {
    std::string line = s.Text(row, kStatusTextColumn, kStatusWidth - 2);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) words += (words.empty() ? "" : " ") + line;
  }
  return words;
}

void ExpectRestartReadsTheSameLog(const Session& s) {
  Session again(s.dir);
  again.Run("");
  EXPECT_EQ(testing::Describe(again.program.log), testing::Describe(s.program.log));
  EXPECT_EQ(again.program.notice, "");
}

TEST(CapacityTest, ALogOfTwoThousandRunsAndTwoHundredRacesKeepsItsBytes) {
  Session s;
  // Every tenth run a race: 200 races, the last of them run 1990.
  const std::vector<TestRun> runs = Runs(2000, 10);
  testing::WriteLogFiles(*s.dir, runs);
  const std::string run_file = s.File("PACERY.RUN");
  const std::string race_file = s.File("RACES.RUN");
  ASSERT_EQ(run_file.size(), 12000u);
  ASSERT_EQ(race_file.size(), 4200u);
  // A change of the newest run that keeps everything, and one of the newest race.
  s.Run("E{Enter}C{Enter}{Enter}{Enter}{Enter}{Enter}");
  s.Run("E{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Enter}C{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(s.program.log.LastRun, 1999);
  EXPECT_EQ(s.program.log.LastRace, 199);
  EXPECT_EQ(s.Written("PACERY.RUN"),
            (Records{2000, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999, 2000}));
  EXPECT_EQ(s.Written("RACES.RUN"), Records{});
  EXPECT_EQ(s.File("PACERY.RUN"), run_file);
  EXPECT_EQ(s.File("RACES.RUN"), race_file);
  // Deleting the newest run empties its record, in a file of the same size.
  s.Run("E{Enter}DY");
  EXPECT_EQ(s.File("PACERY.RUN"), run_file.substr(0, 11994) + std::string(6, '\0'));
  EXPECT_EQ(s.File("RACES.RUN"), race_file);
}

TEST(CapacityTest, TheRunAfterTwoThousandIsRecord2001JustPastTheOldEnd) {
  Session s;
  s.Start(Runs(2000, 0), kNewRun + "{Enter}");
  EXPECT_EQ(s.program.notice, "");
  EXPECT_EQ(s.program.log.LastRun, 2000);
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{2001});
  const std::string file = s.File("PACERY.RUN");
  ASSERT_EQ(file.size(), 12006u);
  EXPECT_EQ(file.substr(12000), RunRecord(MakeDateCode(2026, 12, 20), 310, 1200));
  EXPECT_EQ(s.Text(41, 3, 5), "2,001");
  ExpectRestartReadsTheSameLog(s);
}

// The race of run 2000 holds the run index an empty slot holds; its description tells it.
TEST(CapacityTest, TwoThousandAndOneRunsWithTwoHundredAndOneRacesLoadAndDelete) {
  Session s;
  s.Start(Runs(2001, 10), "");
  ASSERT_EQ(s.File("PACERY.RUN").size(), 12006u);
  ASSERT_EQ(s.File("RACES.RUN").size(), 4221u);
  const Log& log = s.program.log;
  EXPECT_EQ(log.LastRun, 2000);
  EXPECT_EQ(log.LastRace, 200);
  EXPECT_EQ(log.races.run[200], 2000);
  EXPECT_EQ(log.races.description[200], "RACE 2000");
  EXPECT_EQ(s.Text(41, 3, 5), "2,001");
  EXPECT_EQ(s.Text(41, 12, 4), " 201");
  EXPECT_EQ(s.Text(5 + 34, 2, 1), "*");  // the newest run is shown as a race

  // Deleting the newest run, a race, vacates the last record of each grown file.
  s.Run("E{Enter}DY");
  EXPECT_EQ(log.LastRun, 1999);
  EXPECT_EQ(log.LastRace, 199);
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{2001});
  EXPECT_EQ(s.Written("RACES.RUN"), Records{201});
  const std::string runs = s.File("PACERY.RUN");
  const std::string races = s.File("RACES.RUN");
  ASSERT_EQ(runs.size(), 12006u);
  ASSERT_EQ(races.size(), 4221u);
  EXPECT_EQ(runs.substr(12000), EmptyRunRecord());
  EXPECT_EQ(races.substr(4200), EmptyRaceRecord());
  ExpectRestartReadsTheSameLog(s);

  // A deletion far back moves every later record of both files down by one.
  Session far;
  far.Start(Runs(2010, 10), "E{PgUp}{Enter}DY");
  EXPECT_EQ(far.program.log.LastRun, 2008);
  EXPECT_EQ(far.program.log.LastRace, 200);
  Records run_records;
  for (int k = 1980; k <= 2010; ++k) run_records.push_back(k);
  EXPECT_EQ(far.Written("PACERY.RUN"), run_records);
  EXPECT_EQ(far.Written("RACES.RUN"), (Records{199, 200, 201}));
  EXPECT_EQ(far.File("PACERY.RUN").substr(2009 * 6), EmptyRunRecord());
  EXPECT_EQ(far.File("RACES.RUN").substr(200 * 21), RaceRecord(1999, "RACE 2000"));
  ExpectRestartReadsTheSameLog(far);
}

// Run 2000 is a run like any other: it becomes a race and moves up with an insertion ahead
// of it, apart from the empty slots of the race table, which hold a mark no run has. The
// empty records of the race file keep their bytes.
TEST(CapacityTest, RunTwoThousandBecomesARaceApartFromTheEmptySlots) {
  Session s;
  s.Start(Runs(2001, 0), "E{Enter}C{Enter}{Enter}{Enter}{Enter}YTOWN 10{Enter}");
  const Log& log = s.program.log;
  ASSERT_EQ(log.LastRace, 0);
  EXPECT_EQ(log.races.run[0], 2000);
  EXPECT_EQ(RaceOfRun(log, 2000), 0);
  EXPECT_EQ(log.races.run[1], NO_RUN);
  EXPECT_NE(log.races.run[1], log.races.run[0]);
  EXPECT_EQ(s.Text(5 + 34, 2, 1), "*");
  EXPECT_EQ(s.Written("RACES.RUN"), Records{1});
  EXPECT_EQ(s.File("RACES.RUN").substr(0, 21), RaceRecord(2000, "TOWN 10"));
  EXPECT_EQ(s.File("RACES.RUN").substr(21, 21), RaceRecord(2000, ""));
  ExpectRestartReadsTheSameLog(s);

  s.Run("E{Up}{Enter}I{Enter}{Enter}{Enter}2000{Enter}N");
  EXPECT_EQ(log.LastRun, 2001);
  EXPECT_EQ(log.races.run[0], 2001);
  EXPECT_EQ(RaceOfRun(log, 2000), -1);
  EXPECT_EQ(log.races.run[1], NO_RUN);
  EXPECT_EQ(s.Text(5 + 34, 2, 1), "*");
  EXPECT_EQ(s.Text(5 + 33, 2, 1), " ");
  EXPECT_EQ(s.File("RACES.RUN").substr(0, 21), RaceRecord(2001, "TOWN 10"));
  ExpectRestartReadsTheSameLog(s);
}

TEST(CapacityTest, NewWritesTheFilesOfANewLogOverAGrownOne) {
  auto dir = std::make_shared<testing::TempDir>();
  testing::WriteLogFiles(*dir, Runs(2500, 5));
  const std::string runs = dir->Read("PACERY.RUN");
  const std::string races = dir->Read("RACES.RUN");
  Session s(dir, " NEW");
  s.Run("");
  EXPECT_EQ(s.program.log.LastRun, -1);
  EXPECT_EQ(dir->Read("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_EQ(dir->Read("RACES.RUN").size(), 4200u);
  EXPECT_EQ(dir->Read("RACES.RUN").substr(4179), EmptyRaceRecord());
  EXPECT_EQ(dir->Read("PACERY.BAK"), runs);
  EXPECT_EQ(dir->Read("RACES.BAK"), races);
}

TEST(CapacityTest, AFullLogRefusesANewRunAndAnInsertion) {
  const std::vector<TestRun> full = Runs(kMaxRuns, 0);
  EXPECT_EQ(StatusTitle(*After(full, " ")), kStatusTitle);
  EXPECT_EQ(After(full, "E{Up}{Enter}I")->Text(34, 58, 15), " EDIT OLD DATA ");
  EXPECT_EQ(After(full, "E{Up}{Enter}I")->Text(36, 53, 8), "HIT D, C");

  // The 9,999th run is taken, and then no more.
  Session s;
  s.Start(Runs(kMaxRuns - 1, 0), kNewRun + "{Enter} ");
  EXPECT_EQ(s.program.log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(StatusTitle(s), kStatusTitle);
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{kMaxRuns});
  EXPECT_EQ(s.File("PACERY.RUN").size(), std::size_t{kMaxRuns} * 6);
  EXPECT_EQ(s.Text(41, 3, 5), "9,999");
  ExpectRestartReadsTheSameLog(s);
}

// An insertion ahead of every run of a log of 9,998 runs and 999 races rewrites every
// record of both files in one change, through the journal like any other.
TEST(CapacityTest, AnInsertionAheadOfAFullLogRewritesEveryRecord) {
  std::vector<TestRun> runs = Runs(kMaxRuns - 1, 0);
  for (int r = 0; r < kMaxRaces; ++r)
    runs[static_cast<std::size_t>(10 * r + 5)].race = "R" + std::to_string(r);
  std::string to_first = "E";
  for (int page = 0; page < (kMaxRuns - 1) / 30 + 1; ++page) to_first += "{PgUp}";
  Session s;
  s.Start(runs, to_first + "{Enter}IJAN1{Enter}1994{Enter}{Enter}2000{Enter}N");
  EXPECT_EQ(s.program.notice, "");
  EXPECT_EQ(s.program.log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(s.program.log.runs.time[0], 1200);
  EXPECT_EQ(s.program.log.races.run[kMaxRaces - 1], 10 * (kMaxRaces - 1) + 6);
  EXPECT_EQ(s.Written("PACERY.RUN").size(), std::size_t{kMaxRuns});
  EXPECT_EQ(s.Written("RACES.RUN").size(), std::size_t{kMaxRaces});
  EXPECT_FALSE(s.dir->Exists("PACERY.JNL"));
  ExpectRestartReadsTheSameLog(s);
}

// A run file from elsewhere with more runs than the table: the first 9,999 load, the status
// box says the rest did not, and the files stay as they were until the runner changes one.
TEST(CapacityTest, ARunFileOfMoreThanTheTableLoadsWhatFitsAndSaysSo) {
  // Exactly as many as the table, then the empty record that ends them: nothing left out.
  Session exact;
  testing::WriteLogFiles(*exact.dir, Runs(kMaxRuns, 0));
  exact.dir->Write("PACERY.RUN", testing::RunFileBytes(Runs(kMaxRuns, 0)) + std::string(6, '\0'));
  exact.Run("");
  EXPECT_EQ(exact.program.log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(exact.program.notice, "");
  EXPECT_EQ(StatusWords(exact), "");

  Session s;
  s.Start(Runs(kMaxRuns + 51, 0), "");
  const std::string runs = s.File("PACERY.RUN");
  const std::string races = s.File("RACES.RUN");
  EXPECT_EQ(s.program.log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(StatusWords(s), "PACERY.RUN holds more than 9,999 runs; only the first 9,999 were loaded");
  EXPECT_TRUE(s.Written("PACERY.RUN").empty());
  EXPECT_TRUE(s.Written("RACES.RUN").empty());
  // The next key clears the notice; the list shows the last run loaded.
  s.Run("{Down}");
  EXPECT_EQ(StatusWords(s), "");
  EXPECT_EQ(s.File("PACERY.RUN"), runs);
  EXPECT_EQ(s.File("RACES.RUN"), races);

  // Deleting the newest run loaded empties its record; the runs behind it then count for
  // nothing, and a start reads the log without a word.
  s.Run("E{Enter}DY");
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{kMaxRuns});
  EXPECT_EQ(s.File("PACERY.RUN").size(), runs.size());
  ExpectRestartReadsTheSameLog(s);
}

// Every screen over a full log of 9,999 runs and 999 races: the counts in their fields, the
// race list and the print-out to its last run.
TEST(CapacityTest, EveryScreenTakesAFullLog) {
  std::vector<TestRun> full = Runs(kMaxRuns, 0);
  for (int r = 0; r < kMaxRaces; ++r)
    full[static_cast<std::size_t>(10 * r + 9)].race = "R" + std::to_string(r);
  const auto training = After(full, "T");
  EXPECT_EQ(training->Text(41, 1, 10), "9,999 RUNS");
  const auto races = After(full, "R");
  EXPECT_EQ(races->Text(42, 1, 9), "999 RACES");
  EXPECT_EQ(After(full, "R{PgUp}{PgUp}{PgDn}{Up}{Down}")->Text(42, 1, 9), "999 RACES");
  const auto chart = After(full, "M");
  EXPECT_EQ(chart->Screen().Rows(), 43);
  Session printed;
  printed.Start(full, "{F10}{Enter}F");
  const std::string report = printed.File("PACERY.OUT");
  EXPECT_NE(report.find("R998"), std::string::npos);
  EXPECT_NE(report.find("** TOTAL MILEAGE"), std::string::npos);
  EXPECT_EQ(printed.program.log.LastRun, kMaxRuns - 1);
  const auto pace = After(full, "P3.1{Enter}");
  EXPECT_EQ(pace->Screen().Rows(), 43);
  // Back on the main screen after each, the newest run is where it was.
  EXPECT_EQ(After(full, "T{Esc}R{Esc}")->program.ListWindow.bottom, kMaxRuns - 1);
}

TEST(CapacityTest, TheLifetimeTotalShowsFiveDigitsAtColumn43) {
  struct Case {
    int runs;
    int hundredths;
    const char* total;
  } cases[] = {
      {3, 500, "    15  "},
      {1235, 1000, "12,350  "},
      {kMaxRuns, 1000, "99,990  "},
      {kMaxRuns, 9900, "989,901 "},  // shown in full, without the overflow sign
  };
  for (const Case& c : cases) {
    const auto s = After(Runs(c.runs, 0, c.hundredths), "");
    EXPECT_EQ(s->Text(41, 43, 8), c.total) << c.runs;
    EXPECT_EQ(s->Text(42, 45, 5), "TOTAL");
    EXPECT_EQ(s->Text(41, 51, 1), After({}, "")->Text(41, 51, 1));
  }
}

}  // namespace
}  // namespace pacery
