// The cost of an import's reading: a watch's FIT file of two hours of one-second records, and a
// folder of a few hundred GPX activities of one-second points read by `pacery import --dry-run`
// beside expat's own xmlwf reading the same files (the floor any XML reader stands on).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/log_commands.h"
#include "gpx_track.h"
#include "import/activity.h"
#include "import/fit_builder.h"
#include "support/session.h"

extern char** environ;

namespace pacery {
namespace {

constexpr std::uint64_t kFitEpoch = 631065600;
constexpr std::uint64_t kStart = 1709968500 - kFitEpoch;  // 2024-03-09 07:15:00 UTC
constexpr int kFitSeconds = 2 * 3600;
constexpr int kGpxFiles = 300;

// Records of timestamp, position, distance and heart rate each second, one lap, one session.
std::string TwoHourFit() {
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}).Data(0, {{4, 1}, {kStart, 4}});
  fit.Define(1, 20, {{253, 4, 0x86}, {0, 4, 0x85}, {1, 4, 0x85}, {5, 4, 0x86}, {3, 1, 0x02}});
  for (int s = 0; s < kFitSeconds; ++s) {
    fit.Data(1, {{kStart + s, 4}, {600000000u + s * 10, 4}, {50000u + s * 7, 4}, {s * 280u, 4}, {140, 1}});
  }
  fit.Define(2, 19, {{253, 4, 0x86}, {2, 4, 0x86}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(2, {{kStart + kFitSeconds, 4},
                {kStart, 4},
                {kFitSeconds * 1000u, 4},
                {kFitSeconds * 1000u, 4},
                {kFitSeconds * 280u, 4}});
  fit.Define(3, 18, {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(3, {{kStart + kFitSeconds, 4},
                {kStart, 4},
                {1, 1},
                {kFitSeconds * 1000u, 4},
                {kFitSeconds * 1000u, 4},
                {kFitSeconds * 280u, 4}});
  return fit.File();
}

void BM_TwoHourFit(benchmark::State& state) {
  static const std::string fit = TwoHourFit();
  for (auto _ : state) {
    const FileResult result = ReadActivityBytes("run.fit", fit, [](std::int64_t) {
      return CalendarDate{2024, 3, 9};
    });
    if (!result.ok() || result.value().size() != 1) state.SkipWithError("not read as made");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fit.size()));
}
BENCHMARK(BM_TwoHourFit)->Unit(benchmark::kMicrosecond);

struct GpxFolder {
  testing::TempDir dir;
  std::vector<std::string> files;
  GpxFolder() {
    for (int i = 0; i < kGpxFiles; ++i) {
      const std::string name = "gpx/" + std::to_string(1000 + i) + ".gpx";
      if (i == 0) std::system(("mkdir -p " + dir.Path() + "/gpx").c_str());
      dir.Write(name, HalfHourGpx(i));
      files.push_back(dir.Path() + "/" + name);
    }
  }
};

const GpxFolder& Folder() {
  static const GpxFolder folder;
  return folder;
}

void BM_GpxFolderDryRun(benchmark::State& state) {
  const GpxFolder& folder = Folder();
  testing::TempDir log;
  DiskFileSystem files(log.Path());
  for (auto _ : state) {
    const CommandReport report = ImportInto(files, {folder.dir.Path() + "/gpx"}, true);
    if (report.status != 0) state.SkipWithError(report.err.c_str());
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_GpxFolderDryRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// xmlwf checks each file is well-formed and prints nothing for one that is.
void BM_GpxFolderXmlwf(benchmark::State& state) {
  const GpxFolder& folder = Folder();
  std::vector<char*> argv{const_cast<char*>("xmlwf")};
  for (const std::string& file : folder.files) argv.push_back(const_cast<char*>(file.c_str()));
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xmlwf", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("no xmlwf (the expat package)");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("xmlwf failed");
  }
}
BENCHMARK(BM_GpxFolderXmlwf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pacery
