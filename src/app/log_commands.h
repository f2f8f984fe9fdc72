// The two functions beside the screens: the whole log written out as CSV, and runs read in
// from watches' files, Strava and Pacery's own CSV. Each is a command-line word with its
// arguments, prints what it did and gives the exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"
#include "platform/files.h"
#include "store/units.h"

namespace pacery {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kExportWord = "export";
inline constexpr std::string_view kImportWord = "import";
inline constexpr std::string_view kDryRunOption = "--dry-run";
inline constexpr std::string_view kMovingTimeOption = "--moving-time";
inline constexpr std::string_view kStandardOutputName = "-";

// What the runner is told: lines for standard output and for standard error.
struct CommandReport {
  std::string out;
  std::string err;
  int status = 0;
};

// The log in `files` as CSV to `target`, through a temporary file beside it, or to standard
// output for "-" (then `report.out` holds it). The log is read held still, so that beside
// the screens or an import it is one the log had, never half a change.
CommandReport ExportLog(FileSystem& files, const std::string& target);

// Adds the runs found under `paths` to the log in `files` as one change, or with `dry_run`
// only says what it would do; `report.out` holds a line per run and file and the counts.
// Each run goes in with the time `time` chooses; the lines give distances in `units`.
CommandReport ImportInto(FileSystem& files, const std::vector<std::string>& paths, bool dry_run,
                         TimeChoice time = TimeChoice::Elapsed, Units units = Units::Miles);

// True when `word` is the command word `name`, in any case like "NEW".
bool IsCommandWord(std::string_view word, std::string_view name);

// Run `pacery export ...` and `pacery import ...` from the words after the command on the
// log in `folder`: an import that changes the log holds the log lock, the rest only read;
// each returns the exit status.
int ExportCommand(std::vector<std::string_view> args, const std::string& folder);
int ImportCommand(const std::vector<std::string_view>& args, const std::string& folder, Units units);

}  // namespace pacery
