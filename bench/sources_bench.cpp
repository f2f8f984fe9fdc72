// The cost of importing from a remembered source that holds nothing new: 3,000 watch files,
// each judged by an earlier import, are passed over by their size and time of writing
// without being read again, as `pacery import` with no path does it (the log read, the
// source walked and every file looked at, the record written back).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/log_commands.h"
#include "import/fit_builder.h"
#include "import/import_sources.h"
#include "support/session.h"

namespace pacery {
namespace {

constexpr int kSeenFiles = 3000;
constexpr std::int64_t kFitEpoch = 631065600;
constexpr std::int64_t kFirstStart = 1262332800;  // 2010-01-01 08:00 UTC

// A run a day, one file each, as a watch keeps them.
std::string DayFit(int day) {
  FitBuilder fit;
  const auto start = static_cast<std::uint64_t>(kFirstStart - kFitEpoch + day * 86400LL);
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{start, 4}, {1, 1}, {2400000, 4}, {2400000, 4}, {800000u + day % 100 * 1000u, 4}});
  return fit.File();
}

struct SeenSource {
  SeenSource() {
    std::filesystem::create_directories(folder());
    for (int day = 0; day < kSeenFiles; ++day) {
      std::ofstream(folder() + "/" + std::to_string(100000 + day) + ".fit", std::ios::binary) << DayFit(day);
    }
    std::string error;
    WriteSources(files, {folder()}, error);
    ImportFromSources(files, outside, {}, false);
  }
  std::string folder() const { return sources.Path() + "/watch"; }
  testing::TempDir log;
  testing::TempDir sources;
  DiskFileSystem files{log.Path()};
  DiskFileSystem outside{"/", DiskFileSystem::Links::Followed};
};

void BM_ImportOfASeenSource(benchmark::State& state) {
  static SeenSource source;
  const std::string expected =
      "added 0, skipped 0, unreadable 0, " + std::to_string(kSeenFiles) + " files seen before\n";
  for (auto _ : state) {
    const CommandReport report = ImportFromSources(source.files, source.outside, {}, false);
    if (report.out != expected)
      state.SkipWithError(("not passed over: " + report.out.substr(0, 200)).c_str());
  }
}
BENCHMARK(BM_ImportOfASeenSource)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
