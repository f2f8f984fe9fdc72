// The pacery command: a few informative options and the chart export, otherwise the
// program on the terminal, with the data files of the current directory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mainscreen/program.h"
#include "app/command_line.h"
#include "app/log_commands.h"
#include "app/startup.h"
#include "platform/files.h"
#include "platform/log_lock.h"
#include "platform/terminal/terminal.h"
#include "platform/window/window.h"
#include "reports/monthly_chart.h"

namespace {

constexpr std::string_view kSynopsis =
    "usage: pacery [--window [--scale N] [--aspect]] [NEW]\n"
    "       pacery export FILE\n"
    "       pacery import [--dry-run] PATH...\n"
    "       pacery --chart-png FILE\n"
    "       pacery --help | --version\n";
constexpr std::string_view kDescription =
    "\n"
    "A keyboard-driven running log. Pacery keeps its log in PACERY.RUN and RACES.RUN in the\n"
    "current directory. The word NEW backs them up to PACERY.BAK and RACES.BAK and starts\n"
    "an empty log.\n"
    "\n"
    "export writes the whole log as CSV (date, miles, km, time, pace, race), oldest run\n"
    "first, to FILE, or to standard output when FILE is -:\n"
    "    pacery export runs.csv\n"
    "import adds the runs of watch and Strava files to the log: FIT, TCX and GPX files (also\n"
    "gzipped), a Strava bulk export folder and Pacery's own CSV; a folder is read with all\n"
    "it holds. Runs the log already has are skipped. --dry-run only says what it would do:\n"
    "    pacery import ~/watch/2026 export_12345678 runs.csv\n"
    "\n"
    "--chart-png writes the monthly mileage chart of the log, as the M key shows it, to a\n"
    "640 x 350 PNG picture. --window shows Pacery in a window of its own, as the EGA showed\n"
    "it, scaled by N (2 unless --scale says otherwise); --aspect stretches its rows to the\n"
    "4:3 monitor's shape.\n";

std::string CommandTail(const std::vector<std::string_view>& words) {
  std::string tail;
  for (const std::string_view word : words) {
    if (!tail.empty()) tail += ' ';
    tail += word;
  }
  return tail;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "pacery: %s\n", message.c_str());
  return 1;
}

constexpr int kUsageError = 2;

// A mistyped option starts nothing and touches no file: the usage and what was wrong.
int RefuseWords(const std::string& what) {
  std::fputs(std::string(kSynopsis).c_str(), stderr);
  std::fprintf(stderr, "pacery: %s\n", what.c_str());
  return kUsageError;
}

int RefuseOption(std::string_view option) { return RefuseWords("unknown option " + std::string(option)); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
  const std::string_view first = argc > 1 ? argv[1] : "";
  // The two log functions take words of their own ("-" for standard output, --dry-run).
  if (!words.empty() && (pacery::IsCommandWord(first, pacery::kExportWord) ||
                         pacery::IsCommandWord(first, pacery::kImportWord))) {
    return pacery::RunLogCommand(words);
  }
  if (const auto unknown = pacery::UnknownOption(words)) return RefuseOption(*unknown);
  if (first == "--help" || first == "-h") {
    std::fputs((std::string(kSynopsis) + std::string(kDescription)).c_str(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("pacery %s\n", std::string(pacery::kVersion).c_str());
    return 0;
  }
  if (first == "--chart-png") {
    if (argc != 3) return Fail("--chart-png needs the name of the picture file to write");
    pacery::DiskFileSystem files(".");
    const std::string error = pacery::ExportMonthlyChart(files, argv[2]);
    return error.empty() ? 0 : Fail(error);
  }
  const pacery::FrontendRequest frontend = pacery::ReadFrontendRequest(words);
  if (!frontend.error.empty()) return RefuseWords(frontend.error);
  std::string error;
  // A terminal that cannot show Pacery is refused before any file is touched.
  if (!frontend.window && !pacery::TerminalTypeCanShowPacery(error)) return Fail(error);
  // From loading to quitting no other Pacery may change the log; a second one stops here.
  pacery::LogLock lock;
  if (!lock.Acquire(".", pacery::LockKind::Exclusive, error)) return Fail(error);
  const auto device = frontend.window ? pacery::OpenWindow(frontend.options, error) : pacery::OpenTerminal(error);
  if (!device) {
    std::fprintf(stderr, "pacery: %s\n", error.c_str());
    return 1;
  }
  pacery::DiskFileSystem files(".");
  pacery::Platform platform(*device, files, CommandTail(frontend.words));
  pacery::Program program(platform);
  program.week_start = pacery::WeekStartNamed(std::getenv(pacery::kWeekStartVariable));
  return pacery::RunPacery(program);
}
