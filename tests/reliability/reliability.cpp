/*
 * Builds the logs that the reliability tests start from and captures what a fresh start makes of a
 * directory. The two log builders only return runs in memory; WriteDetailedLog puts runs on disk,
 * then adds details through the program's own load and commit.
 */
#include "reliability.h"

#include <chrono>
#include <filesystem>

#include "store/changes.h"
#include "store/datafiles.h"

namespace pacery::testing {

std::vector<TestRun> TwoRaceLog() {
  return {{1994, 1, 10, 300, 1500, ""},
          {1994, 2, 5, 620, 2400, "10K CLASSIC"},
          {1994, 3, 1, 500, 2000, ""},
          {1994, 4, 9, 1311, 5400, "HALF"},
          {1994, 5, 1, 800, 3600, ""}};
}

std::vector<TestRun> GrownLog() {
  using namespace std::chrono;
  std::vector<TestRun> runs;
  for (int i = 0; i < 2003; ++i) {
    // Counting in sys_days carries month ends and the leap day of 1996, so i = 2002 gives 26 June
    // 1999.
    const year_month_day ymd{sys_days{1994y / January / 1} + days{i}};
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), 310, 1500,
                    i % 9 == 0 ? "RACE " + std::to_string(i) : ""});
  }
  return runs;
}

void WriteDetailedLog(const TempDir& dir, const std::vector<TestRun>& runs) {
  WriteLogFiles(dir, runs);
  DiskFileSystem disk(dir.Path());
  Log log;
  LoadLog(log, disk);
  // LastRun is an index, not a count: five runs give 4, hence <=.
  for (int i = 0; i <= log.LastRun; ++i) {
    RunDetails details;
    details.name = "Lauf " + std::to_string(i) + " über die Brücke";
    if (i == 0) details.note = "a note, \"quoted\"\non two lines";
    SetDetails(log, i, std::move(details));
  }
  CommitChange(log, disk, {});
}

std::shared_ptr<TempDir> ScratchDirectory() {
  constexpr const char* kMemory = "/dev/shm";
  std::error_code ignored;
  // With the error code a failed check does not throw; it falls through to the default place.
  if (std::filesystem::is_directory(kMemory, ignored)) return std::make_shared<TempDir>(kMemory);
  return std::make_shared<TempDir>();
}

StartState StartAgain(const std::shared_ptr<TempDir>& dir) {
  Session again(dir);
  // The session must run before the files are read, since a start may itself finish a merge and
  // rewrite them.
  again.Run("");
  return {dir->Read("PACERY.RUN"), dir->Read("RACES.RUN"), dir->Read("DETAILS.RUN"),
          Describe(again.program.log)};
}

}  // namespace pacery::testing
