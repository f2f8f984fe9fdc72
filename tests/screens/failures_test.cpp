// Changes that do not reach the disk: a full disk before or in the middle of a change, a
// data file that vanished or became a directory, a write-protected file. Each time the
// status box says so once the main loop draws, and the tables are what the next start reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "screens/save_edit.h"
#include "screens/status_box.h"
#include "store/bests.h"
#include "store/dates.h"
#include "support/file_doubles.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ExpectCells;
using testing::Session;
using testing::TestRun;

const std::vector<TestRun> kThreeRuns = {
    {1994, 3, 5, 500, 2400, "SPRING 5M"}, {1994, 3, 9, 1500, 5400, ""}, {1994, 4, 12, 299, 1500, ""}};

// Runs the main loop until it waits for a key the script does not hold.
void RunMainLoop(Program& program) {
  try {
    MainLoop(program);
  } catch (const KeyScriptEnded&) {
  }
}

// Writes a change whose tables the program's log already holds, as a screen commits one.
bool Commit(Program& program, const LogChange& change) { return SaveEdit(program, {program.log, change}); }

// A new run at the end of the log, as saving one leaves the tables, and the records it writes.
LogChange AppendRun(Log& log, int year, int month, int day, int hundredths, const std::string& race) {
  const int q = ++log.LastRun;
  log.runs.date[q] = MakeDateCode(year, month, day);
  log.runs.distance[q] = static_cast<std::int16_t>(hundredths);
  log.runs.time[q] = 1800;
  log.TotalHundredths += hundredths;
  UpdateBests(log, Mode::NewRun, q);
  LogChange change;
  change.AddRuns(log, q, q);
  if (!race.empty()) {
    const int r = ++log.LastRace;
    log.races.run[r] = static_cast<std::int16_t>(q);
    log.races.description[r] = race;
    change.AddRaces(log, r, r);
  }
  return change;
}

// The tables must hold what a fresh start would read from the files.
void ExpectTablesAgreeWithFiles(const Log& log, FileSystem& files) {
  Log on_disk;
  LoadLog(on_disk, files);
  ASSERT_EQ(log.LastRun, on_disk.LastRun);
  ASSERT_EQ(log.LastRace, on_disk.LastRace);
  for (int i = 0; i <= log.LastRun; ++i) {
    EXPECT_EQ(log.runs.date[i], on_disk.runs.date[i]) << i;
    EXPECT_EQ(log.runs.distance[i], on_disk.runs.distance[i]) << i;
    EXPECT_EQ(log.runs.time[i], on_disk.runs.time[i]) << i;
  }
  for (int r = 0; r <= log.LastRace; ++r) {
    EXPECT_EQ(log.races.run[r], on_disk.races.run[r]) << r;
    EXPECT_EQ(log.races.description[r], on_disk.races.description[r]) << r;
  }
  EXPECT_EQ(log.TotalHundredths, on_disk.TotalHundredths);
  EXPECT_EQ(log.bests.Best7, on_disk.bests.Best7);
}

// The notice as the status box shows it: message lines 36 to 39 from column 53.
std::string NoticeOnScreen(const Console& console) { return testing::NoticeLines(console); }

TEST(FailuresTest, FullDiskAtTheFirstWriteKeepsTheLogAsOnDisk) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  const std::string run_file = s.File("PACERY.RUN");
  EXPECT_FALSE(s.Run(""));
  const LogChange change = AppendRun(s.program.log, 1994, 4, 13, 700, "");
  s.files.FailAfter(0);
  EXPECT_FALSE(Commit(s.program, change));
  RunMainLoop(s.program);

  EXPECT_EQ(NoticeOnScreen(s.Screen()), "NOT SAVED: cannot open|PACERY.RUN: disk full");
  EXPECT_EQ(s.ColourAt(36, 53), 15);
  ExpectCells(s.Screen(), 34, 51, "║      STATUS/INFO BOX      ║");
  ExpectCells(s.Screen(), 8, 1, "║        │       │         │      │      │       ║");  // no fourth run
  ExpectCells(s.Screen(), 41, 1, "      3", "F");
  EXPECT_EQ(s.File("PACERY.RUN"), run_file);
  s.files.Heal();
  ExpectTablesAgreeWithFiles(s.program.log, s.files);
  EXPECT_EQ(s.program.ListWindow.bottom, 2);
}

// The journal reached the disk, then the race file failed: the change stays whole in the
// journal, the list shows it, and once the disk takes writes again the files hold it.
TEST(FailuresTest, AChangeTheRaceFileCannotTakeIsKeptWhole) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  const LogChange change = AppendRun(s.program.log, 1994, 4, 20, 1000, "TOWN 10");
  s.files.FailAfter(5);  // the journal, its sync and the directory's, the run record and its sync
  EXPECT_TRUE(Commit(s.program, change));
  RunMainLoop(s.program);

  EXPECT_EQ(s.program.log.LastRun, 3);
  EXPECT_EQ(s.program.log.LastRace, 1);
  ExpectCells(s.Screen(), 8, 1, "║*APR 20 │ 10.00 │", ".");
  EXPECT_EQ(NoticeOnScreen(s.Screen()), "SAVED TO PACERY.JNL ONLY:|cannot open RACES.RUN:|disk full");
  s.files.Heal();
  ExpectTablesAgreeWithFiles(s.program.log, s.files);
  EXPECT_FALSE(s.dir->Exists("PACERY.JNL"));
}

TEST(FailuresTest, AChangeCutShortInTheRunFileIsReadWholeFromTheJournal) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  Log& log = s.program.log;
  log.runs.distance[1] = 1111;
  log.runs.distance[2] = 2222;
  LogChange change;
  change.AddRuns(log, 1, 2);
  s.files.FailAfter(4);  // the journal and the run file's write, but not its sync
  EXPECT_TRUE(Commit(s.program, change));
  RunMainLoop(s.program);

  EXPECT_EQ(log.runs.distance[1], 1111);
  EXPECT_EQ(log.runs.distance[2], 2222);
  ExpectCells(s.Screen(), 6, 12, "11.11", ".");
  ExpectCells(s.Screen(), 7, 12, "22.22", ".");
  EXPECT_EQ(NoticeOnScreen(s.Screen()), "SAVED TO PACERY.JNL ONLY:|disk full");
  s.files.Heal();
  ExpectTablesAgreeWithFiles(log, s.files);
}

TEST(FailuresTest, AVanishedRunFileIsNotCreatedAgainBehindTheRunnersBack) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  std::filesystem::remove(s.dir->Path() + "/PACERY.RUN");
  const LogChange change = AppendRun(s.program.log, 1994, 4, 13, 700, "");
  EXPECT_FALSE(Commit(s.program, change));
  RunMainLoop(s.program);

  EXPECT_EQ(NoticeOnScreen(s.Screen()), "NOT SAVED: PACERY.RUN is|missing");
  EXPECT_EQ(s.program.log.LastRun, -1);
  ExpectTablesAgreeWithFiles(s.program.log, s.files);
}

TEST(FailuresTest, ADataFileReplacedByADirectory) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  std::filesystem::remove(s.dir->Path() + "/PACERY.RUN");
  std::filesystem::create_directory(s.dir->Path() + "/PACERY.RUN");
  const LogChange change = AppendRun(s.program.log, 1994, 4, 13, 700, "");
  EXPECT_FALSE(Commit(s.program, change));
  RunMainLoop(s.program);

  EXPECT_EQ(NoticeOnScreen(s.Screen()), "NOT SAVED: cannot open|PACERY.RUN: Is a|directory");
  EXPECT_EQ(s.program.log.LastRun, -1);
  ExpectCells(s.Screen(), 5, 1, "║        │       │", ".");
}

TEST(FailuresTest, AWriteProtectedLogLoadsInFullAndRefusesChanges) {
  testing::TempDir dir;
  WriteLogFiles(dir, kThreeRuns);
  const std::string run_file = dir.Read("PACERY.RUN");
  HeadlessDevice device;
  DiskFileSystem disk(dir.Path());
  testing::ReadOnlyFileSystem files(disk);
  Surroundings surroundings(device, files);
  Program program(surroundings);
  try {
    RunPacery(program);
  } catch (const KeyScriptEnded&) {
  }
  ASSERT_EQ(program.log.LastRun, 2);
  EXPECT_EQ(program.notice, "");
  const LogChange change = AppendRun(program.log, 1994, 4, 13, 700, "");
  EXPECT_FALSE(Commit(program, change));
  RunMainLoop(program);

  EXPECT_EQ(NoticeOnScreen(surroundings.console()), "NOT SAVED: cannot open|PACERY.RUN: Permission|denied");
  EXPECT_EQ(program.log.LastRun, 2);
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
  ExpectTablesAgreeWithFiles(program.log, files);
}

TEST(FailuresTest, TheNextKeyClearsTheNotice) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  s.files.FailAfter(0);
  EXPECT_FALSE(Commit(s.program, AppendRun(s.program.log, 1994, 4, 13, 700, "")));
  s.files.Heal();
  s.device.AddKeys("{Down}");
  RunMainLoop(s.program);
  EXPECT_EQ(s.program.notice, "");
  EXPECT_EQ(NoticeOnScreen(s.Screen()), "");
  ExpectCells(s.Screen(), 36, 51, "║                           ║");
}

TEST(FailuresTest, ASuccessfulChangeSaysNothing) {
  Session s;
  WriteLogFiles(*s.dir, kThreeRuns);
  EXPECT_FALSE(s.Run(""));
  EXPECT_TRUE(Commit(s.program, AppendRun(s.program.log, 1994, 4, 13, 700, "RACE")));
  EXPECT_EQ(s.program.notice, "");
  ExpectTablesAgreeWithFiles(s.program.log, s.files);
}

TEST(FailuresTest, AnUnreadableLogAtStartUpIsReported) {
  Session s;
  std::filesystem::create_directory(s.dir->Path() + "/PACERY.RUN");
  EXPECT_FALSE(s.Run(""));
  EXPECT_EQ(NoticeOnScreen(s.Screen()), "cannot open PACERY.RUN:|Is a directory");
  EXPECT_EQ(s.program.log.LastRun, -1);
}

}  // namespace
}  // namespace pacery
