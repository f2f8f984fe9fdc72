// The cost of reading activity files: Pacery's CSV of as many runs as a file may give, a GPX
// track of a day of one-second points, in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "import/activity.h"

namespace pacery {
namespace {

// The file holds exactly kMostRunsInFile rows under the header, so it sits at the limit, not past
// it. Miles cycle from 0.25 to 1999.25 and km stays empty.
std::string LargestCsv() {
  std::string csv = "date,miles,km,time,pace,race\n";
  for (std::size_t i = 0; i < kMostRunsInFile; ++i)
    csv += "2024-01-01," + std::to_string(i % 2000) + ".25,,1:00:00,8:00,\n";
  return csv;
}

std::string DayLongGpx() {
  std::string gpx = "<gpx version=\"1.1\"><trk><type>running</type><trkseg>\n";
  for (int s = 0; s < 86'400; ++s) {
    // std::to_string prints six decimals, so the 1e-5 degree step between points survives: second
    // 86'399 lies at latitude 51.863990.
    gpx += "<trkpt lat=\"" + std::to_string(51.0 + s * 1e-5) +
           "\" lon=\"0.5\"><ele>12.5</ele><time>2024-03-09T" + std::to_string(10 + s / 36000) +
           std::to_string(s / 3600 % 10) + ":" + std::to_string(s / 600 % 6) + std::to_string(s / 60 % 10) +
           ":" + std::to_string(s / 10 % 6) + std::to_string(s % 10) + "Z</time></trkpt>\n";
  }
  return gpx + "</trkseg></trk></gpx>\n";
}

void Read(benchmark::State& state, std::string_view name, const std::string& bytes, std::size_t activities) {
  for (auto _ : state) {
    // The callback gives one fixed date whatever number it is handed, so no date conversion of its
    // own is timed.
    const FileResult result = ReadActivityBytes(name, bytes, [](std::int64_t) {
      return CalendarDate{2024, 1, 1};
    });
    // ok() must come first, as value() is read only after success.
    if (!result.ok() || result.value().size() != activities) state.SkipWithError("not read as made");
    benchmark::DoNotOptimize(result);
  }
  // The total over all iterations, which the library divides by time.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LargestCsv(benchmark::State& state) {
  // Static, because the library may call this function repeatedly while settling the iteration
  // count.
  static const std::string csv = LargestCsv();
  Read(state, "log.csv", csv, kMostRunsInFile);
}
BENCHMARK(BM_LargestCsv)->Unit(benchmark::kMicrosecond);

void BM_DayLongGpxTrack(benchmark::State& state) {
  static const std::string gpx = DayLongGpx();
  // The whole track must come back as one activity.
  Read(state, "day.gpx", gpx, 1);
}
BENCHMARK(BM_DayLongGpxTrack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
