// The two functions beside the screens: the whole log written out as CSV, and runs read in
// from watches' files, Strava and Pacery's own CSV. Each is a command-line word with its
// arguments, prints what it did and gives the exit status.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"
#include "import/import_sources.h"
#include "platform/files.h"
#include "platform/log_folder.h"
#include "platform/log_lock.h"
#include "platform/status.h"
#include "store/datafiles.h"
#include "store/journal.h"
#include "store/units.h"

namespace pacery {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kExportWord = "export";
inline constexpr std::string_view kImportWord = "import";
inline constexpr std::string_view kDryRunOption = "--dry-run";
inline constexpr std::string_view kMovingTimeOption = "--moving-time";
inline constexpr std::string_view kRememberOption = "--remember";
inline constexpr std::string_view kForgetOption = "--forget";
inline constexpr std::string_view kSourcesOption = "--sources";
inline constexpr std::string_view kStandardOutputName = "-";
inline constexpr std::array<std::string_view, 2> kCommandWords = {kExportWord, kImportWord};
// Import's own options; either command reads --dir and --help too, before "--".
inline constexpr std::array<std::string_view, 5> kImportOptions = {
    kDryRunOption, kMovingTimeOption, kRememberOption, kForgetOption, kSourcesOption};

// The commands' forms as the usage shows them after "pacery" and the options of the program.
inline constexpr std::string_view kExportForm = "export FILE";
inline constexpr std::string_view kImportForm = "import [--dry-run] [--moving-time] [--] [PATH...]";
inline constexpr std::string_view kImportSourcesForm =
    "import --remember FOLDER... | --forget FOLDER... | --sources";
// The forms one a line, the first after "usage: " and the others lined up under it.
std::string UsageLines(const std::vector<std::string>& forms);

// What the runner is told: lines for standard output and for standard error.
struct CommandReport {
  std::string out;
  std::string err;
  int status = 0;
};

// The log in `files` as CSV to `target`, through a temporary file beside it, or to standard
// output for "-" (then `report.out` holds it). The log is read held still, so that beside
// the screens or an import it is one the log had, never half a change.
// A failure names the file as `shown`, the name the runner typed, when there is one.
CommandReport ExportLog(FileSystem& files, const std::string& target, const std::string& shown = {});

// Adds the runs found under `paths` to the log in `files` as one change, or with `dry_run`
// only says what it would do; `report.out` holds a line per run and file and the counts.
// Each run goes in with the time `time` chooses; the lines give distances in `units`.
// The paths are read through `sources` when it is given (the runner's files, from the
// current folder), else through `files`.
CommandReport ImportInto(FileSystem& files, const std::vector<std::string>& paths, bool dry_run,
                         TimeChoice time = TimeChoice::Elapsed, FileSystem* sources = nullptr,
                         Units units = Units::Miles);

// `pacery import` with no path: the runs new in the sources the log remembers and on the
// watches mounted under `places`, read through `outside`; a file judged before and unchanged
// since is passed over unread, and the files read join the record of those judged.
CommandReport ImportFromSources(FileSystem& files, FileSystem& outside,
                                const std::vector<std::string>& places, bool dry_run,
                                TimeChoice time = TimeChoice::Elapsed, Units units = Units::Miles);
// `pacery import --sources`: each source and the runs new in it. Nothing is written.
CommandReport ListImportSources(FileSystem& files, FileSystem& outside,
                                const std::vector<std::string>& places, Units units = Units::Miles);
// `--remember` (a folder joins the list; each must be one) and `--forget` of absolute folders.
CommandReport ChangeSources(FileSystem& files, FileSystem& outside, const std::vector<std::string>& folders,
                            bool remember);

inline constexpr std::string_view kNoSources =
    "no sources to import from: pacery import --remember FOLDER adds one, and a watch is found once mounted";

// True when `word` is the command word `name`, in any case like "NEW".
bool IsCommandWord(std::string_view word, std::string_view name);

// The files of the log, which an export never writes over, by any name or link.
inline constexpr std::array<std::string_view, 8> kFilesOfTheLog = {
    kRunFile, kRaceFile, kRunBackup, kRaceBackup, kJournalFile, kLockFile, kSourcesFile, kJudgedFile};

// Whether `path` (named `shown` on the command line) may be written: a failure, saying
// which, when it reaches one of them in the log folder `folder`.
Status KeepsOffTheLog(const std::string& path, const std::string& shown, const std::string& folder);

// Run `pacery export ...` and `pacery import ...` from the words after the command on the
// log in `folder`: an import that changes the log holds the log lock and makes the folder,
// the rest only read; paths are taken from the current folder; each returns the exit status.
// The import's lines give distances in `units`.
int ExportCommand(std::vector<std::string_view> args, const LogFolder& folder);
int ImportCommand(const std::vector<std::string_view>& args, const LogFolder& folder, Units units);

}  // namespace pacery
