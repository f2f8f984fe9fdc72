// `pacery export` on the real program: the CSV to a file or to standard output, an empty
// log, a write that fails leaving nothing behind, through a symbolic link, usage errors, and
// the log lock; and the export to any path written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "app/log_commands.h"
#include "app/run_program.h"
#include "platform/log_lock.h"
#include "store/dates.h"
#include "store/journal.h"
#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::RunProgram;
using testing::TempDir;

const std::vector<testing::TestRun> kRuns = {
    {2026, 12, 20, 620, 3143, ""},
    {2026, 12, 21, 1311, 5400, "HALF, \"HOT\""},
};
constexpr const char* kCsv =
    "date,miles,km,time,pace,pace_km,race\n"
    "2026-12-20,6.20,9.98,0:52:23,0:08:27,0:05:15,\n"
    "2026-12-21,13.11,21.10,1:30:00,0:06:52,0:04:16,\"HALF, \"\"HOT\"\"\"\n";

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order. Sorting is by byte, which puts PACERY.RUN before
  // old.csv in the expected lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Export, WritesTheLogToAFileOrToStandardOutput) {
  TempDir dir;
  testing::WriteLogFiles(dir, kRuns);
  const std::string run_file = dir.Read("PACERY.RUN");
  const testing::ProgramRun to_file = RunProgram(dir.Path(), {"export", "log.csv"});
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(dir.Read("log.csv"), kCsv);
  EXPECT_EQ(to_file.out, "");
  const testing::ProgramRun to_out = RunProgram(dir.Path(), {"EXPORT", "-"});
  EXPECT_EQ(to_out.status, 0) << to_out.err;
  EXPECT_EQ(to_out.out, kCsv);
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
}

TEST(Export, AnEmptyDirectoryIsAnEmptyLogAndGainsNoDataFiles) {
  TempDir dir;
  const testing::ProgramRun run = RunProgram(dir.Path(), {"export", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "date,miles,km,time,pace,pace_km,race\n");
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  EXPECT_FALSE(dir.Exists("RACES.RUN"));
}

TEST(Export, AFailedWriteSaysWhyAndLeavesNoFile) {
  TempDir dir;
  testing::WriteLogFiles(dir, kRuns);
  // A folder by the name of the wanted file, so the second export fails at its target and not on
  // the way to it.
  std::filesystem::create_directory(dir.Path() + "/old.csv");
  const testing::ProgramRun run = RunProgram(dir.Path(), {"export", "missing/log.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  const testing::ProgramRun onto_folder = RunProgram(dir.Path(), {"export", "old.csv"});
  EXPECT_EQ(onto_folder.status, 1);
  EXPECT_NE(onto_folder.err.find("pacery: cannot write old.csv"), std::string::npos) << onto_folder.err;
  // The full listing also shows that neither failure left a partly written or temporary file.
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"PACERY.RUN", "RACES.RUN", "old.csv"}));
}

TEST(ExportLog, WritesANewFileOrReplacesAnOldOneWhole) {
  TempDir log;
  TempDir out;
  DiskFileSystem files(log.Path());
  const std::string path = out.Path() + "/log.csv";
  ASSERT_EQ(ExportLog(files, path).err, "");
  EXPECT_EQ(out.Read("log.csv"), "date,miles,km,time,pace,pace_km,race\n");
  testing::WriteLogFiles(log, kRuns);
  ASSERT_EQ(ExportLog(files, path).err, "");
  EXPECT_EQ(out.Read("log.csv"), kCsv);
  EXPECT_EQ(FilesIn(out.Path()), std::vector<std::string>{"log.csv"});
}

TEST(ExportLog, AFailureLeavesNothingBehind) {
  TempDir log;
  TempDir out;
  testing::WriteLogFiles(log, kRuns);
  DiskFileSystem files(log.Path());
  const CommandReport missing = ExportLog(files, out.Path() + "/missing/log.csv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
  // A folder where the file should go.
  std::filesystem::create_directory(out.Path() + "/taken");
  out.Write("taken/keep", "kept");
  const CommandReport taken = ExportLog(files, out.Path() + "/taken");
  EXPECT_EQ(taken.status, 1);
  EXPECT_NE(taken.err.find("cannot write"), std::string::npos) << taken.err;
  EXPECT_EQ(FilesIn(out.Path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(out.Read("taken/keep"), "kept");
}

// As PACERY.OUT is: a log.csv kept as a link into a synced folder stays a link, and the file
// it leads to is the one replaced.
TEST(Export, ThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  TempDir dir;
  TempDir synced;
  testing::WriteLogFiles(dir, kRuns);
  synced.Write("runs.csv", "older\n");
  std::filesystem::create_symlink(synced.Path() + "/runs.csv", dir.Path() + "/log.csv");
  const testing::ProgramRun run = RunProgram(dir.Path(), {"export", "log.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Renaming a new file onto the path itself would turn the link into a plain file. The two
  // listings below show that nothing temporary stays on either side.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/log.csv"));
  EXPECT_EQ(synced.Read("runs.csv"), kCsv);
  EXPECT_EQ(FilesIn(synced.Path()), std::vector<std::string>{"runs.csv"});
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"PACERY.RUN", "RACES.RUN", "log.csv"}));
}

TEST(Export, AFullDeviceOnStandardOutputIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  testing::WriteLogFiles(dir, kRuns);
  // The shell points standard output at /dev/full, where a write fails for want of space. The
  // message goes to err in the log's folder, since cd comes first.
  const int status =
      std::system(("cd '" + dir.Path() + "' && '" PACERY_PROGRAM "' export - >/dev/full 2>err").c_str());
  // system() returns a wait status, and the program's exit code has to be taken out of it.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(dir.Read("err").find("No space left on device"), std::string::npos) << dir.Read("err");
}

// No file, two files and an unknown option: mistakes in the words, told from a failed export by
// status 2 instead of 1.
TEST(Export, UsageErrorsExitWithTwo) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"export"}, {"export", "a.csv", "b.csv"}, {"export", "--all"}}) {
    const testing::ProgramRun run = RunProgram(dir.Path(), args);
    EXPECT_EQ(run.status, 2) << args.size();
    EXPECT_NE(run.err.find("usage: pacery export FILE"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(Export, ReadsBesideAReaderAndBesideThePaceryThatHasTheLog) {
  TempDir dir;
  testing::WriteLogFiles(dir, kRuns);
  const auto reader = LogHold::Take(dir.Path(), LockKind::Shared);
  ASSERT_TRUE(reader.ok() && *reader != nullptr) << reader.Reason();
  EXPECT_EQ(RunProgram(dir.Path(), {"export", "-"}).out, kCsv);
  EXPECT_FALSE(dir.Exists("PACERY.LCK"));
  LogLock held;
  ASSERT_TRUE(held.Acquire(dir.Path()).ok());
  const testing::ProgramRun beside = RunProgram(dir.Path(), {"export", "log.csv"});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(dir.Read("log.csv"), kCsv);
}

TEST(Screens, ASecondPaceryStopsAtOnceTouchingNothing) {
  TempDir dir;
  testing::WriteLogFiles(dir, kRuns);
  const std::string runs = dir.Read("PACERY.RUN");
  LogLock held;
  ASSERT_TRUE(held.Acquire(dir.Path()).ok());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"NEW"}}) {
    const testing::ProgramRun refused = RunProgram(dir.Path(), args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "pacery: the log in this folder is in use by another Pacery (process " +
                               std::to_string(::getpid()) + ")\n");
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_EQ(dir.Read("PACERY.RUN"), runs);
  EXPECT_FALSE(dir.Exists("PACERY.BAK"));
}

// A change waiting in the journal is part of the log; the word that a file holds more runs
// than the tables still stops the export, as it does without a journal.
TEST(Export, AnOverfullLogIsRefusedWithOrWithoutAChangeInTheJournal) {
  TempDir dir;
  testing::WriteLogFiles(dir, std::vector<testing::TestRun>(kMaxRuns + 1, kRuns[0]));
  DiskFileSystem disk(dir.Path());
  testing::ReadOnlyFileSystem files(disk);
  const std::string refusal =
      "pacery: cannot read the log: PACERY.RUN holds more than 9,999 runs; only the first 9,999 were "
      "loaded\n";
  const CommandReport plain = ExportLog(files, "-");
  EXPECT_EQ(plain.status, kExitFailure);
  EXPECT_EQ(plain.err, refusal);
  LogChange change;
  // A change to one record inside the file leaves it at 10,000 runs, so the refusal must stay the
  // same. EncodeJournal adds the checksum, without which the bytes would be no journal.
  change.writes.push_back({DataFile::Runs, 1, RunRecord(MakeDateCode(2026, 12, 20), 4242, 600)});
  dir.Write("PACERY.JNL", EncodeJournal(change));
  const CommandReport waiting = ExportLog(files, "-");
  EXPECT_EQ(waiting.status, kExitFailure);
  EXPECT_EQ(waiting.err, refusal);
  EXPECT_EQ(waiting.out, "");
  // An export only reads, so the change must still be waiting afterwards.
  EXPECT_TRUE(dir.Exists("PACERY.JNL"));
}

// The snapshot of a folder: each entry's name, kind, bytes and time of change.
std::string Snapshot(const std::string& folder) {
  std::string text;
  for (const std::string& name : FilesIn(folder)) {
    const std::string path = folder + "/" + name;
    struct stat status {};
    ::lstat(path.c_str(), &status);
    text += name + " " + std::to_string(status.st_mode) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
            std::to_string(status.st_mtim.tv_nsec) + " " + testing::ReadWhole(path) + "\n";
  }
  return text;
}

// An export's lines cut to the columns of the runs themselves, without their details.
std::string RunColumns(const std::string& csv) {
  std::string cut;
  std::size_t field = 0;
  for (const char c : csv) {
    if (c == '\n') field = 0;
    if (c == ',') ++field;
    if (field < 7) cut += c;
  }
  return cut;
}

// A crash left a whole journal and no race file: an export, a dry run and a chart read the
// journal's change over the files and a missing race file as no races, and change, make and
// remove nothing; the next change settles the journal.
TEST(Readers, ReadAJournalLeftByACrashAndWriteNothing) {
  TempDir dir;
  TempDir out;
  testing::WriteLogFiles(dir, kRuns);
  std::filesystem::remove(dir.Path() + "/RACES.RUN");
  LogChange change;
  change.writes.push_back({DataFile::Runs, 3, RunRecord(MakeDateCode(2026, 12, 22), 500, 2400)});
  dir.Write("PACERY.JNL", EncodeJournal(change));
  out.Write("same.csv", "date,miles,km,time,pace,race\n2026-12-22,5.00,8.05,0:40:00,8:00,\n");
  const std::string before = Snapshot(dir.Path());

  const testing::ProgramRun exported = RunProgram(dir.Path(), {"export", "-"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("\n2026-12-22,5.00,"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("\n2026-12-21,13.11,21.10,1:30:00,"), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("HOT"), std::string::npos) << exported.out;
  const testing::ProgramRun dry = RunProgram(dir.Path(), {"import", "--dry-run", out.Path() + "/same.csv"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("added 0, skipped 1"), std::string::npos) << dry.out;
  const testing::ProgramRun chart = RunProgram(dir.Path(), {"--chart-png", out.Path() + "/chart.png"});
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_TRUE(out.Exists("chart.png"));
  EXPECT_EQ(Snapshot(dir.Path()), before);

  const testing::ProgramRun settled = RunProgram(dir.Path(), {"import", out.Path() + "/same.csv"});
  EXPECT_EQ(settled.status, 0) << settled.err;
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  EXPECT_TRUE(dir.Exists("RACES.RUN"));
  // The same runs; the import gave the run already there its file's details besides.
  EXPECT_EQ(RunColumns(RunProgram(dir.Path(), {"export", "-"}).out), RunColumns(exported.out));
}

// Two exports to one file at once both succeed, the file whole from one of them each time,
// and a file of the runner's that an older export would have taken for its own is kept.
TEST(Export, TwoExportsToOneFileAtOnceBothSucceed) {
  TempDir dir;
  TempDir out;
  testing::WriteLogFiles(dir, kRuns);
  out.Write("runs.csv.TMP", "the runner's own");
  const std::string csv = RunProgram(dir.Path(), {"export", "-"}).out;
  const std::string target = out.Path() + "/runs.csv";
  for (int round = 0; round < 50; ++round) {
    auto first = std::async(std::launch::async, [&] { return RunProgram(dir.Path(), {"export", target}); });
    auto second = std::async(std::launch::async, [&] { return RunProgram(dir.Path(), {"export", target}); });
    const testing::ProgramRun one = first.get();
    const testing::ProgramRun other = second.get();
    ASSERT_EQ(one.status, 0) << "round " << round << ": " << one.err;
    ASSERT_EQ(other.status, 0) << "round " << round << ": " << other.err;
    ASSERT_EQ(out.Read("runs.csv"), csv) << "round " << round;
  }
  EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::string>{"runs.csv", "runs.csv.TMP"}));
  EXPECT_EQ(out.Read("runs.csv.TMP"), "the runner's own");
}

}  // namespace
}  // namespace pacery
