#include "app/log_commands.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "import/import_runs.h"
#include "platform/log_folder.h"
#include "platform/log_lock.h"
#include "platform/standard_streams.h"
#include "store/csv_export.h"
#include "store/datafiles.h"
#include "store/format.h"
#include "store/journal.h"

namespace pacery {

namespace {

std::string Synopsis() {
  return "usage: pacery export FILE\n"
         "       pacery import [--dry-run] [--moving-time] PATH...\n";
}

CommandReport Failure(std::string message, int status = kExitFailure) {
  return {{}, "pacery: " + message + "\n", status};
}

CommandReport UsageError(const std::string& message) {
  CommandReport report = Failure(message, kExitUsage);
  report.err = Synopsis() + report.err;
  return report;
}

std::string LoadHeld(FileSystem& files, Log& log, bool make_files) {
  const LoadResult result = make_files ? LoadLog(log, files) : ReadLogAsItStands(log, files);
  // A change that could only reach the journal is read over the files: the log is whole.
  return result.journal_only ? result.NoticeText() : result.Message();
}

// The log as the screens would load it, held still while it is read. Reading only, nothing
// is written: a folder without a run file is an empty log, a journal left by a crash is read
// over the files; an import makes the files and settles the journal as start-up does. A reader that found no
// lock file reads again, held, should a change have begun meanwhile.
std::string ReadLog(FileSystem& files, Log& log, bool make_files) {
  while (true) {
    std::string error;
    const std::unique_ptr<LogHold> hold = files.HoldLog(LockKind::Shared, error);
    if (!hold && !error.empty()) return error;
    error = LoadHeld(files, log, make_files);
    if (!hold || !hold->Disturbed()) return error;
  }
}

// What the command says, and its status: a failure when standard output cannot take it.
int Finish(const CommandReport& report) {
  std::string error;
  const bool printed = report.out.empty() || WriteStandardOutput(report.out, error);
  if (!report.err.empty()) WriteStandardError(report.err);
  if (printed) return report.status;
  WriteStandardError("pacery: " + error + "\n");
  return kExitFailure;
}

struct ImportRequest {
  std::vector<std::string> paths;
  bool dry_run = false;
  TimeChoice time = TimeChoice::Elapsed;
};

// The words after "import": --dry-run and --moving-time anywhere before "--", then paths.
std::optional<CommandReport> ReadImportWords(const std::vector<std::string_view>& args,
                                             ImportRequest& request) {
  bool options = true;
  for (const std::string_view word : args) {
    if (options && word == "--") {
      options = false;
    } else if (options && word == kDryRunOption) {
      request.dry_run = true;
    } else if (options && word == kMovingTimeOption) {
      request.time = TimeChoice::Moving;
    } else if (options && word.starts_with('-')) {
      return UsageError("unknown option " + std::string(word));
    } else {
      request.paths.emplace_back(word);
    }
  }
  if (request.paths.empty()) return UsageError("import needs at least one file or folder to read");
  return std::nullopt;
}

// "read 7 of 40 files" on a terminal, over itself, for more files than a moment's reading.
class Progress {
 public:
  Progress() : terminal_(StandardErrorIsTerminal()) {}
  void Read(std::size_t done, std::size_t total) const {
    if (!terminal_ || total <= kQuietFiles) return;
    WriteStandardError("\rread " + std::to_string(done) + " of " + std::to_string(total) + " files");
    if (done == total) WriteStandardError("\n");
  }

 private:
  static constexpr std::size_t kQuietFiles = 20;
  bool terminal_;
};

std::string RunLine(const JudgedActivity& judged, Units units) {
  const FoundActivity& found = *judged.activity;
  const std::string date = found.date == CalendarDate{}
                               ? "----------"
                               : IsoDate(found.date.year, found.date.month, found.date.day);
  std::string distance = HundredthsText(found.hundredths, units);
  std::string time = HoursMinutesSeconds(judged.seconds);
  distance.insert(0, distance.size() < 6 ? 6 - distance.size() : 0, ' ');
  distance += units == Units::Kilometres ? " km" : " mi";
  time.insert(0, time.size() < 8 ? 8 - time.size() : 0, ' ');
  std::string verdict = judged.verdict == Verdict::Added       ? "added"
                        : judged.verdict != Verdict::Duplicate ? "skipped: " + judged.Reason()
                        : judged.duplicate_of == nullptr       ? "duplicate"
                                                               : "duplicate of " + judged.duplicate_of->name;
  return date + " " + distance + " " + time + "  " + verdict + "  " + judged.file->name + "\n";
}

// Every file in the order read: its runs, or why it could not be read; then the counts.
std::string ImportLines(const std::vector<ReadFile>& files, const ImportPlan& plan, Units units) {
  std::string out;
  auto judged = plan.activities.begin();
  for (const ReadFile& file : files) {
    if (!file.result.readable) out += "unreadable: " + file.name + ": " + file.result.unreadable + "\n";
    for (; judged != plan.activities.end() && judged->file == &file; ++judged) out += RunLine(*judged, units);
  }
  if (plan.new_pairs > 0 && plan.edit) {
    out += "pairs of shoes added " + std::to_string(plan.new_pairs) + "\n";
  }
  return out + "added " + std::to_string(plan.Added()) + ", skipped " + std::to_string(plan.Skipped()) +
         ", unreadable " + std::to_string(plan.unreadable) + "\n";
}

}  // namespace

CommandReport ImportInto(FileSystem& files, const std::vector<std::string>& paths, bool dry_run,
                         TimeChoice time, FileSystem* sources, Units units) {
  Log log;
  const std::string error = ReadLog(files, log, !dry_run);
  if (!error.empty()) return Failure("cannot read the log: " + error);
  const Progress progress;
  const std::vector<ReadFile> read =
      ReadImportFiles(sources != nullptr ? *sources : files, paths,
                      [&progress](std::size_t done, std::size_t total) { progress.Read(done, total); });
  ImportPlan plan = PlanImport(log, read, time, units);
  CommandReport report;
  if (plan.edit && !dry_run) {
    const CommitResult result = CommitEdit(log, files, std::move(*plan.edit));
    if (!result.Saved()) {
      Refuse(plan, "not saved");
      plan.refusal = result.notice;
    } else if (!result.notice.empty()) {
      // Saved, but only as far as the journal, which the next start applies.
      report.err = "pacery: " + result.notice + "\n";
    }
  }
  if (!plan.refusal.empty()) {
    report.err += "pacery: nothing was imported: " + plan.refusal + "\n";
    report.status = kExitFailure;
  }
  report.out = ImportLines(read, plan, units);
  if (plan.unreadable > 0) report.status = kExitFailure;
  return report;
}

bool IsCommandWord(std::string_view word, std::string_view name) {
  return word.size() == name.size() && std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::optional<std::string> WritesOverTheLog(const std::string& path, const std::string& shown,
                                            const std::string& folder) {
  for (const std::string_view name : kFilesOfTheLog) {
    if (LeadsTo(path, folder, name))
      return shown + " is the log's own " + std::string(name) + "; Pacery writes over no file of the log";
  }
  return std::nullopt;
}

CommandReport ExportLog(FileSystem& files, const std::string& target, const std::string& shown) {
  Log log;
  if (std::string error = ReadLog(files, log, false); !error.empty())
    return Failure("cannot read the log: " + error);
  const std::string csv = LogAsCsv(log);
  if (target == kStandardOutputName) return {csv, {}, 0};
  // Written whole or not at all; through a symbolic link the file it leads to is replaced.
  std::string error;
  const std::unique_ptr<File> file = files.OpenReplacement(target, error);
  if (file && !(file->WriteAt(0, csv) && file->Close())) error = file->Error();
  if (!error.empty()) {
    return Failure("cannot write " + (shown.empty() ? target : shown) + ": " + std::string(ReasonOf(error)));
  }
  return {};
}

int ExportCommand(std::vector<std::string_view> args, const LogFolder& folder) {
  // After "--" the file's name may begin with "-".
  const bool options_ended = !args.empty() && args.front() == "--";
  if (options_ended) args.erase(args.begin());
  if (args.size() != 1)
    return Finish(UsageError("export needs the name of one file to write (- for standard output)"));
  const std::string target(args[0]);
  if (!options_ended && target.starts_with('-') && target != kStandardOutputName) {
    return Finish(UsageError("unknown option " + target));
  }
  std::string error;
  if (!PrepareLogFolder(folder, false, error)) return Finish(Failure(error));
  if (target == kStandardOutputName) {
    DiskFileSystem files{folder.path};
    return Finish(ExportLog(files, target));
  }
  // The file is the runner's, named from the current folder, and never one of the log's.
  const std::string path = FromCurrentFolder(target);
  if (const std::optional<std::string> refusal = WritesOverTheLog(path, target, folder.path)) {
    return Finish(Failure(*refusal));
  }
  DiskFileSystem files{folder.path};
  return Finish(ExportLog(files, path, target));
}

int ImportCommand(const std::vector<std::string_view>& args, const LogFolder& folder, Units units) {
  ImportRequest request;
  if (const auto refused = ReadImportWords(args, request)) return Finish(*refused);
  std::string error;
  if (!PrepareLogFolder(folder, !request.dry_run, error)) return Finish(Failure(error));
  // A dry run only reads, beside the screens or another import; a real one is the one
  // Pacery changing the log from its reading to its change.
  LogLock lock;
  if (!request.dry_run && !lock.Acquire(folder.path, error)) return Finish(Failure(error));
  DiskFileSystem files{folder.path};
  // The paths are the runner's, from the current folder, as every program takes them.
  DiskFileSystem sources{".", DiskFileSystem::Links::Followed};
  return Finish(ImportInto(files, request.paths, request.dry_run, request.time, &sources, units));
}

}  // namespace pacery
