#include "app/log_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>

#include "import/import_runs.h"
#include "import/import_sources.h"
#include "import/values.h"
#include "platform/folder_watch.h"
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
  std::vector<std::string> forms;
  for (const std::string_view form : {kExportForm, kImportForm, kImportSourcesForm})
    forms.push_back("pacery " + std::string(form));
  return UsageLines(forms);
}

// A folder as the list of sources keeps it: absolute, with no "." or ".." and no slash at its end.
std::string AbsoluteFolder(const std::string& path) {
  std::string folder = std::filesystem::path(FromCurrentFolder(path)).lexically_normal().string();
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return folder;
}

CommandReport Failure(const std::string& message, int status = kExitFailure) {
  return {{}, "pacery: " + message + "\n", status};
}

CommandReport UsageError(const std::string& message) {
  CommandReport report = Failure(message, kExitUsage);
  report.err = Synopsis() + report.err;
  return report;
}

Status LoadHeld(FileSystem& files, Log& log, bool make_files) {
  const LoadResult result = make_files ? LoadLog(log, files) : ReadLogAsItStands(log, files);
  // A change that could only reach the journal is read over the files: the log is whole.
  const std::string said = result.journal_only ? result.NoticeText() : result.Message();
  return said.empty() ? Status() : Status::Failure(said);
}

// The log as the screens would load it, held still while it is read. Reading only, nothing
// is written: a folder without a run file is an empty log, a journal left by a crash is read
// over the files; an import makes the files and settles the journal as start-up does. A reader that found no
// lock file reads again, held, should a change have begun meanwhile.
Status ReadLog(FileSystem& files, Log& log, bool make_files) {
  while (true) {
    const Result<std::unique_ptr<LogHold>> hold = files.HoldLog(LockKind::Shared);
    if (!hold.ok()) return hold.status();
    Status loaded = LoadHeld(files, log, make_files);
    if (!*hold || !(*hold)->Disturbed()) return loaded;
  }
}

// What the command says, and its status: a failure when standard output cannot take it.
int Finish(const CommandReport& report) {
  const Status printed = report.out.empty() ? Status() : WriteStandardOutput(report.out);
  if (!report.err.empty()) WriteStandardError(report.err);
  if (printed.ok()) return report.status;
  WriteStandardError("pacery: " + printed.Reason() + "\n");
  return kExitFailure;
}

// What an import is asked to do: read the paths named (or, with none, the sources), or
// change or list the sources.
enum class ImportAction { Read, Remember, Forget, ListSources };

struct ImportRequest {
  ImportAction action = ImportAction::Read;
  std::vector<std::string> paths;
  bool dry_run = false;
  TimeChoice time = TimeChoice::Elapsed;
};

std::optional<ImportAction> ActionOption(std::string_view word) {
  if (word == kRememberOption) return ImportAction::Remember;
  if (word == kForgetOption) return ImportAction::Forget;
  if (word == kSourcesOption) return ImportAction::ListSources;
  return std::nullopt;
}

// The words after "import": --dry-run, --moving-time and one of --remember, --forget and
// --sources anywhere before "--", then paths.
std::optional<CommandReport> ReadImportWords(const std::vector<std::string_view>& args,
                                             ImportRequest& request) {
  bool options = true;
  std::optional<std::string_view> action_word;
  for (const std::string_view word : args) {
    const std::optional<ImportAction> action = options ? ActionOption(word) : std::nullopt;
    if (options && word == "--") {
      options = false;
    } else if (options && word == kDryRunOption) {
      request.dry_run = true;
    } else if (options && word == kMovingTimeOption) {
      request.time = TimeChoice::Moving;
    } else if (action) {
      if (action_word && *action_word != word)
        return UsageError(std::string(*action_word) + " and " + std::string(word) + " do not go together");
      action_word = word;
      request.action = *action;
    } else if (options && word.starts_with('-')) {
      return UsageError("unknown option " + std::string(word));
    } else {
      request.paths.emplace_back(word);
    }
  }
  if (!action_word) return std::nullopt;
  if (request.dry_run || request.time != TimeChoice::Elapsed) {
    return UsageError(std::string(request.dry_run ? kDryRunOption : kMovingTimeOption) + " and " +
                      std::string(*action_word) + " do not go together");
  }
  if (request.action == ImportAction::ListSources && !request.paths.empty())
    return UsageError(std::string(kSourcesOption) + " takes no path");
  if (request.action != ImportAction::ListSources && request.paths.empty())
    return UsageError(std::string(*action_word) + " needs at least one folder");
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

// Every file in the order read: its runs, or why it could not be read; then the counts.
std::string ImportLines(const std::vector<ReadFile>& files, const ImportPlan& plan, Units units) {
  std::string out;
  auto judged = plan.activities.begin();
  for (const ReadFile& file : files) {
    if (!file.result.ok()) out += "unreadable: " + file.name + ": " + file.result.Reason() + "\n";
    for (; judged != plan.activities.end() && judged->file == &file; ++judged)
      out += ImportLine(*judged, units);
  }
  if (plan.new_pairs > 0 && plan.edit) {
    out += "pairs of shoes added " + std::to_string(plan.new_pairs) + "\n";
  }
  return out + "added " + std::to_string(plan.Added()) + ", skipped " + std::to_string(plan.Skipped()) +
         ", unreadable " + std::to_string(plan.unreadable) + "\n";
}

}  // namespace

namespace {

// The plan made the log's change, unless it is a dry run; what failed joins the report.
void CommitPlan(Log& log, FileSystem& files, ImportPlan& plan, bool dry_run, CommandReport& report) {
  if (plan.edit && !dry_run) {
    const CommitResult result = CommitEdit(log, files, std::move(*plan.edit));
    if (!result.Saved()) {
      Refuse(plan, "not saved");
      plan.accepted = result.status;
    } else if (!result.status.ok()) {
      // Saved, but only as far as the journal, which the next start applies.
      report.err = "pacery: " + result.status.Reason() + "\n";
    }
  }
  if (!plan.accepted.ok()) {
    report.err += "pacery: nothing was imported: " + plan.accepted.Reason() + "\n";
    report.status = kExitFailure;
  }
  if (plan.unreadable > 0) report.status = kExitFailure;
}

std::string SourceName(const ImportSource& source) { return source.path + (source.watch ? " (watch)" : ""); }

std::string FilesSeen(int files) {
  return std::to_string(files) + (files == 1 ? " file" : " files") + " seen before";
}

// What stands in the log's folder about the sources and the mount places.
Result<std::vector<ImportSource>> SourcesOf(FileSystem& files, FileSystem& outside,
                                            const std::vector<std::string>& places) {
  const Result<std::vector<std::string>> remembered = ReadSources(files);
  if (!remembered.ok()) return remembered.status();
  return AllSources(*remembered, FindWatches(outside, places));
}

}  // namespace

std::string UsageLines(const std::vector<std::string>& forms) {
  std::string usage;
  for (const std::string& form : forms) usage += (usage.empty() ? "usage: " : "       ") + form + "\n";
  return usage;
}

CommandReport ImportInto(FileSystem& files, const std::vector<std::string>& paths, bool dry_run,
                         TimeChoice time, FileSystem* sources, Units units) {
  Log log;
  if (const Status read = ReadLog(files, log, !dry_run); !read.ok())
    return Failure("cannot read the log: " + read.Reason());
  const Progress progress;
  const std::vector<ReadFile> read =
      ReadImportFiles(sources != nullptr ? *sources : files, paths,
                      [&progress](std::size_t done, std::size_t total) { progress.Read(done, total); });
  ImportPlan plan = PlanImport(log, read, time, units);
  CommandReport report;
  CommitPlan(log, files, plan, dry_run, report);
  report.out = ImportLines(read, plan, units);
  return report;
}

CommandReport ImportFromSources(FileSystem& files, FileSystem& outside,
                                const std::vector<std::string>& places, bool dry_run, TimeChoice time,
                                Units units) {
  Log log;
  if (const Status read = ReadLog(files, log, !dry_run); !read.ok())
    return Failure("cannot read the log: " + read.Reason());
  const Result<std::vector<ImportSource>> at_hand = SourcesOf(files, outside, places);
  if (!at_hand.ok()) return Failure("cannot read the sources: " + at_hand.Reason());
  if (at_hand->empty()) return Failure(std::string(kNoSources));
  JudgedFiles judged = ReadJudgedFiles(files);
  const Progress progress;
  const SourceLook look =
      LookAtSources(outside, *at_hand, judged,
                    [&progress](std::size_t done, std::size_t total) { progress.Read(done, total); });
  ImportPlan plan = PlanImport(log, look.read, time, units);
  CommandReport report;
  CommitPlan(log, files, plan, dry_run, report);
  // Nothing read, nothing judged: the record stands as it was.
  if (!dry_run && !look.read.empty()) {
    RecordJudged(judged, look, plan, plan.accepted.ok());
    if (const Status saved = WriteJudgedFiles(files, judged); !saved.ok())
      report.err += "pacery: the record of the files seen is not saved: " + saved.Reason() + "\n";
  }
  int seen = 0;
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    if (!look.reached[s].ok())
      report.out += "gone: " + SourceName(look.sources[s]) + ": " + look.reached[s].Reason() + "\n";
    seen += look.passed_over[s];
  }
  report.out += ImportLines(look.read, plan, units);
  report.out.insert(report.out.size() - 1, ", " + FilesSeen(seen));
  return report;
}

CommandReport ListImportSources(FileSystem& files, FileSystem& outside,
                                const std::vector<std::string>& places, Units units) {
  Log log;
  if (const Status read = ReadLog(files, log, false); !read.ok())
    return Failure("cannot read the log: " + read.Reason());
  const Result<std::vector<ImportSource>> at_hand = SourcesOf(files, outside, places);
  if (!at_hand.ok()) return Failure("cannot read the sources: " + at_hand.Reason());
  if (at_hand->empty()) return {std::string(kNoSources) + "\n", {}, 0};
  const SourceLook look = LookAtSources(outside, *at_hand, ReadJudgedFiles(files));
  const std::vector<int> runs = NewRunsBySource(look, PlanImport(log, look.read, TimeChoice::Elapsed, units));
  CommandReport report;
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    report.out += SourceName(look.sources[s]) + ": ";
    if (!look.reached[s].ok()) {
      report.out += "gone: " + look.reached[s].Reason() + "\n";
      continue;
    }
    const int n = runs[s];
    report.out +=
        (n == 0 ? std::string("nothing new") : std::to_string(n) + (n == 1 ? " new run" : " new runs")) +
        " (" + FilesSeen(look.passed_over[s]) + ")\n";
  }
  return report;
}

CommandReport ChangeSources(FileSystem& files, FileSystem& outside, const std::vector<std::string>& folders,
                            bool remember) {
  Result<std::vector<std::string>> read = ReadSources(files);
  if (!read.ok()) return Failure("cannot read the sources: " + read.Reason());
  std::vector<std::string>& remembered = *read;
  CommandReport report;
  for (const std::string& folder : folders) {
    const auto known = std::find(remembered.begin(), remembered.end(), folder);
    if (remember && known != remembered.end()) {
      report.out += "already remembered: " + folder + "\n";
    } else if (remember && !IsPathOfKind(outside, folder, PathKind::Folder)) {
      return Failure(folder + " is no folder; nothing was remembered");
    } else if (remember) {
      remembered.push_back(folder);
      report.out += "remembered: " + folder + "\n";
    } else if (known == remembered.end()) {
      report.out += "not remembered: " + folder + "\n";
      report.status = kExitFailure;
    } else {
      remembered.erase(known);
      report.out += "forgotten: " + folder + "\n";
    }
  }
  if (const Status written = WriteSources(files, remembered); !written.ok())
    return Failure("cannot write the sources: " + written.Reason());
  return report;
}

bool IsCommandWord(std::string_view word, std::string_view name) { return EqualsNoCase(word, name); }

Status KeepsOffTheLog(const std::string& path, const std::string& shown, const std::string& folder) {
  for (const std::string_view name : kFilesOfTheLog) {
    if (LeadsTo(path, folder, name)) {
      return Status::Failure(shown + " is the log's own " + std::string(name) +
                             "; Pacery writes over no file of the log");
    }
  }
  return {};
}

CommandReport ExportLog(FileSystem& files, const std::string& target, const std::string& shown) {
  Log log;
  if (const Status read = ReadLog(files, log, false); !read.ok())
    return Failure("cannot read the log: " + read.Reason());
  const std::string csv = LogAsCsv(log);
  if (target == kStandardOutputName) return {csv, {}, 0};
  // Written whole or not at all; through a symbolic link the file it leads to is replaced.
  if (const Status written = WriteReplacement(files, target, csv); !written.ok()) {
    return Failure("cannot write " + (shown.empty() ? target : shown) + ": " +
                   std::string(ReasonOf(written.Reason())));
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
  if (const Status prepared = PrepareLogFolder(folder, false); !prepared.ok())
    return Finish(Failure(prepared.Reason()));
  if (target == kStandardOutputName) {
    DiskFileSystem files{folder.path};
    return Finish(ExportLog(files, target));
  }
  // The file is the runner's, named from the current folder, and never one of the log's.
  const std::string path = FromCurrentFolder(target);
  if (const Status kept_off = KeepsOffTheLog(path, target, folder.path); !kept_off.ok()) {
    return Finish(Failure(kept_off.Reason()));
  }
  DiskFileSystem files{folder.path};
  return Finish(ExportLog(files, path, target));
}

int ImportCommand(const std::vector<std::string_view>& args, const LogFolder& folder, Units units) {
  ImportRequest request;
  if (const auto refused = ReadImportWords(args, request)) return Finish(*refused);
  const bool changes = !request.dry_run && request.action != ImportAction::ListSources;
  DiskFileSystem files{folder.path};
  // The paths are the runner's, from the current folder, as every program takes them.
  DiskFileSystem outside{".", DiskFileSystem::Links::Followed};
  const std::vector<std::string> places = MountPlaces();
  // With nothing to import from, nothing is touched, not even the log's folder.
  const bool from_sources = request.action == ImportAction::Read && request.paths.empty();
  if (from_sources) {
    const Result<std::vector<ImportSource>> at_hand = SourcesOf(files, outside, places);
    if (at_hand.ok() && at_hand->empty()) return Finish(Failure(std::string(kNoSources)));
  }
  if (const Status prepared = PrepareLogFolder(folder, changes); !prepared.ok())
    return Finish(Failure(prepared.Reason()));
  // A dry run only reads, beside the screens or another import; a real one is the one
  // Pacery changing the log from its reading to its change.
  LogLock lock;
  if (changes) {
    if (const Status locked = lock.Acquire(folder.path); !locked.ok())
      return Finish(Failure(locked.Reason()));
  }
  switch (request.action) {
    case ImportAction::Remember:
    case ImportAction::Forget: {
      std::vector<std::string> folders;
      for (const std::string& path : request.paths) folders.push_back(AbsoluteFolder(path));
      return Finish(ChangeSources(files, outside, folders, request.action == ImportAction::Remember));
    }
    case ImportAction::ListSources:
      return Finish(ListImportSources(files, outside, places, units));
    case ImportAction::Read:
      break;
  }
  if (from_sources)
    return Finish(ImportFromSources(files, outside, places, request.dry_run, request.time, units));
  return Finish(ImportInto(files, request.paths, request.dry_run, request.time, &outside, units));
}

}  // namespace pacery
