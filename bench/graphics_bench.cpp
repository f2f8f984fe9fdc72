// The cost of the graphics screens: the monthly chart of a busy log (a flood fill per bar),
// of a running life at the old limit of 2000 runs and at a full log of 9,999 over 27 years,
// and of a full log over the widest span of months; and a fill of the whole surface.
#include <benchmark/benchmark.h>

#include "display/graphics.h"
#include "platform/files.h"
#include "reports/monthly_chart.h"
#include "running_life.h"
#include "store/dates.h"

namespace pacery {
namespace {

// `runs` runs spread evenly over `months` months from January 1994.
Log SpreadLog(int runs, int months) {
  Log log;
  for (int i = 0; i < runs; ++i) {
    const int month = i * months / runs;
    log.runs.date[i] = MakeDateCode(1994 + month / 12, month % 12 + 1, 1 + i % 28);
    log.runs.distance[i] = static_cast<std::int16_t>(300 + i % 900);
    log.runs.time[i] = 2400;
  }
  log.LastRun = runs - 1;
  return log;
}

void ChartOf(benchmark::State& state, const Log& log) {
  DiskFileSystem files("/nonexistent-pacery-bench");  // the built-in glyphs
  Graphics graphics;
  for (auto _ : state) {
    graphics.Clear();
    graphics.SetTextRows(43);
    DrawMonthlyChart(log, files, graphics);
    benchmark::DoNotOptimize(graphics.Pixels().data());
  }
}

void BM_MonthlyChartSixYears(benchmark::State& state) { ChartOf(state, SpreadLog(1500, 72)); }
BENCHMARK(BM_MonthlyChartSixYears)->Unit(benchmark::kMillisecond);

void BM_MonthlyChartRunningLife(benchmark::State& state) {
  ChartOf(state, RunningLifeLog(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MonthlyChartRunningLife)->PACERY_LOG_SIZES->Unit(benchmark::kMillisecond);

void BM_MonthlyChartFullLogOverACentury(benchmark::State& state) {
  ChartOf(state, SpreadLog(kMaxRuns, 1248));
}
BENCHMARK(BM_MonthlyChartFullLogOverACentury)->Unit(benchmark::kMillisecond);

// Every pixel but the border colour's is painted, alternately in two colours.
void BM_FloodFillWholeSurface(benchmark::State& state) {
  Graphics graphics;
  int colour = 1;
  for (auto _ : state) {
    graphics.FloodFill(320, 175, PaletteColour{colour}, PaletteColour{5});
    colour = 3 - colour;
    benchmark::DoNotOptimize(graphics.Pixels().data());
  }
}
BENCHMARK(BM_FloodFillWholeSurface)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
