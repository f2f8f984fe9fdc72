// The monthly chart of M drawn in character cells, from the shapes on the surface, for a
// running life at the old limit of 2000 runs and at a full log of 9,999 over 27 years (its
// latest ten years); the one against the other in one run, as the ratio of their times; and
// all 329 months of the full log in one chart.
#include <benchmark/benchmark.h>

#include <chrono>

#include "display/graphics.h"
#include "display/terminal/symbol_cells.h"
#include "platform/files.h"
#include "reports/monthly_chart.h"
#include "running_life.h"

namespace pacery {
namespace {

// The latest months as M shows them, or all of them at once.
Graphics ChartSurface(int runs, bool whole = false) {
  DiskFileSystem files("/nonexistent-pacery-bench");  // the built-in glyphs
  const Log log = RunningLifeLog(runs);
  Graphics graphics;
  graphics.SetTextRows(43);
  DrawMonthlyChart(log, files, graphics, Units::Miles, whole ? LogMonths(log) : LatestMonths(log));
  return graphics;
}

void BM_ChartCells(benchmark::State& state) {
  const Graphics graphics = ChartSurface(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SymbolCells(graphics, true).data());
}
BENCHMARK(BM_ChartCells)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

// The 329 months of the full log in one chart, as no screen shows them: the cost of the
// cells for many months.
void BM_ChartCellsWholeFullLog(benchmark::State& state) {
  const Graphics graphics = ChartSurface(kMaxRuns, true);
  for (auto _ : state) benchmark::DoNotOptimize(SymbolCells(graphics, true).data());
}
BENCHMARK(BM_ChartCellsWholeFullLog)->Unit(benchmark::kMillisecond);

double SecondsOfCells(const Graphics& graphics) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(SymbolCells(graphics, true).data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration draws both, in turn, so that the machine's load weighs on both alike.
void BM_ChartCellsFullAgainstOldLimit(benchmark::State& state) {
  const Graphics full = ChartSurface(kMaxRuns);
  const Graphics old_limit = ChartSurface(kOldLimitRuns);
  double full_seconds = 0;
  double old_limit_seconds = 0;
  for (auto _ : state) {
    full_seconds += SecondsOfCells(full);
    old_limit_seconds += SecondsOfCells(old_limit);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["full_ms"] = 1000.0 * full_seconds / iterations;
  state.counters["old_limit_ms"] = 1000.0 * old_limit_seconds / iterations;
  state.counters["ratio"] = full_seconds / old_limit_seconds;
}
BENCHMARK(BM_ChartCellsFullAgainstOldLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
