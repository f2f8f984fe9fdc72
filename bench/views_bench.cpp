// The weeks and the bests by distance at the old limit of 2000 runs and at a full log of
// 9,999: each screen opened on the running life, drawn and left again.
#include <benchmark/benchmark.h>

#include "reports/reports.h"
#include "running_life.h"

namespace pacery {
namespace {

using testing::Session;

int Runs(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

template <void (*screen)(Program&)>
void OpenAndLeave(benchmark::State& state) {
  Session session(RunningLifeFiles(Runs(state)));
  session.Run("");
  if (session.program.log.RunCount() != Runs(state)) state.SkipWithError("the log did not load");
  for (auto _ : state) {
    session.device.AddKeys("{Esc}");
    screen(session.program);
    benchmark::DoNotOptimize(session.program.console().Version());
  }
}

void BM_Weeks(benchmark::State& state) { OpenAndLeave<Weeks>(state); }
BENCHMARK(BM_Weeks)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

void BM_DistanceBests(benchmark::State& state) { OpenAndLeave<DistanceBests>(state); }
BENCHMARK(BM_DistanceBests)->PACERY_LOG_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pacery
