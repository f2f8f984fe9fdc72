// How near an import's reading comes to the floor under it, each figure a ratio of two times
// taken in the same run (the machine may be shared, so only a ratio means anything):
//   FitFolderOverRead   `pacery import --dry-run` of a folder of FIT files over reading the
//                       same bytes from the page cache, as cat would;
//   GpxFolderOverExpat  the dry run of a folder of GPX files over expat's bare parse of them,
//                       as xmlwf makes it (the file's bytes into a parser without handlers);
//   ZipOverUnzip        the dry run of a zip of FIT files, every member read, over unpacking
//                       every member, as `unzip -p` does.
// The counter `ratio` is the quickest dry run over the quickest yardstick of the run.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/log_commands.h"
#include "gpx_track.h"
#include "import/fit_builder.h"
#include "import/zip_builder.h"
#include "support/session.h"

namespace pacery {
namespace {

constexpr std::uint64_t kFitEpoch = 631065600;
constexpr std::uint64_t kFirstStart = 1709968500 - kFitEpoch;  // 2024-03-09 07:15:00 UTC
constexpr int kFitFiles = 200;
constexpr int kFitSeconds = 3600;
constexpr int kGpxFiles = 100;
constexpr int kZipMembers = 40;
constexpr std::size_t kReadSize = 128 * 1024;  // cat's buffer

// An hour's run as a watch records it: each second the time, position, distance, altitude,
// speed, heart rate, cadence and temperature, then a lap and a session.
std::string HourFit(int day) {
  const std::uint64_t start = kFirstStart + static_cast<std::uint64_t>(day) * 86400;
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}).Data(0, {{4, 1}, {start, 4}});
  fit.Define(1, 20,
             {{253, 4, 0x86},
              {0, 4, 0x85},
              {1, 4, 0x85},
              {5, 4, 0x86},
              {78, 4, 0x86},
              {73, 4, 0x86},
              {3, 1, 0x02},
              {4, 1, 0x02},
              {13, 1, 0x01},
              {53, 1, 0x02}});
  for (int s = 0; s < kFitSeconds; ++s) {
    fit.Data(1, {{start + s, 4},
                 {600000000u + s * 10, 4},
                 {50000u + s * 7, 4},
                 {s * 280u, 4},
                 {2500u + s % 40, 4},
                 {2800u + s % 90, 4},
                 {140u + s % 20, 1},
                 {85, 1},
                 {18, 1},
                 {s % 128u, 1}});
  }
  const std::uint64_t milliseconds = kFitSeconds * 1000u;
  const std::uint64_t centimetres = kFitSeconds * 280u;
  fit.Define(2, 19, {{253, 4, 0x86}, {2, 4, 0x86}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(2,
            {{start + kFitSeconds, 4}, {start, 4}, {milliseconds, 4}, {milliseconds, 4}, {centimetres, 4}});
  fit.Define(3, 18, {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(3, {{start + kFitSeconds, 4},
                {start, 4},
                {1, 1},
                {milliseconds, 4},
                {milliseconds, 4},
                {centimetres, 4}});
  return fit.File();
}

// A folder of files, and a log of its own for the dry runs.
struct Folder {
  testing::TempDir dir;
  testing::TempDir log;
  std::vector<std::string> paths;
  template <typename Make>
  Folder(std::string_view ending, int count, Make make) {
    std::filesystem::create_directories(dir.Path() + "/files");
    for (int i = 0; i < count; ++i) {
      const std::string name = "files/" + std::to_string(1000 + i) + std::string(ending);
      dir.Write(name, make(i));
      paths.push_back(dir.Path() + "/" + name);
    }
  }
  std::string Path() const { return dir.Path() + "/files"; }
};

double SecondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the dry run and the yardstick in turn each iteration; the dry run's time is the
// iteration's, and the counters give the ratio of the quickest of each.
void Ratio(benchmark::State& state, const auto& dry_run, const auto& yardstick) {
  double quickest_run = INFINITY;
  double quickest_yardstick = INFINITY;
  for (auto _ : state) {
    quickest_yardstick = std::min(quickest_yardstick, SecondsOf(yardstick));
    const double run = SecondsOf(dry_run);
    quickest_run = std::min(quickest_run, run);
    state.SetIterationTime(run);
  }
  state.counters["ratio"] = quickest_run / quickest_yardstick;
  state.counters["yardstick_ms"] = quickest_yardstick * 1e3;
  state.counters["dry_run_ms"] = quickest_run * 1e3;
}

void DryRun(benchmark::State& state, const testing::TempDir& log, const std::string& path) {
  DiskFileSystem files(log.Path());
  const CommandReport report = ImportInto(files, {path}, true);
  if (report.status != 0 || report.out.find("added") == std::string::npos)
    state.SkipWithError(("not read as made: " + report.out.substr(0, 300) + report.err).c_str());
  benchmark::DoNotOptimize(report);
}

// The bytes of a file through read(2), into a buffer each piece overwrites.
std::size_t ReadLikeCat(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t total = 0;
  for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer.data(), buffer.size())) > 0;) total += got;
  if (fd >= 0) ::close(fd);
  return total;
}

void BM_FitFolderOverRead(benchmark::State& state) {
  static const Folder folder(".fit", kFitFiles, HourFit);
  std::vector<char> buffer(kReadSize);
  Ratio(
      state, [&] { DryRun(state, folder.log, folder.Path()); },
      [&] {
        std::size_t total = 0;
        for (const std::string& path : folder.paths) total += ReadLikeCat(path, buffer);
        benchmark::DoNotOptimize(total);
      });
}
BENCHMARK(BM_FitFolderOverRead)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// xmlwf's way with a file: its bytes in pieces into a parser that reports nothing but errors.
bool ParseLikeXmlwf(const std::string& path) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool parsed = fd >= 0;
  while (parsed) {
    void* buffer = XML_GetBuffer(parser, static_cast<int>(kReadSize));
    const ssize_t got = ::read(fd, buffer, kReadSize);
    parsed = got >= 0 && XML_ParseBuffer(parser, static_cast<int>(got), got == 0) == XML_STATUS_OK;
    if (got == 0) break;
  }
  if (fd >= 0) ::close(fd);
  XML_ParserFree(parser);
  return parsed;
}

void BM_GpxFolderOverExpat(benchmark::State& state) {
  static const Folder folder(".gpx", kGpxFiles, HalfHourGpx);
  Ratio(
      state, [&] { DryRun(state, folder.log, folder.Path()); },
      [&] {
        for (const std::string& path : folder.paths) {
          if (!ParseLikeXmlwf(path)) state.SkipWithError("not well-formed");
        }
      });
}
BENCHMARK(BM_GpxFolderOverExpat)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// A watch's folder of FIT files sent as a zip, deflated: no list, so every member is read.
struct ActivitiesZip {
  testing::TempDir dir;
  testing::TempDir log;
  std::string path = dir.Path() + "/activities.zip";
  ActivitiesZip() {
    ZipMembers members;
    for (int i = 0; i < kZipMembers; ++i)
      members.emplace_back("activities/" + std::to_string(1000 + i) + ".fit", HourFit(i));
    WriteZip(path, members);
  }
};

// What `unzip -p` does: every member unpacked, its bytes thrown away.
std::uint64_t UnpackEveryMember(const std::string& path, std::vector<char>& buffer) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  std::uint64_t total = 0;
  for (zip_int64_t i = 0, count = zip == nullptr ? 0 : zip_get_num_entries(zip, 0); i < count; ++i) {
    zip_file_t* member = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    for (zip_int64_t got; member != nullptr && (got = zip_fread(member, buffer.data(), buffer.size())) > 0;)
      total += static_cast<std::uint64_t>(got);
    if (member != nullptr) zip_fclose(member);
  }
  if (zip != nullptr) zip_discard(zip);
  return total;
}

void BM_ZipOverUnzip(benchmark::State& state) {
  static const ActivitiesZip zip;
  std::vector<char> buffer(kReadSize);
  Ratio(
      state, [&] { DryRun(state, zip.log, zip.path); },
      [&] { benchmark::DoNotOptimize(UnpackEveryMember(zip.path, buffer)); });
}
BENCHMARK(BM_ZipOverUnzip)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

}  // namespace
}  // namespace pacery
