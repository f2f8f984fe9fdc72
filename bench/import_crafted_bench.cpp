// What crafted zips cost an import's dry run: one member of 14 million CSV rows (a zip of
// 1.4 MB), two such members, and 20 members of 600 MB of blank lines each. Each iteration
// imports in a child process and reports its peak memory (the child's maximum resident size)
// beside the time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app/log_commands.h"
#include "import/zip_builder.h"
#include "support/session.h"

namespace pacery {
namespace {

constexpr std::uint64_t kRows = 14'000'000;
constexpr std::string_view kRow = "2024-03-01,5.00,8.05,0:40:00,8:00,\n";
constexpr std::uint64_t kBlankMegabytes = 600;
constexpr int kBlankMembers = 20;

std::vector<RepeatedMember> RowMembers(int count) {
  std::vector<RepeatedMember> members;
  for (int i = 0; i < count; ++i) {
    members.push_back(
        {"rows" + std::to_string(i) + ".csv", std::string(kRow), kRows, "date,miles,km,time,pace,race\n"});
  }
  return members;
}

// Blank lines, the costliest blanks to read: inside a GPX root element, or in a CSV after its
// header, each member 600 MB of them.
std::vector<RepeatedMember> BlankMembers(std::string_view ending, std::string_view head) {
  std::string lines;
  for (int i = 0; i < (1 << 19); ++i) lines += " \n";
  std::vector<RepeatedMember> members;
  for (int i = 0; i < kBlankMembers; ++i) {
    members.push_back(
        {"blank" + std::to_string(i) + std::string(ending), lines, kBlankMegabytes, std::string(head)});
  }
  return members;
}

// The peak resident memory in bytes of a child process that imports `zip` as a dry run.
long ImportPeak(const std::string& folder, const std::string& zip) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    DiskFileSystem files(folder);
    const CommandReport report = ImportInto(files, {zip}, true);
    ::_exit(report.out.empty() ? 1 : 0);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss * 1024L;
}

void RunCrafted(benchmark::State& state, const std::vector<RepeatedMember>& members) {
  const testing::TempDir dir;
  const std::string zip = dir.Path() + "/crafted.zip";
  if (!WriteRepeatedZip(zip, members)) {
    state.SkipWithError("cannot write the zip");
    return;
  }
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, ImportPeak(dir.Path(), zip));
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_CraftedZipOfFourteenMillionRows(benchmark::State& state) { RunCrafted(state, RowMembers(1)); }
void BM_CraftedZipOfTwoSuchMembers(benchmark::State& state) { RunCrafted(state, RowMembers(2)); }
void BM_CraftedZipOfTwentyBlankGpxMembers(benchmark::State& state) {
  RunCrafted(state, BlankMembers(".gpx", "<gpx>"));
}
void BM_CraftedZipOfTwentyBlankCsvMembers(benchmark::State& state) {
  RunCrafted(state, BlankMembers(".csv", "date,miles,km,time,pace,race\n"));
}

BENCHMARK(BM_CraftedZipOfFourteenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CraftedZipOfTwoSuchMembers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CraftedZipOfTwentyBlankGpxMembers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CraftedZipOfTwentyBlankCsvMembers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace pacery
