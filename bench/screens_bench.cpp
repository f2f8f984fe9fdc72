// The screens' costs at the old limit of 2000 runs and at a full log of 9,999: start-up to
// the main screen (the title screen's waits take no time on the headless clock, so this is
// the work start-up adds to them), one page of the run list, and the training statistics
// opened and left again.
#include <benchmark/benchmark.h>

#include "reports/reports.h"
#include "running_life.h"
#include "screens/main_frame.h"
#include "screens/run_list.h"

namespace pacery {
namespace {

using testing::Session;

int Runs(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_StartUpToTheMainScreen(benchmark::State& state) {
  Session session(RunningLifeFiles(Runs(state)));
  for (auto _ : state) {
    session.Run("");
    benchmark::DoNotOptimize(session.program.log.LastRun);
  }
  if (session.program.log.RunCount() != Runs(state)) state.SkipWithError("the log did not load");
}
BENCHMARK(BM_StartUpToTheMainScreen)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

void BM_DrawRunListPage(benchmark::State& state) {
  Session session(RunningLifeFiles(Runs(state)));
  session.Run("");
  for (auto _ : state) {
    DrawRunList(session.program);
    benchmark::DoNotOptimize(session.program.console().Version());
  }
}
BENCHMARK(BM_DrawRunListPage)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

void BM_TrainingStatistics(benchmark::State& state) {
  Session session(RunningLifeFiles(Runs(state)));
  session.Run("");
  for (auto _ : state) {
    session.device.AddKeys("{Esc}");
    TrainingStatistics(session.program);
    benchmark::DoNotOptimize(session.program.console().Version());
  }
}
BENCHMARK(BM_TrainingStatistics)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pacery
