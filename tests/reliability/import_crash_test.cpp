// An import stopped after each of its writes and syncs in turn, as if Pacery died there, from
// plain files and from a zip of them: a fresh start finds the log as it was before the import
// or with every run of it, never a part; and an import into a disk that refuses its writes
// adds nothing and says so.
#include <gtest/gtest.h>

#include "app/log_commands.h"
#include "import/zip_builder.h"
#include "reliability.h"
#include "support/file_doubles.h"

namespace pacery {
namespace {

using testing::ScratchDirectory;
using testing::StartAgain;
using testing::StartState;

constexpr std::string_view kEarly =
    "date,miles,km,time,pace,race\n"
    "1993-05-01,3.10,,0:21:00,,\n"
    "1994-06-02,6.20,,0:45:00,,HILL RACE\n";
constexpr std::string_view kLate = "date,miles,km,time,pace,race\n2001-01-01,10.00,,1:20:00,,\n";

// Runs ahead of, between and after the log's own, one a race, from two files, and the same
// two files in a zip.
void WriteImportFiles(const testing::TempDir& dir) {
  dir.Write("early.csv", kEarly);
  dir.Write("late.csv", kLate);
  ASSERT_TRUE(WriteZip(dir.Path() + "/runs.zip",
                       {{"early.csv", std::string(kEarly)}, {"late.csv", std::string(kLate)}}));
}

CommandReport Import(FileSystem& files, const testing::TempDir& dir, bool zipped = false) {
  if (zipped) return ImportInto(files, {dir.Path() + "/runs.zip"}, false);
  return ImportInto(files, {dir.Path() + "/early.csv", dir.Path() + "/late.csv"}, false);
}

TEST(ImportCrash, AnImportStoppedAnywhereIsInTheLogWholeOrNotAtAll) {
  for (const bool zipped : {false, true})
    for (const auto& log : {testing::TwoRaceLog(), testing::GrownLog()}) {
      const auto reference_dir = ScratchDirectory();
      testing::WriteLogFiles(*reference_dir, log);
      WriteImportFiles(*reference_dir);
      const StartState before = StartAgain(reference_dir);
      DiskFileSystem reference_disk(reference_dir->Path());
      testing::FaultyFileSystem counted(reference_disk);
      ASSERT_EQ(Import(counted, *reference_dir, zipped).status, 0);
      const StartState after = StartAgain(reference_dir);
      ASSERT_NE(before, after);
      const int operations = counted.OperationsSoFar();
      ASSERT_GE(operations, 6);  // the journal, both data files and their syncs at least

      bool reached_after = false;
      for (int k = 0; k <= operations; ++k) {
        const auto dir = ScratchDirectory();
        testing::WriteLogFiles(*dir, log);
        WriteImportFiles(*dir);
        {
          DiskFileSystem disk(dir->Path());
          testing::FaultyFileSystem stopped(disk);
          stopped.StopAfter(k);
          Import(stopped, *dir, zipped);
        }
        const StartState found = StartAgain(dir);
        ASSERT_TRUE(found == before || found == after)
            << "stopped after " << k << (zipped ? " of the zip" : "") << "\n"
            << found.log;
        EXPECT_FALSE(reached_after && found == before) << k;
        reached_after = reached_after || found == after;
      }
      EXPECT_TRUE(reached_after);
    }
}

TEST(ImportCrash, AFullDiskAddsNothingAndSaysSo) {
  const auto dir = ScratchDirectory();
  testing::WriteLogFiles(*dir, testing::TwoRaceLog());
  WriteImportFiles(*dir);
  const StartState before = StartAgain(dir);
  DiskFileSystem disk(dir->Path());
  testing::FaultyFileSystem full(disk);
  full.FailAfter(0);
  const CommandReport report = Import(full, *dir);
  EXPECT_EQ(report.status, 1);
  EXPECT_NE(report.err.find("pacery: nothing was imported: "), std::string::npos) << report.err;
  EXPECT_NE(report.out.find("skipped: not saved"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("added 0, skipped 3, unreadable 0\n"), std::string::npos) << report.out;
  EXPECT_EQ(StartAgain(dir), before);
}

}  // namespace
}  // namespace pacery
