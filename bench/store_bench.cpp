// The costs of a full log: 2000 runs (about one a day, some days two) with 200 races,
// read at start-up, its bests recomputed by a full pass, one page of the run list drawn,
// and a change saved through the journal: one run, and every record of both files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "mainscreen/main_frame.h"
#include "mainscreen/program.h"
#include "mainscreen/run_list.h"
#include "platform/headless.h"
#include "store/bests.h"
#include "store/datafiles.h"
#include "store/dates.h"

namespace pacery {
namespace {

// A directory holding the data files of a full log, removed at the end.
class FullLogDirectory {
 public:
  FullLogDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pacery-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    DiskFileSystem disk(path_);
    if (!StartNewLog(disk).empty() || !ApplyChange(disk, FullLogChange()).Clean()) {
      throw std::runtime_error("cannot write the log");
    }
  }
  ~FullLogDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  static LogChange FullLogChange() {
    using namespace std::chrono;
    std::mt19937 random(2000);
    Log log;
    log.LastRun = kMaxRuns - 1;
    log.LastRace = kMaxRaces - 1;
    sys_days day = sys_days{1992y / January / 1};
    for (int i = 0; i < kMaxRuns; ++i) {
      if (random() % 5 != 0) day += days{1};
      const year_month_day ymd{day};
      log.runs.date[i] =
          MakeDateCode(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())));
      log.runs.distance[i] = static_cast<std::int16_t>(200 + random() % 1800);
      log.runs.time[i] = static_cast<std::int16_t>(log.runs.distance[i] * 5);
    }
    for (int r = 0; r < kMaxRaces; ++r) {
      log.races.run[r] = static_cast<std::int16_t>(10 * r + 9);
      log.races.description[r] = "RACE NUMBER " + std::to_string(r);
    }
    LogChange change;
    change.AddRuns(log, 0, kMaxRuns - 1);
    change.AddRaces(log, 0, kMaxRaces - 1);
    return change;
  }

  std::string path_;
};

const FullLogDirectory& FullLog() {
  static const FullLogDirectory directory;
  return directory;
}

void BM_LoadLog(benchmark::State& state) {
  DiskFileSystem disk(FullLog().Path());
  Log log;
  for (auto _ : state) {
    LoadLog(log, disk);
    benchmark::DoNotOptimize(log.bests.Best30);
  }
  if (log.LastRun != kMaxRuns - 1 || log.LastRace != kMaxRaces - 1)
    state.SkipWithError("the log did not load");
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMicrosecond);

void BM_FullBestsPass(benchmark::State& state) {
  DiskFileSystem disk(FullLog().Path());
  Log log;
  LoadLog(log, disk);
  for (auto _ : state) {
    UpdateBests(log, 'C', log.LastRun);
    benchmark::DoNotOptimize(log.bests.Best30);
  }
}
BENCHMARK(BM_FullBestsPass)->Unit(benchmark::kMicrosecond);

// Saving rewrites records with the bytes they hold, so the log stays as it was. The cost is
// mostly the syncs: the journal's, the directory's and one for each data file written.
void SaveRecords(benchmark::State& state, int first_run, bool with_races) {
  DiskFileSystem disk(FullLog().Path());
  Log log;
  LoadLog(log, disk);
  LogChange change;
  change.AddRuns(log, first_run, log.LastRun);
  if (with_races) change.AddRaces(log, 0, log.LastRace);
  for (auto _ : state) {
    if (!ApplyChange(disk, change).Clean()) state.SkipWithError("the change was not saved");
  }
}

void BM_SaveNewestRun(benchmark::State& state) { SaveRecords(state, kMaxRuns - 1, false); }
BENCHMARK(BM_SaveNewestRun)->Unit(benchmark::kMillisecond);

void BM_SaveEveryRecord(benchmark::State& state) { SaveRecords(state, 0, true); }
BENCHMARK(BM_SaveEveryRecord)->Unit(benchmark::kMillisecond);

void BM_DrawRunListPage(benchmark::State& state) {
  HeadlessDevice device;
  DiskFileSystem disk(FullLog().Path());
  Platform platform(device, disk);
  Program program(platform);
  LoadLog(program.log, disk);
  program.console().SetTextMode(kMaxScreenRows);
  DrawMainFrame(program.console());
  ShowNewest(program.ListWindow, program.log.LastRun);
  for (auto _ : state) {
    DrawRunList(program);
    benchmark::DoNotOptimize(program.console().Version());
  }
}
BENCHMARK(BM_DrawRunListPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pacery
