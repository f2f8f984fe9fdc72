// The two data files: how LoadLog reads them (blocks of 100 runs, the stop at the first
// empty record, the race file in one piece), the exact bytes of every record and of a new
// log, the backups, and what happens when a file is missing, short, read-only or fails.
#include "store/datafiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "store/bests.h"
#include "store/dates.h"
#include "store/journal.h"
#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::FaultyFileSystem;
using testing::FileRead;
using testing::RaceFileBytes;
using testing::ReadOnlyFileSystem;
using testing::RecordingFileSystem;
using testing::RunFileBytes;
using testing::TempDir;
using testing::TestRun;

// `count` runs, one every other day from 1 January 1993, 1.00 to 10.99 miles.
std::vector<TestRun> RunsFrom1993(int count) {
  using namespace std::chrono;
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const year_month_day ymd{sys_days{1993y / January / 1} + days{2 * i}};
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), 100 + i % 1000, 600 + i, ""});
  }
  return runs;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

std::string EmptySlot() { return Bytes({0xD0, 0x07}) + std::string(19, ' '); }

std::string Repeat(const std::string& bytes, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += bytes;
  return all;
}

class DataFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  DiskFileSystem disk{dir.Path()};
  Log log;
};

// A file of a new log's size full of runs: its twenty blocks, then one read that finds the
// end of the file.
TEST_F(DataFilesTest, FullRunFileIsReadInTwentyBlocksAndTheRacesInOne) {
  dir.Write("PACERY.RUN", RunFileBytes(RunsFrom1993(2000)));
  dir.Write("RACES.RUN", RaceFileBytes({}));
  RecordingFileSystem files(disk);
  EXPECT_EQ(LoadLog(log, files).Message(), "");
  std::vector<FileRead> expected;
  for (int b = 0; b <= 20; ++b) expected.push_back({"PACERY.RUN", 600 * b, 600});
  expected.push_back({"RACES.RUN", 0, 4200});
  EXPECT_EQ(files.reads, expected);
  EXPECT_EQ(log.LastRun, 1999);
  EXPECT_EQ(log.runs.date[1999], MakeDateCode(2003, 12, 13));
  EXPECT_EQ(log.runs.distance[1999], 100 + 999);
  EXPECT_EQ(log.runs.time[1999], 600 + 1999);
  EXPECT_EQ(log.runs.date[2000], 0);
  EXPECT_EQ(log.LastRace, -1);
}

TEST_F(DataFilesTest, AnEmptyRecordInBlockFiveStopsTheReading) {
  std::string bytes = RunFileBytes(RunsFrom1993(537));
  bytes.replace(538 * 6, 6, Bytes({0x65, 0x00, 0x10, 0x00, 0x10, 0x00}));  // a run behind the gap
  dir.Write("PACERY.RUN", bytes);
  RecordingFileSystem files(disk);
  LoadLog(log, files);
  ASSERT_EQ(files.reads.size(), 7u);
  EXPECT_EQ(files.reads[5], (FileRead{"PACERY.RUN", 3000, 600}));
  EXPECT_EQ(files.reads[6].name, "RACES.RUN");
  EXPECT_EQ(log.LastRun, 536);
  EXPECT_EQ(log.runs.date[537], 0);
  EXPECT_EQ(log.runs.distance[538], 0);
}

TEST_F(DataFilesTest, AnEmptyFirstRecordMeansNoRunsWhateverFollows) {
  dir.Write("PACERY.RUN", std::string(6, '\0') + RunFileBytes(RunsFrom1993(10)).substr(0, 11994));
  RecordingFileSystem files(disk);
  LoadLog(log, files);
  EXPECT_EQ(log.LastRun, -1);
  EXPECT_EQ(files.reads.front(), (FileRead{"PACERY.RUN", 0, 600}));
  EXPECT_EQ(files.reads.size(), 2u);
  EXPECT_EQ(log.TotalHundredths, 0);
  EXPECT_EQ(log.YearHundredths, 0);
  EXPECT_EQ(log.bests.Best7, 0);
}

TEST_F(DataFilesTest, TotalsDayNumbersAndBestsComeWithTheRuns) {
  testing::WriteLogFiles(
      dir,
      {{1993, 12, 30, 500, 2400, ""}, {1994, 1, 2, 350, 1800, "NEW YEAR 5K"}, {1994, 2, 1, 1025, 5000, ""}});
  EXPECT_EQ(LoadLog(log, disk).Message(), "");
  EXPECT_EQ(log.LastRun, 2);
  EXPECT_EQ(log.TotalHundredths, 1875);
  EXPECT_EQ(log.YearHundredths, 1375);  // the runs of 1994, the year of the last run
  EXPECT_EQ(log.runs.day[0], DayNumber(MakeDateCode(1993, 12, 30)));
  EXPECT_EQ(log.runs.day[2], DayNumber(MakeDateCode(1994, 2, 1)));
  EXPECT_EQ(log.bests.Best7, 1025);
  EXPECT_EQ(log.bests.Best7End, 2);
  EXPECT_EQ(log.bests.Best30, 1025);
  EXPECT_EQ(log.bests.Best30End, 2);
  EXPECT_EQ(log.LastRace, 0);
  EXPECT_EQ(log.races.run[0], 1);
  EXPECT_EQ(log.races.description[0], "NEW YEAR 5K");
}

TEST_F(DataFilesTest, TheLowestBlankRaceRecordEndsTheRaces) {
  const auto race = [](int run, const std::string& text) { return RaceRecord(run, text); };
  struct Case {
    const char* name;
    std::string bytes;
    int last_race;
  } cases[] = {
      {"blank first", EmptySlot() + race(1, "BEHIND"), -1},
      {"blank third", race(0, "ONE") + race(1, "TWO") + EmptySlot() + race(3, "BEHIND"), 1},
      {"no blank at all", Repeat(race(5, "X"), 200), 199},
      {"short file", race(0, "ONE"), 0},
      {"empty file", "", -1},
  };
  for (const Case& c : cases) {
    testing::WriteLogFiles(dir, RunsFrom1993(5));
    dir.Write("RACES.RUN", c.bytes);
    LoadLog(log, disk);
    EXPECT_EQ(log.LastRace, c.last_race) << c.name;
  }
  dir.Write("RACES.RUN", race(0, "ONE") + EmptySlot() + race(3, "BEHIND"));
  LoadLog(log, disk);
  EXPECT_EQ(log.races.run[2], NO_RUN);  // nothing behind the blank record is read
  EXPECT_EQ(log.races.description[2], "");
  EXPECT_EQ(log.races.run[1], NO_RUN);
  EXPECT_EQ(log.races.description[1], "");
}

TEST_F(DataFilesTest, DescriptionsFillNineteenPlacesAndLoseTrailingBlanks) {
  EXPECT_EQ(RaceRecord(2, "CITY 10K"), Bytes({2, 0}) + "CITY 10K           ");
  EXPECT_EQ(RaceRecord(1999, "ABCDEFGHIJKLMNOPQRS"), Bytes({0xCF, 0x07}) + "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(RaceRecord(0, "ABCDEFGHIJKLMNOPQRSTUVWXY"), Bytes({0, 0}) + "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(EmptyRaceRecord(), EmptySlot());
  dir.Write("RACES.RUN", RaceRecord(0, "ABCDEFGHIJKLMNOPQRS") + RaceRecord(1, "  TWO  WORDS") + EmptySlot());
  LoadLog(log, disk);
  EXPECT_EQ(log.races.description[0], "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(log.races.description[1], "  TWO  WORDS");
}

TEST_F(DataFilesTest, RunRecordsAreLittleEndianWithTheFileDate) {
  EXPECT_EQ(RunRecord(315, 500, 2400), Bytes({0x3B, 0x01, 0xF4, 0x01, 0x60, 0x09}));
  EXPECT_EQ(RunRecord(MakeDateCode(2008, 7, 31), 9999, 32399), Bytes({0xDB, 0x7F, 0x0F, 0x27, 0x8F, 0x7E}));
  EXPECT_EQ(RunRecord(MakeDateCode(2008, 8, 1), 1, 1), Bytes({0x00, 0x80, 0x01, 0x00, 0x01, 0x00}));
  EXPECT_EQ(RunRecord(MakeDateCode(2026, 12, 20), -1, -2), Bytes({0x3B, 0x9A, 0xFF, 0xFF, 0xFE, 0xFF}));
  EXPECT_EQ(EmptyRunRecord(), std::string(6, '\0'));
}

TEST_F(DataFilesTest, SingleRecordWritesGoWhereTheirNumberSays) {
  RecordFile runs;
  ASSERT_TRUE(runs.Open(disk, "PACERY.RUN", kRunRecordSize));
  EXPECT_TRUE(runs.WriteRecord(3, RunRecord(MakeDateCode(2026, 12, 20), 2622, 12600)));
  EXPECT_TRUE(runs.Close());
  EXPECT_EQ(dir.Read("PACERY.RUN"), std::string(12, '\0') + Bytes({0x3B, 0x9A, 0x3E, 0x0A, 0x38, 0x31}));
  RecordFile races;
  ASSERT_TRUE(races.Open(disk, "RACES.RUN", kRaceRecordSize));
  EXPECT_TRUE(races.WriteRecord(1, RaceRecord(2, "MARATHON OF THE NORTH COAST")));
  EXPECT_TRUE(races.WriteRecord(2, RaceRecord(kEmptyRaceFileRun, "")));
  EXPECT_TRUE(races.Close());
  EXPECT_EQ(dir.Read("RACES.RUN"), Bytes({2, 0}) + "MARATHON OF THE NOR" + EmptySlot());
}

TEST_F(DataFilesTest, DatesPastJuly2008LoadFromTheExtendedForm) {
  testing::WriteLogFiles(
      dir, {{2008, 7, 31, 500, 2400, ""}, {2008, 8, 1, 600, 2400, ""}, {2026, 12, 20, 700, 2400, ""}});
  EXPECT_EQ(dir.Read("PACERY.RUN").substr(6, 2), Bytes({0x00, 0x80}));
  LoadLog(log, disk);
  ASSERT_EQ(log.LastRun, 2);
  EXPECT_EQ(log.runs.date[0], MakeDateCode(2008, 7, 31));
  EXPECT_EQ(log.runs.date[1], MakeDateCode(2008, 8, 1));
  EXPECT_EQ(log.runs.date[2], MakeDateCode(2026, 12, 20));
  EXPECT_EQ(log.runs.day[1] - log.runs.day[0], 1);
  EXPECT_EQ(log.YearHundredths, 700);
}

// Whatever was loaded, written back record by record, gives the file it came from.
TEST_F(DataFilesTest, RewritingALoadedLogGivesTheSameBytes) {
  std::vector<TestRun> runs = RunsFrom1993(1500);
  runs[0].race = "FIRST";
  runs[700].race = "ABCDEFGHIJKLMNOPQRS";
  runs[1499].race = "LAST ONE";
  runs.push_back({2008, 7, 31, 2622, 12000, "OLD FORM TO THE END"});
  testing::WriteLogFiles(dir, runs);
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  LoadLog(log, disk);
  LogChange all;
  all.AddRuns(log, 0, kNewRunFileRecords - 1);
  all.AddRaces(log, 0, kNewRaceFileRecords - 1);
  dir.Write("PACERY.RUN", "");
  dir.Write("RACES.RUN", "");
  EXPECT_TRUE(ApplyChange(disk, all).Clean());
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
  EXPECT_EQ(dir.Read("RACES.RUN"), race_file);
}

TEST_F(DataFilesTest, MissingAndShortFilesReadAsEmptyRecords) {
  EXPECT_EQ(LoadLog(log, disk).Message(), "");
  EXPECT_EQ(log.LastRun, -1);
  EXPECT_EQ(log.LastRace, -1);
  EXPECT_TRUE(dir.Exists("PACERY.RUN"));
  EXPECT_TRUE(dir.Exists("RACES.RUN"));
  EXPECT_EQ(dir.Read("PACERY.RUN"), "");

  dir.Write("PACERY.RUN", RunFileBytes(RunsFrom1993(3)).substr(0, 18));
  dir.Write("RACES.RUN", RaceRecord(2, "SHORT"));
  LoadLog(log, disk);
  EXPECT_EQ(log.LastRun, 2);
  EXPECT_EQ(log.LastRace, 0);
  EXPECT_EQ(log.races.run[0], 2);
}

TEST_F(DataFilesTest, ChangeWritesOnlyItsRecordsThroughTheJournal) {
  testing::WriteLogFiles(
      dir, {{1994, 1, 1, 500, 2400, ""}, {1994, 1, 2, 600, 2400, "RACE"}, {1994, 1, 3, 700, 2400, ""}});
  const std::string before = dir.Read("PACERY.RUN");
  LoadLog(log, disk);
  log.runs.distance[1] = 650;
  log.races.description[0] = "RENAMED";
  LogChange change;
  change.AddRuns(log, 1, 1);
  change.AddRaces(log, 0, 0);
  FaultyFileSystem counting(disk);
  EXPECT_TRUE(ApplyChange(counting, change).Clean());
  // The journal's write, its sync and the directory's, then a write and a sync for each file.
  EXPECT_EQ(counting.OperationsSoFar(), 7);
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  std::string expected = before;
  expected.replace(6, 6, RunRecord(MakeDateCode(1994, 1, 2), 650, 2400));
  EXPECT_EQ(dir.Read("PACERY.RUN"), expected);
  EXPECT_EQ(dir.Read("RACES.RUN").substr(0, 42), RaceRecord(1, "RENAMED") + EmptySlot());
  EXPECT_TRUE(ApplyChange(counting, LogChange{}).Clean());
  EXPECT_EQ(counting.OperationsSoFar(), 7);
}

TEST_F(DataFilesTest, DeletingTheNewestRunWritesItsRecordEmpty) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, ""}, {1994, 1, 2, 600, 2400, "LAST RACE"}});
  LoadLog(log, disk);
  const int old_last_run = log.LastRun;
  const int old_last_race = log.LastRace;
  log.LastRun = 0;
  log.LastRace = -1;
  LogChange change;
  change.AddRuns(log, 1, old_last_run);
  change.AddRaces(log, 0, old_last_race);
  EXPECT_TRUE(ApplyChange(disk, change).Clean());
  EXPECT_EQ(dir.Read("PACERY.RUN").substr(6, 6), std::string(6, '\0'));
  EXPECT_EQ(dir.Read("RACES.RUN").substr(0, 21), EmptySlot());
  LoadLog(log, disk);
  EXPECT_EQ(log.LastRun, 0);
  EXPECT_EQ(log.LastRace, -1);
}

TEST_F(DataFilesTest, NewLogBacksUpAndWritesExactlyTheEmptyFiles) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}});
  std::string run_file = dir.Read("PACERY.RUN") + std::string(1000, 'x');  // a foreign tail
  dir.Write("PACERY.RUN", run_file);
  const std::string race_file = dir.Read("RACES.RUN");
  dir.Write("PACERY.BAK",
            "an older backup that is longer than twelve thousand bytes" + std::string(13000, 'o'));
  dir.Write("RACES.BAK", "older");
  EXPECT_EQ(StartNewLog(disk).status.Reason(), "");
  EXPECT_EQ(dir.Read("PACERY.BAK"), run_file);
  EXPECT_EQ(dir.Read("RACES.BAK"), race_file);
  EXPECT_EQ(dir.Read("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_EQ(dir.Read("RACES.RUN"), Repeat(EmptySlot(), 200));
  LoadLog(log, disk);
  EXPECT_EQ(log.LastRun, -1);
  EXPECT_EQ(log.LastRace, -1);
}

// "NEW" twice in a row: the second finds an empty log and leaves the backups of the first,
// which still hold the runs byte for byte; the data files are made new all the same.
TEST_F(DataFilesTest, ASecondNewLogKeepsTheBackupsOfTheFirst) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}, {1994, 1, 2, 600, 3000, ""}});
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  const NewLogResult first = StartNewLog(disk);
  EXPECT_EQ(first.status.Reason(), "");
  EXPECT_TRUE(first.backed_up);
  dir.Write("RACES.RUN", "");  // an empty log however its files look: here a race file cut to nothing
  const NewLogResult second = StartNewLog(disk);
  EXPECT_EQ(second.status.Reason(), "");
  EXPECT_FALSE(second.backed_up);
  EXPECT_EQ(dir.Read("PACERY.BAK"), run_file);
  EXPECT_EQ(dir.Read("RACES.BAK"), race_file);
  EXPECT_EQ(dir.Read("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_EQ(dir.Read("RACES.RUN"), Repeat(EmptySlot(), 200));
}

// Anything the log holds, a run or only a race, is backed up as always; nothing, whatever
// the files' sizes or tails, is not.
TEST_F(DataFilesTest, NewLogBacksUpExactlyWhenTheLogHoldsARunOrARace) {
  struct Case {
    const char* name;
    std::string runs;
    std::string races;
    bool backed_up;
  } cases[] = {
      {"runs and races", RunFileBytes({{1994, 1, 1, 500, 2400, "A RACE"}}),
       RaceFileBytes({{1994, 1, 1, 500, 2400, "A RACE"}}), true},
      {"runs only", RunFileBytes({{1994, 1, 1, 500, 2400, ""}}), "", true},
      {"a race only", std::string(12000, '\0'), RaceFileBytes({{1994, 1, 1, 500, 2400, "A RACE"}}), true},
      {"a new log", std::string(12000, '\0'), Repeat(EmptySlot(), 200), false},
      {"empty files", "", "", false},
      {"an empty first record before runs",
       std::string(6, '\0') + RunFileBytes({{1994, 1, 1, 500, 2400, ""}}), "", false},
  };
  for (const Case& c : cases) {
    TempDir here;
    DiskFileSystem files(here.Path());
    here.Write("PACERY.RUN", c.runs);
    here.Write("RACES.RUN", c.races);
    here.Write("PACERY.BAK", "older runs");
    here.Write("RACES.BAK", "older races");
    const NewLogResult result = StartNewLog(files);
    EXPECT_EQ(result.status.Reason(), "") << c.name;
    EXPECT_EQ(result.backed_up, c.backed_up) << c.name;
    EXPECT_EQ(here.Read("PACERY.BAK"), c.backed_up ? c.runs : "older runs") << c.name;
    EXPECT_EQ(here.Read("RACES.BAK"), c.backed_up ? c.races : "older races") << c.name;
    EXPECT_EQ(here.Read("PACERY.RUN"), std::string(12000, '\0')) << c.name;
  }
}

TEST_F(DataFilesTest, NewLogWithoutDataFilesKeepsOlderBackups) {
  dir.Write("PACERY.BAK", "kept");
  EXPECT_EQ(StartNewLog(disk).status.Reason(), "");
  EXPECT_EQ(dir.Read("PACERY.BAK"), "kept");
  EXPECT_FALSE(dir.Exists("RACES.BAK"));
  EXPECT_EQ(dir.Read("PACERY.RUN").size(), 12000u);
  EXPECT_EQ(dir.Read("RACES.RUN").size(), 4200u);
}

TEST_F(DataFilesTest, NewLogLeavesTheDataAloneWhenItsBackupFails) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}});
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  for (int budget : {0, 1, 2, 3}) {  // each copy's write and sync
    FaultyFileSystem files(disk);
    files.FailAfter(budget);
    EXPECT_NE(StartNewLog(files).status.Reason(), "") << budget;
    EXPECT_EQ(dir.Read("PACERY.RUN"), run_file) << budget;
    EXPECT_EQ(dir.Read("RACES.RUN"), race_file) << budget;
  }
  std::filesystem::remove(dir.Path() + "/RACES.BAK");
  std::filesystem::create_directory(dir.Path() + "/RACES.BAK");
  EXPECT_NE(StartNewLog(disk).status.Reason(), "");
  EXPECT_EQ(dir.Read("RACES.RUN"), race_file);
}

// The disk fills at every step of "NEW" in turn: each backup is its older self or a whole
// new copy, the data files are renewed only after both copies are whole, and no temporary
// file stays behind.
TEST_F(DataFilesTest, AFullDiskNeverCostsTheOlderBackups) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}});
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  const std::string older_runs = "an older backup of the runs" + std::string(5000, 'o');
  const std::string older_races = "an older backup of the races";
  int budget = 0;
  for (;; ++budget) {
    ASSERT_LT(budget, 100);
    dir.Write("PACERY.BAK", older_runs);
    dir.Write("RACES.BAK", older_races);
    testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}});
    std::filesystem::remove(dir.Path() + "/PACERY.JNL");  // a change saved by the step before
    FaultyFileSystem files(disk);
    files.FailAfter(budget, "No space left on device");
    const bool done = StartNewLog(files).status.Reason().empty();
    const std::string run_backup = dir.Read("PACERY.BAK");
    const std::string race_backup = dir.Read("RACES.BAK");
    EXPECT_TRUE(run_backup == older_runs || run_backup == run_file) << budget;
    EXPECT_TRUE(race_backup == older_races || race_backup == race_file) << budget;
    if (race_backup == older_races) {
      EXPECT_EQ(dir.Read("PACERY.RUN"), run_file) << budget;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "PACERY.RUN" || name == "RACES.RUN" || name == "PACERY.BAK" ||
                  name == "RACES.BAK" || name == "PACERY.JNL")
          << name << " " << budget;
    }
    if (done) break;
  }
  EXPECT_GE(budget, 4);  // both copies were met by the full disk on their way
  EXPECT_EQ(dir.Read("PACERY.BAK"), run_file);
  EXPECT_EQ(dir.Read("RACES.BAK"), race_file);
}

// Room for 4096 bytes on the disk: the first backup stops part way, the older one is kept
// whole, and so are the data files.
TEST_F(DataFilesTest, ABackupCutShortByAFullDiskKeepsTheOlderOne) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}});
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  const std::string older = "an older backup" + std::string(6000, 'o');
  dir.Write("PACERY.BAK", older);
  dir.Write("RACES.BAK", "older races");
  EXPECT_EXIT(
      {
        testing::LimitFileSizes(4096);
        std::fputs(StartNewLog(disk).status.Reason().c_str(), stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^cannot write PACERY.BAK: File too large$");
  EXPECT_TRUE(dir.Read("PACERY.BAK") == older);
  EXPECT_EQ(dir.Read("RACES.BAK"), "older races");
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
  EXPECT_EQ(dir.Read("RACES.RUN"), race_file);
  EXPECT_FALSE(dir.Exists("PACERY.BAK.TMP"));
}

// The journal reached the disk, the data files did not take it all: the change is saved, it
// is read over the files until they can take it, and then it is written into them.
TEST_F(DataFilesTest, AChangeTheDataFilesCannotTakeStaysInTheJournal) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, "A RACE"}, {1994, 1, 2, 600, 2400, ""}});
  const std::string run_file = dir.Read("PACERY.RUN");
  const std::string race_file = dir.Read("RACES.RUN");
  LoadLog(log, disk);
  log.runs.distance[0] = 111;
  log.runs.distance[1] = 222;
  log.races.description[0] = "CHANGED";
  LogChange change;
  change.AddRuns(log, 0, 1);
  change.AddRaces(log, 0, 0);

  FaultyFileSystem files(disk);
  files.FailAfter(3);  // the journal, its sync and the directory's
  const ChangeResult result = ApplyChange(files, change);
  EXPECT_TRUE(result.Saved());
  EXPECT_EQ(result.status.Reason(), "cannot open PACERY.RUN: disk full");
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
  Log seen;
  EXPECT_EQ(LoadLog(seen, files).Message(), "SAVED TO PACERY.JNL ONLY: cannot open PACERY.RUN: disk full");
  EXPECT_EQ(seen.runs.distance[0], 111);
  EXPECT_EQ(seen.runs.distance[1], 222);
  EXPECT_EQ(seen.races.description[0], "CHANGED");
  EXPECT_EQ(dir.Read("RACES.RUN"), race_file);  // the race file was not touched
  EXPECT_TRUE(dir.Exists("PACERY.JNL"));

  // A further change waits until the first is in the files.
  LogChange further;
  further.AddRuns(log, 1, 1);
  EXPECT_FALSE(ApplyChange(files, further).Saved());

  files.Heal();
  EXPECT_EQ(LoadLog(seen, files).Message(), "");
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  EXPECT_EQ(dir.Read("RACES.RUN").substr(0, 21), RaceRecord(0, "CHANGED"));
  EXPECT_EQ(dir.Read("PACERY.RUN").substr(6, 6), RunRecord(MakeDateCode(1994, 1, 2), 222, 2400));
}

TEST_F(DataFilesTest, AMissingOrUnwritableDataFileIsNotWrittenAround) {
  testing::WriteLogFiles(dir, {{1994, 1, 1, 500, 2400, ""}, {1994, 1, 2, 600, 2400, ""}});
  LoadLog(log, disk);
  LogChange change;
  change.AddRuns(log, 1, 1);

  ReadOnlyFileSystem read_only(disk);
  EXPECT_EQ(ApplyChange(read_only, change).status.Reason(), "cannot open PACERY.RUN: Permission denied");
  Log readable;
  EXPECT_EQ(LoadLog(readable, read_only).Message(), "");  // a read-only log still loads in full
  EXPECT_EQ(readable.LastRun, 1);

  std::filesystem::remove(dir.Path() + "/PACERY.RUN");
  EXPECT_EQ(ApplyChange(disk, change).status.Reason(), "PACERY.RUN is missing");
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));

  std::filesystem::create_directory(dir.Path() + "/PACERY.RUN");
  EXPECT_FALSE(ApplyChange(disk, change).Saved());
  Log unreadable;
  EXPECT_NE(LoadLog(unreadable, disk).Message(), "");
  EXPECT_EQ(unreadable.LastRun, -1);
}

// The part of a record at the end of a file counts for nothing, however it begins.
TEST_F(DataFilesTest, APartOfARecordAtTheEndOfAFileIsNotRead) {
  for (int extra = 1; extra < kRunRecordSize; ++extra) {
    std::string runs = RunFileBytes(RunsFrom1993(2003)).substr(0, 2003 * 6);
    runs += std::string(static_cast<std::size_t>(extra), '\x65');
    dir.Write("PACERY.RUN", runs);
    dir.Write("RACES.RUN", RaceRecord(4, "WHOLE") + RaceRecord(2002, "LAST").substr(0, 2 + extra));
    EXPECT_EQ(LoadLog(log, disk).Message(), "") << extra;
    EXPECT_EQ(log.LastRun, 2002) << extra;
    EXPECT_EQ(log.runs.date[2003], 0) << extra;
    EXPECT_EQ(log.LastRace, 0) << extra;
  }
}

// However large a file, loading reads no further than the tables' limits need: the record
// after the last that fits tells that there is more.
TEST_F(DataFilesTest, AFileFarLargerThanTheLimitsIsReadOnlyAsFarAsTheyNeed) {
  std::string runs;
  for (int i = 0; i < 40 * kMaxRuns; ++i) runs += RunRecord(MakeDateCode(2000, 1, 1), 500, 2400);
  std::string races;
  for (int r = 0; r < 20 * kMaxRaces; ++r) races += RaceRecord(r % kMaxRuns, "RACE");
  dir.Write("PACERY.RUN", runs);
  dir.Write("RACES.RUN", races);
  RecordingFileSystem files(disk);
  EXPECT_EQ(LoadLog(log, files).Message(),
            "PACERY.RUN holds more than 9,999 runs; only the first 9,999 were loaded; "
            "RACES.RUN holds more than 999 races; only the first 999 were loaded");
  EXPECT_EQ(log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(log.LastRace, kMaxRaces - 1);
  std::int64_t run_end = 0;
  std::int64_t race_end = 0;
  for (const FileRead& read : files.reads) {
    std::int64_t& end = read.name == "PACERY.RUN" ? run_end : race_end;
    end = std::max(end, read.offset + static_cast<std::int64_t>(read.length));
  }
  EXPECT_EQ(run_end, (kMaxRuns + 1) * kRunRecordSize);
  EXPECT_EQ(race_end, (kMaxRaces + 1) * kRaceRecordSize);
  EXPECT_EQ(files.reads.size(), 100u + 5u);

  // A file of exactly the limits holds no more than the tables take, and says nothing.
  dir.Write("PACERY.RUN", runs.substr(0, kMaxRuns * kRunRecordSize));
  dir.Write("RACES.RUN", races.substr(0, kMaxRaces * kRaceRecordSize));
  EXPECT_EQ(LoadLog(log, disk).Message(), "");
  EXPECT_EQ(log.LastRun, kMaxRuns - 1);
  EXPECT_EQ(log.LastRace, kMaxRaces - 1);
}

// A change still waiting in the journal is read over the files, past their ends too.
TEST_F(DataFilesTest, AChangeWaitingInTheJournalGrowsTheLogAsLoadingReadsIt) {
  testing::WriteLogFiles(dir, RunsFrom1993(2000));
  Log grown;
  LoadLog(grown, disk);
  grown.runs.date[2000] = MakeDateCode(2026, 12, 20);
  grown.runs.distance[2000] = 1000;
  grown.runs.time[2000] = 3600;
  grown.LastRun = 2000;
  grown.LastRace = 0;
  grown.races.run[0] = 2000;
  grown.races.description[0] = "PAST THE END";
  LogChange change;
  change.AddRuns(grown, 2000, 2000);
  change.AddRaces(grown, 0, 0);
  dir.Write("PACERY.JNL", EncodeJournal(change));
  // Files that cannot be written leave the change waiting, and it is read over them.
  ReadOnlyFileSystem files(disk);
  const std::string error = LoadLog(log, files).Message();
  EXPECT_NE(error.find(kJournalOnlyNotice), std::string::npos);
  EXPECT_EQ(log.LastRun, 2000);
  EXPECT_EQ(log.runs.distance[2000], 1000);
  EXPECT_EQ(log.LastRace, 0);
  EXPECT_EQ(log.races.run[0], 2000);
  EXPECT_EQ(log.races.description[0], "PAST THE END");
  EXPECT_EQ(dir.Read("PACERY.RUN").size(), 12000u);
}

// Loading says as values what it found: the journal alone holding a change, why, and what
// the tables could not take, which stands beside the journal's word and outlasts it.
TEST_F(DataFilesTest, AChangeWaitingInTheJournalOverAnOverfullFileKeepsItsNotice) {
  const std::string too_many = "PACERY.RUN holds more than 9,999 runs; only the first 9,999 were loaded";
  testing::WriteLogFiles(dir, RunsFrom1993(kMaxRuns + 1));
  LogChange change;
  change.writes.push_back({DataFile::Runs, 1, RunRecord(MakeDateCode(1993, 1, 1), 4242, 600)});
  dir.Write("PACERY.JNL", EncodeJournal(change));

  ReadOnlyFileSystem files(disk);
  const LoadResult waiting = LoadLog(log, files);
  EXPECT_TRUE(waiting.journal_only);
  EXPECT_EQ(waiting.status.Reason(), "cannot open PACERY.RUN: Permission denied");
  EXPECT_EQ(waiting.notices, std::vector<std::string>{too_many});
  EXPECT_EQ(waiting.Message(), std::string(kJournalOnlyNotice) + waiting.status.Reason() + "; " + too_many);
  EXPECT_EQ(log.runs.distance[0], 4242);
  EXPECT_EQ(log.LastRun, kMaxRuns - 1);

  const LoadResult applied = LoadLog(log, disk);
  EXPECT_FALSE(applied.journal_only);
  EXPECT_EQ(applied.status.Reason(), "");
  EXPECT_EQ(applied.Message(), too_many);
  EXPECT_EQ(log.runs.distance[0], 4242);
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
}

}  // namespace
}  // namespace pacery
