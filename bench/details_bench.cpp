// The cost of the run details on a full log of 9,999 runs (and at the old limit of 2000):
// loading the log with a details file of every run against loading it without one (and the
// two in turn, as a ratio), saving
// the newest run with the details file written whole beside it, and a search of the runs'
// words, once folded and the first time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "running_life.h"
#include "screens/run_search.h"
#include "store/changes.h"
#include "store/datafiles.h"

namespace pacery {
namespace {

int Runs(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// What an import from a watch and Strava gives each run; with `longest`, a name and a note
// at their limits.
RunDetails DetailsOfRun(int i, bool longest) {
  RunDetails d;
  d.start = StartTime{1'000'000'000 + std::int64_t{i} * 86'400, 60};
  d.millimetres = 5'000'000 + i;
  d.moving_seconds = 1'500 + i % 600;
  d.average_heart_rate = 140 + i % 20;
  d.max_heart_rate = 170 + i % 15;
  d.name = longest ? std::string(kMaxNameCharacters, 'n') : "Morning run by the river " + std::to_string(i);
  d.note = longest ? std::string(kMaxNoteCharacters, 'o')
                   : "Easy pace, legs fine. Ran the loop over the bridge and back along the water; windy.";
  d.source_file = "activities/" + std::to_string(4'000'000'000LL + i) + ".fit.gz";
  d.source_digest = std::string(kDigestBytes, static_cast<char>(i));
  d.strava_id = 4'000'000'000ULL + static_cast<std::uint64_t>(i);
  return d;
}

Log WithDetails(Log log, bool longest) {
  for (int i = 0; i <= log.LastRun; ++i) SetDetails(log, i, DetailsOfRun(i, longest));
  return log;
}

// A folder with the running life's files and, for `longest` 0 or 1, a details file.
std::shared_ptr<testing::TempDir> DetailedFiles(int runs, bool longest) {
  auto dir = std::make_shared<testing::TempDir>();
  WriteLogFiles(*dir, RunningLife(runs));
  DiskFileSystem disk(dir->Path());
  Log log;
  LoadLog(log, disk);
  log = WithDetails(std::move(log), longest);
  CommitChange(log, disk, {});
  return dir;
}

void LoadOf(benchmark::State& state, bool longest) {
  const auto dir = DetailedFiles(Runs(state), longest);
  DiskFileSystem disk(dir->Path());
  Log log;
  for (auto _ : state) {
    LoadLog(log, disk);
    benchmark::DoNotOptimize(log.runs.details[0].get());
  }
  if (log.RunCount() != Runs(state) || DetailsOf(log, log.LastRun) == nullptr)
    state.SkipWithError("no details");
}

// Against BM_LoadLog, the same runs without a details file.
void BM_LoadLogWithDetails(benchmark::State& state) { LoadOf(state, false); }
BENCHMARK(BM_LoadLogWithDetails)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);
void BM_LoadLogWithLongestDetails(benchmark::State& state) { LoadOf(state, true); }
BENCHMARK(BM_LoadLogWithLongestDetails)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

// Loading with every run's details against loading the same runs without a details file,
// the two taken in turn in one run of the program so that both meet the same machine: the
// counter `ratio` is the first's time over the second's.
void BM_LoadLogWithDetailsAgainstWithout(benchmark::State& state) {
  const auto detailed = DetailedFiles(Runs(state), false);
  const auto plain = RunningLifeFiles(Runs(state));
  DiskFileSystem with_disk(detailed->Path());
  DiskFileSystem without_disk(plain->Path());
  Log with;
  Log without;
  using Clock = std::chrono::steady_clock;
  Clock::duration with_time{};
  Clock::duration without_time{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    LoadLog(with, with_disk);
    benchmark::DoNotOptimize(with.runs.details[0].get());
    const Clock::time_point middle = Clock::now();
    LoadLog(without, without_disk);
    benchmark::DoNotOptimize(without.bests.Best30);
    without_time += Clock::now() - middle;
    with_time += middle - start;
  }
  if (DetailsOf(with, with.LastRun) == nullptr || without.RunCount() != with.RunCount())
    state.SkipWithError("the logs did not load");
  state.counters["ratio"] =
      std::chrono::duration<double>(with_time).count() / std::chrono::duration<double>(without_time).count();
}
BENCHMARK(BM_LoadLogWithDetailsAgainstWithout)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

// The newest run added and written with every run's details, and taken out again.
void BM_SaveNewestRunWithDetails(benchmark::State& state) {
  const auto dir = DetailedFiles(Runs(state), false);
  DiskFileSystem disk(dir->Path());
  Log log;
  LoadLog(log, disk);
  const Run newest{log.runs.date[log.LastRun], 300, 1500};
  for (auto _ : state) {
    CommitEdit(log, disk, AddRun(log, newest, ""));
    CommitEdit(log, disk, DeleteRun(log, log.LastRun));
  }
}
BENCHMARK(BM_SaveNewestRunWithDetails)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

// One search, from the newest run round to the oldest: a text three runs hold.
void SearchOf(benchmark::State& state, bool fresh, bool longest) {
  const Log log = WithDetails(RunningLifeLog(Runs(state)), longest);
  RunSearch warm;
  warm.SetText("RIVER 77");
  int found = -1;
  for (auto _ : state) {
    RunSearch cold;
    cold.SetText("RIVER 77");
    found = (fresh ? cold : warm).FindNext(log, found);
    benchmark::DoNotOptimize(found);
  }
  if (!longest && found < 0) state.SkipWithError("nothing found");
}
void BM_SearchRuns(benchmark::State& state) { SearchOf(state, false, false); }
BENCHMARK(BM_SearchRuns)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);
void BM_SearchRunsFirstTime(benchmark::State& state) { SearchOf(state, true, false); }
BENCHMARK(BM_SearchRunsFirstTime)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);
void BM_SearchRunsLongestTexts(benchmark::State& state) { SearchOf(state, false, true); }
BENCHMARK(BM_SearchRunsLongestTexts)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
