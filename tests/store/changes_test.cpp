// The changes of the log on plain tables: each must leave the tables a fresh load of the
// runs after it would give, name exactly the records it lists, and those records must turn
// the files of the log before into the files of the log after.
#include "store/changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "store/bests.h"
#include "store/dates.h"
#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::TempDir;
using testing::TestRun;

// The tables a log of these runs has (races numbered in run order), built field by field.
Log LogOf(const std::vector<TestRun>& runs) {
  Log log;
  for (const TestRun& run : runs) {
    // LastRun is the index of the newest run and -1 in an empty log, so the first run lands at
    // index 0, which the files hold as record 1.
    const int i = ++log.LastRun;
    log.runs.date[i] = MakeDateCode(run.year, run.month, run.day);
    log.runs.distance[i] = static_cast<std::int16_t>(run.hundredths);
    log.runs.time[i] = static_cast<std::int16_t>(run.seconds);
    log.TotalHundredths += run.hundredths;
    // Runs go in oldest first, and each is counted only once its date, distance and time are in
    // the tables, since UpdateBests is handed nothing but the log and the index.
    UpdateBests(log, Mode::NewRun, i);
    // Races have an index of their own: in kLog, Apr 12 is run 2 but race 1, and races.run[1] = 2
    // ties the two together. An empty description means an ordinary run.
    if (run.race.empty()) continue;
    const int r = ++log.LastRace;
    log.races.run[r] = static_cast<std::int16_t>(i);
    log.races.description[r] = run.race;
  }
  log.YearHundredths = TrailingYearHundredths(log);
  return log;
}

// The casts narrow to 16 bits, so a test run has to stay at or below 32,767 in both figures; the
// largest here is the 12,000 seconds of jun1.
Run RunOf(const TestRun& run) {
  return {MakeDateCode(run.year, run.month, run.day), static_cast<std::int16_t>(run.hundredths),
          static_cast<std::int16_t>(run.seconds)};
}

// Both data files of a log, every record, run file first.
struct Files {
  std::string runs;
  std::string races;
  bool operator==(const Files&) const = default;
};

// Takes the unused slots too, up to the table limits, so a record that a deletion should have
// blanked shows up as a difference instead of passing unseen behind the last run.
Files FilesOf(const Log& log) {
  LogChange all;
  all.AddRuns(log, 0, kMaxRuns - 1);
  all.AddRaces(log, 0, kMaxRaces - 1);
  Files files;
  // Written finds a record by its position, so the records have to be joined here in ascending
  // order and without gaps.
  for (const RecordWrite& write : all.writes)
    (write.file == DataFile::Runs ? files.runs : files.races) += write.bytes;
  return files;
}

// Replays a change on a copy of the files. Records count from 1, so record 3 starts at 2 * size.
// Bytes of the wrong length would shift what stands behind them and so fail the comparison.
Files Written(Files files, const LogChange& change) {
  for (const RecordWrite& write : change.writes) {
    const bool runs = write.file == DataFile::Runs;
    const std::size_t size = runs ? kRunRecordSize : kRaceRecordSize;
    (runs ? files.runs : files.races)
        .replace(static_cast<std::size_t>(write.record - 1) * size, size, write.bytes);
  }
  return files;
}

// The records a change names, in order: "R4" is run record 4, "C2" race record 2.
std::vector<std::string> Named(const LogChange& change) {
  std::vector<std::string> names;
  for (const RecordWrite& write : change.writes) {
    names.push_back((write.file == DataFile::Runs ? "R" : "C") + std::to_string(write.record));
  }
  return names;
}

// `before` has to be the runs the edit was made from, since the change is replayed on their files.
// A record named needlessly but with the right bytes passes here; comparing Named is what catches
// it.
void ExpectEdit(const std::vector<TestRun>& before, const LogEdit& edit, const std::vector<TestRun>& after) {
  EXPECT_EQ(Describe(edit.log), Describe(LogOf(after)));
  EXPECT_TRUE(Written(FilesOf(LogOf(before)), edit.change) == FilesOf(LogOf(after)));
  // Edits of single records must not ask for renewal. NewLog does, so its test makes its own
  // checks instead of calling this.
  EXPECT_FALSE(edit.change.renew);
}

// The samples are in date order, which kLog relies on: LogOf stores runs as given and sorts
// nothing. Distances are in hundredths, so 500 stands for 5.00.
const TestRun kMar5{1994, 3, 5, 500, 2400, ""};
const TestRun kMar9{1994, 3, 9, 1500, 5400, ""};
const TestRun kApr12{1994, 4, 12, 299, 1500, ""};
const TestRun kMay1{1994, 5, 1, 620, 2000, ""};

TestRun Race(TestRun run, const std::string& description) {
  run.race = description;
  return run;
}

// Mar 5 (a race), Mar 9, Apr 12 (a race).
const std::vector<TestRun> kLog = {Race(kMar5, "SPRING 5M"), kMar9, Race(kApr12, "APRIL 3M")};

TEST(AddRunTest, BecomesTheNewestRunAndARaceTheLastRace) {
  const LogEdit plain = AddRun(LogOf(kLog), RunOf(kMay1), "");
  ExpectEdit(kLog, plain, {kLog[0], kLog[1], kLog[2], kMay1});
  EXPECT_EQ(Named(plain.change), (std::vector<std::string>{"R4"}));

  // Name lists are compared in order as well, so the race's record is expected ahead of its run's.
  const LogEdit race = AddRun(LogOf(kLog), RunOf(kMay1), "MAY 10K");
  ExpectEdit(kLog, race, {kLog[0], kLog[1], kLog[2], Race(kMay1, "MAY 10K")});
  EXPECT_EQ(Named(race.change), (std::vector<std::string>{"C3", "R4"}));

  const LogEdit first = AddRun(Log{}, RunOf(kMar5), "");
  ExpectEdit({}, first, {kMar5});
  EXPECT_EQ(first.log.bests.Best7, 500);
}

TEST(AddRunTest, AFullRaceTableTakesTheRunWithoutItsRace) {
  Log log = LogOf({kMar5});
  for (int r = 0; r < kMaxRaces; ++r) {
    log.races.run[r] = 0;
    log.races.description[r] = "R";
  }
  // The last index is taken, so no race slot is free. The description is dropped, and a list
  // without any C record shows that no older race is overwritten for it.
  log.LastRace = kMaxRaces - 1;
  const LogEdit edit = AddRun(log, RunOf(kMar9), "ONE TOO MANY");
  EXPECT_EQ(edit.log.LastRun, 1);
  EXPECT_EQ(edit.log.LastRace, kMaxRaces - 1);
  EXPECT_EQ(Named(edit.change), (std::vector<std::string>{"R2"}));
}

// Changing run q is expected to name the run records from q + 1 to the last, even where later runs
// keep their values: q = 1 of three gives R2 and R3. Making a race an ordinary run closes a gap:
// APRIL 3M moves from C2 to C1 and C2 is blanked. Making Mar 9 a race opens one: C3 takes APRIL 3M
// before C2 is overwritten with TOWN 15K.
TEST(ChangeRunTest, OnlyTheRecordsThatChangeAreNamed) {
  const TestRun longer{1994, 3, 9, 1600, 5500, ""};
  struct Case {
    const char* what;
    int q;
    TestRun run;
    std::string race;
    std::vector<TestRun> after;
    std::vector<std::string> named;
  } cases[] = {
      {"an ordinary run's values", 1, longer, "", {kLog[0], longer, kLog[2]}, {"R2", "R3"}},
      {"a race's values, its description kept", 0, kMar5, "SPRING 5M", kLog, {"R1", "R2", "R3"}},
      {"a race's new description",
       2,
       kApr12,
       "APRIL 5K",
       {kLog[0], kMar9, Race(kApr12, "APRIL 5K")},
       {"C2", "R3"}},
      {"a race made an ordinary run", 0, kMar5, "", {kMar5, kMar9, kLog[2]}, {"C1", "C2", "R1", "R2", "R3"}},
      {"an ordinary run made a race",
       1,
       kMar9,
       "TOWN 15K",
       {kLog[0], Race(kMar9, "TOWN 15K"), kLog[2]},
       {"C3", "C2", "R2", "R3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogEdit edit = ChangeRun(LogOf(kLog), c.q, RunOf(c.run), c.race);
    ExpectEdit(kLog, edit, c.after);
    EXPECT_EQ(Named(edit.change), c.named);
  }
}

TEST(ChangeRunTest, AMovedYearAndTheBestsFollow) {
  const TestRun next_year{1995, 1, 2, 2000, 9000, ""};
  const std::vector<TestRun> before = {kMar5, kMar9};
  const LogEdit edit = ChangeRun(LogOf(before), 1, RunOf(next_year), "");
  ExpectEdit(before, edit, {kMar5, next_year});
  // The 500 of 1994 no longer count, although Mar 5 is less than twelve months before Jan 2, 1995:
  // the figure is 2000, not 2500.
  EXPECT_EQ(edit.log.YearHundredths, 2000);
  EXPECT_EQ(edit.log.bests.Best7, 2000);
  EXPECT_EQ(edit.log.bests.Best7End, 1);
}

// A race record holds its run's index, so it is rewritten when that run moves, even if the race
// keeps its number. In the plain case Apr 12 goes from index 2 to 3, so C2 is named; C1, whose run
// stays at 0, is not.
TEST(InsertRunTest, TheRunsAfterAndTheirRacesMoveUp) {
  const TestRun mar7{1994, 3, 7, 800, 3600, ""};
  const LogEdit plain = InsertRun(LogOf(kLog), 1, RunOf(mar7), "");
  ExpectEdit(kLog, plain, {kLog[0], mar7, kMar9, kLog[2]});
  EXPECT_EQ(Named(plain.change), (std::vector<std::string>{"C2", "R2", "R3", "R4"}));

  const LogEdit race = InsertRun(LogOf(kLog), 1, RunOf(mar7), "MARCH 8M");
  ExpectEdit(kLog, race, {kLog[0], Race(mar7, "MARCH 8M"), kMar9, kLog[2]});
  EXPECT_EQ(Named(race.change), (std::vector<std::string>{"C3", "C2", "R2", "R3", "R4"}));

  const TestRun mar1{1994, 3, 1, 300, 1500, ""};
  const LogEdit ahead_of_all = InsertRun(LogOf(kLog), 0, RunOf(mar1), "");
  ExpectEdit(kLog, ahead_of_all, {mar1, kLog[0], kMar9, kLog[2]});
  EXPECT_EQ(Named(ahead_of_all.change), (std::vector<std::string>{"C1", "C2", "R1", "R2", "R3", "R4"}));
}

// The slot freed at the end is written too: deleting run 0 of three moves the others into R1 and
// R2 and blanks R3, while C1 takes APRIL 3M and C2 is blanked. Deleting the ordinary Mar 9 leaves
// C1 alone, but the run index in C2 drops from 2 to 1.
TEST(DeleteRunTest, TheRunItsRaceAndTheRecordsBehind) {
  struct Case {
    const char* what;
    int q;
    std::vector<TestRun> after;
    std::vector<std::string> named;
  } cases[] = {
      {"a race", 0, {kMar9, kLog[2]}, {"R1", "R2", "R3", "C1", "C2"}},
      {"an ordinary run", 1, {kLog[0], kLog[2]}, {"R2", "R3", "C2"}},
      {"the newest run, a race", 2, {kLog[0], kMar9}, {"R3", "C2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogEdit edit = DeleteRun(LogOf(kLog), c.q);
    ExpectEdit(kLog, edit, c.after);
    EXPECT_EQ(Named(edit.change), c.named);
  }
  const LogEdit only = DeleteRun(LogOf({kMar5}), 0);
  ExpectEdit({kMar5}, only, {});
  EXPECT_EQ(only.log.LastRun, -1);
}

TEST(NewLogTest, EmptyTablesOverBothWholeFiles) {
  const LogEdit edit = NewLog();
  EXPECT_EQ(Describe(edit.log), Describe(Log{}));
  EXPECT_TRUE(edit.change.renew);
  EXPECT_EQ(edit.change.writes.size(), static_cast<std::size_t>(kNewRunFileRecords + kNewRaceFileRecords));
  // The replay touches only the records NewLog writes, so this comparison needs the three runs and
  // two races of kLog to lie within them.
  EXPECT_TRUE(Written(FilesOf(LogOf(kLog)), edit.change) == FilesOf(Log{}));
}

// The same runs put in one at a time, each where the entry would put it.
Log OneByOne(Log log, const std::vector<NewRun>& runs) {
  for (const NewRun& added : runs) {
    // The scan passes equal dates, so an added run goes behind those of its own day. Ending past
    // LastRun means no run is later, and the run is appended.
    int q = 0;
    while (q <= log.LastRun && log.runs.date[q] <= added.run.date) ++q;
    log =
        (q > log.LastRun ? AddRun(log, added.run, added.race) : InsertRun(log, q, added.run, added.race)).log;
  }
  return log;
}

TEST(InsertRunsTest, ManyRunsInOneChangeAsIfPutInOneByOne) {
  const TestRun feb1{1994, 2, 1, 400, 2000, ""};
  const TestRun mar9_again{1994, 3, 9, 300, 1400, ""};
  const TestRun apr1{1994, 4, 1, 1000, 4000, ""};
  const TestRun jun1{1994, 6, 1, 2622, 12000, ""};
  // Given out of order: Mar 9 twice keeps its given order, after the log's own Mar 9.
  const std::vector<NewRun> added = {{RunOf(apr1), "APRIL 10M"},
                                     {RunOf(mar9_again), ""},
                                     {RunOf(feb1), "WINTER 4M"},
                                     {RunOf(kMar9), "EVENING"},
                                     {RunOf(jun1), "MARATHON"}};
  const std::optional<LogEdit> edit = InsertRuns(LogOf(kLog), added);
  ASSERT_TRUE(edit.has_value());
  const std::vector<TestRun> after = {Race(feb1, "WINTER 4M"),
                                      kLog[0],
                                      kMar9,
                                      mar9_again,
                                      Race(kMar9, "EVENING"),
                                      Race(apr1, "APRIL 10M"),
                                      kLog[2],
                                      Race(jun1, "MARATHON")};
  ExpectEdit(kLog, *edit, after);
  // The indices of `added` sorted by date; 1 and 3 are the two Mar 9 runs, left in their given
  // order.
  std::vector<NewRun> in_date_order = {added[2], added[1], added[3], added[0], added[4]};
  EXPECT_EQ(Describe(edit->log), Describe(OneByOne(LogOf(kLog), in_date_order)));

  // Runs after the last one touch nothing before them.
  const std::optional<LogEdit> appended = InsertRuns(LogOf(kLog), std::vector<NewRun>{{RunOf(jun1), ""}});
  ASSERT_TRUE(appended.has_value());
  ExpectEdit(kLog, *appended, {kLog[0], kMar9, kLog[2], jun1});
  EXPECT_EQ(Named(appended->change), (std::vector<std::string>{"R4"}));
}

TEST(InsertRunsTest, NothingWhenTheRunsOrTheirRacesDoNotFit) {
  Log almost_full = LogOf({kMar5});
  // With LastRun at kMaxRuns - 2 the log holds 9,998 of 9,999 runs: two more are refused, one
  // fits. The filler runs get a date so that the table stays in date order.
  for (int i = 1; i < kMaxRuns - 1; ++i) almost_full.runs.date[i] = almost_full.runs.date[0];
  almost_full.LastRun = kMaxRuns - 2;
  const std::vector<NewRun> two = {{RunOf(kMar9), ""}, {RunOf(kApr12), ""}};
  EXPECT_FALSE(InsertRuns(almost_full, two).has_value());
  EXPECT_TRUE(InsertRuns(almost_full, std::span(two).first(1)).has_value());

  Log races_full = LogOf(kLog);
  // Raising LastRace alone makes the table count as 998 races; slots 2 to 997 stay empty.
  races_full.LastRace = kMaxRaces - 2;
  const std::vector<NewRun> two_races = {{RunOf(kMay1), "A"}, {RunOf(kMay1), "B"}};
  EXPECT_FALSE(InsertRuns(races_full, two_races).has_value());
  // One more race than 998 is the 999th, which fits.
  const std::optional<LogEdit> last_race = InsertRuns(races_full, std::span(two_races).first(1));
  ASSERT_TRUE(last_race.has_value());
  EXPECT_EQ(last_race->log.LastRace, kMaxRaces - 1);
  const auto& descriptions = last_race->log.races.description;
  // Counted over the whole table, whichever slot the race takes: exactly one means it was neither
  // lost nor put in twice.
  EXPECT_EQ(std::count(std::begin(descriptions), std::end(descriptions), "A"), 1);

  const std::optional<LogEdit> none = InsertRuns(LogOf(kLog), {});
  // Nothing to add is a success with an empty change, not the missing edit that stands for a
  // refusal.
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->change.Empty());
  EXPECT_EQ(Describe(none->log), Describe(LogOf(kLog)));
}

TEST(CommitTest, ACleanChangeReachesTheFilesAndSaysNothing) {
  TempDir dir;
  testing::WriteLogFiles(dir, kLog);
  DiskFileSystem disk(dir.Path());
  Log log;
  ASSERT_EQ(LoadLog(log, disk).Message(), "");
  const CommitResult result = CommitEdit(log, disk, AddRun(log, RunOf(kMay1), "MAY 10K"));
  EXPECT_TRUE(result.Clean());
  const std::vector<TestRun> after = {kLog[0], kMar9, kLog[2], Race(kMay1, "MAY 10K")};
  // Tables and files are checked apart, since either could be right without the other.
  EXPECT_EQ(Describe(log), Describe(LogOf(after)));
  EXPECT_EQ(Describe(testing::LogOnDisk(dir)), Describe(LogOf(after)));
}

TEST(CommitTest, AFailedChangeLeavesTheTablesAsTheFilesHoldThem) {
  TempDir dir;
  testing::WriteLogFiles(dir, kLog);
  DiskFileSystem disk(dir.Path());
  testing::ReadOnlyFileSystem files(disk);
  Log log;
  ASSERT_EQ(LoadLog(log, files).Message(), "");
  const CommitResult result = CommitEdit(log, files, DeleteRun(log, 0));
  EXPECT_FALSE(result.Saved());
  EXPECT_EQ(result.status.Reason(), "NOT SAVED: cannot open PACERY.RUN: Permission denied");
  // The deletion was already worked out when the write failed, so this shows that its tables do
  // not stay in `log` while the files keep the old runs.
  EXPECT_EQ(Describe(log), Describe(LogOf(kLog)));
}

// Where a change landed decides what the runner is told. Beside a failure, the reload says
// only what the failure did not: not the same fault again, but a file holding more runs
// than the tables, whatever the fault.
TEST(CommitTest, TheResultSaysWhereTheChangeLandedAndWhatTheReloadAdds) {
  const std::string too_many = "; PACERY.RUN holds more than 9,999 runs; only the first 9,999 were loaded";
  const std::string full_disk = "cannot open PACERY.RUN: disk full";
  const std::string journal_folder = "cannot open PACERY.JNL: Is a directory";
  struct Case {
    const char* label;
    int runs;
    int writes_allowed;  // before the disk is full; -1: it never is
    bool journal_is_a_folder;
    Landing landing;
    std::string notice;
  };
  // A change held by the journal alone counts as saved yet still carries a notice. A journal that
  // cannot be opened stops the change altogether, though the disk has room. The overfull logs have
  // 10,000 runs, one more than is loaded.
  const std::vector<Case> cases = {
      {"clean", 3, -1, false, Landing::DataFiles, ""},
      {"journal only", 3, 3, false, Landing::JournalOnly, "SAVED TO PACERY.JNL ONLY: " + full_disk},
      {"full disk", 3, 0, false, Landing::Nowhere, "NOT SAVED: " + full_disk},
      {"full disk, overfull log", kMaxRuns + 1, 0, false, Landing::Nowhere,
       "NOT SAVED: " + full_disk + too_many},
      {"journal folder", 3, -1, true, Landing::Nowhere, "NOT SAVED: " + journal_folder},
      {"journal folder, overfull log", kMaxRuns + 1, -1, true, Landing::Nowhere,
       "NOT SAVED: " + journal_folder + too_many},
  };
  for (const Case& c : cases) {
    TempDir dir;
    testing::WriteLogFiles(dir, std::vector<TestRun>(static_cast<std::size_t>(c.runs), kMar9));
    DiskFileSystem disk(dir.Path());
    testing::FaultyFileSystem files(disk);
    Log log;
    // The result is not asserted, because an overfull log is one of the cases. Both faults are set
    // up after this load, so they strike only the commit.
    LoadLog(log, files);
    if (c.journal_is_a_folder) std::filesystem::create_directory(dir.Path() + "/PACERY.JNL");
    if (c.writes_allowed >= 0) files.FailAfter(c.writes_allowed);
    const CommitResult result = CommitEdit(log, files, ChangeRun(log, 0, RunOf(kMay1), ""));
    EXPECT_EQ(result.landing, c.landing) << c.label;
    EXPECT_EQ(result.Saved(), c.landing != Landing::Nowhere) << c.label;
    EXPECT_EQ(result.status.Reason(), c.notice) << c.label;
  }
}

}  // namespace
}  // namespace pacery
