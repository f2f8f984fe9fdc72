// The store's costs at the old limit of 2000 runs and at a full log of 9,999: the log read
// at start-up, its bests recomputed by a full pass, and changes saved through the journal
// (the newest run, and every record of both files).
#include <benchmark/benchmark.h>

#include "running_life.h"
#include "store/bests.h"
#include "store/datafiles.h"

namespace pacery {
namespace {

int Runs(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_LoadLog(benchmark::State& state) {
  DiskFileSystem disk(RunningLifeFiles(Runs(state))->Path());
  Log log;
  for (auto _ : state) {
    LoadLog(log, disk);
    benchmark::DoNotOptimize(log.bests.Best30);
  }
  if (log.RunCount() != Runs(state) || log.RaceCount() != Runs(state) / 10)
    state.SkipWithError("the log did not load");
}
BENCHMARK(BM_LoadLog)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

void BM_FullBestsPass(benchmark::State& state) {
  Log log = RunningLifeLog(Runs(state));
  for (auto _ : state) {
    UpdateBests(log, Mode::Change, log.LastRun);
    benchmark::DoNotOptimize(log.bests.Best30);
  }
}
BENCHMARK(BM_FullBestsPass)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

// Saving rewrites records with the bytes they hold, so the log stays as it was. The cost is
// mostly the syncs: the journal's, the directory's and one for each data file written.
void SaveRecords(benchmark::State& state, bool every_record) {
  DiskFileSystem disk(RunningLifeFiles(Runs(state))->Path());
  Log log;
  LoadLog(log, disk);
  LogChange change;
  change.AddRuns(log, every_record ? 0 : log.LastRun, log.LastRun);
  if (every_record) change.AddRaces(log, 0, log.LastRace);
  for (auto _ : state) {
    if (!ApplyChange(disk, change).Clean()) state.SkipWithError("the change was not saved");
  }
}

void BM_SaveNewestRun(benchmark::State& state) { SaveRecords(state, false); }
BENCHMARK(BM_SaveNewestRun)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

void BM_SaveEveryRecord(benchmark::State& state) { SaveRecords(state, true); }
BENCHMARK(BM_SaveEveryRecord)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
