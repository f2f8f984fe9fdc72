/*
 * Makes up a reproducible running log: the runs are generated from a fixed seed, written once for
 * each size to a shared temporary directory, and read back from there when a loaded log is wanted.
 */
#include "running_life.h"

#include <chrono>
#include <map>
#include <random>

#include "store/datafiles.h"

namespace pacery {

namespace {
// One run in 73 shares its day with the run before: 9,999 runs over 9,862 days.
constexpr int kSecondRunOfADay = 73;
constexpr int kRaceEvery = 10;
}  // namespace

std::vector<testing::TestRun> RunningLife(int runs) {
  using namespace std::chrono;
  // The fixed seed and the two draws for each run make a shorter life the exact beginning of a
  // longer one.
  std::mt19937 random(1994);
  std::vector<testing::TestRun> life;
  sys_days day = sys_days{1994y / January / 1};
  for (int i = 0; i < runs; ++i) {
    if (i > 0 && i % kSecondRunOfADay != 0) day += days{1};
    const year_month_day ymd{day};
    const int hundredths = 200 + static_cast<int>(random() % 1800);
    life.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), hundredths,
                    hundredths * 5 + static_cast<int>(random() % 600),
                    i % kRaceEvery == kRaceEvery - 1 ? "RACE " + std::to_string(i / kRaceEvery) : ""});
  }
  return life;
}

std::shared_ptr<testing::TempDir> RunningLifeFiles(int runs) {
  static std::map<int, std::shared_ptr<testing::TempDir>> made;
  // A size not asked for before gets a null entry here, filled below; later callers share that
  // directory, so what one writes into it the next one reads.
  auto& dir = made[runs];
  if (!dir) {
    dir = std::make_shared<testing::TempDir>();
    testing::WriteLogFiles(*dir, RunningLife(runs));
  }
  return dir;
}

Log RunningLifeLog(int runs) {
  DiskFileSystem disk(RunningLifeFiles(runs)->Path());
  Log log;
  LoadLog(log, disk);
  return log;
}

}  // namespace pacery
