#include "app/log_commands.h"

#include <algorithm>
#include <cctype>

#include "platform/log_lock.h"
#include "platform/paths.h"
#include "store/csv_export.h"
#include "store/datafiles.h"

namespace pacery {

namespace {

constexpr std::string_view kLogDirectory = ".";

std::string Synopsis() {
  return "usage: pacery export FILE\n"
         "       pacery import [--dry-run] PATH...\n";
}

CommandReport Failure(std::string message, int status = kExitFailure) {
  return {{}, "pacery: " + message + "\n", status};
}

CommandReport UsageError(const std::string& message) {
  CommandReport report = Failure(message, kExitUsage);
  report.err = Synopsis() + report.err;
  return report;
}

// The log as the screens would load it; a directory without a run file is an empty log,
// read without creating anything.
std::string ReadLog(FileSystem& files, Log& log) {
  log = Log{};
  if (!files.Exists(kRunFile)) return {};
  const std::string error = LoadLog(log, files);
  // A change that could only reach the journal is read over the files: the log is whole.
  return error.starts_with(kJournalOnlyNotice) ? std::string() : error;
}

void Print(const CommandReport& report) {
  std::string error;
  if (!report.out.empty() && !WriteStandardOutput(report.out, error)) WriteStandardError("pacery: " + error + "\n");
  if (!report.err.empty()) WriteStandardError(report.err);
}

int Finish(const CommandReport& report) {
  Print(report);
  return report.status;
}

int ExportCommand(const std::vector<std::string_view>& args) {
  if (args.size() != 1) return Finish(UsageError("export needs the name of one file to write (- for standard output)"));
  const std::string target(args[0]);
  if (target.starts_with('-') && target != kStandardOutputName) return Finish(UsageError("unknown option " + target));
  LogLock lock;
  std::string error;
  if (!lock.Acquire(std::string(kLogDirectory), LockKind::Shared, error)) return Finish(Failure(error));
  DiskFileSystem files{std::string(kLogDirectory)};
  CommandReport report = ExportLog(files, target);
  if (report.status == 0 && target == kStandardOutputName) {
    if (!WriteStandardOutput(report.out, error)) return Finish(Failure(error));
    report.out.clear();
  }
  return Finish(report);
}

}  // namespace

bool IsCommandWord(std::string_view word, std::string_view name) {
  return word.size() == name.size() && std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

CommandReport ExportLog(FileSystem& files, const std::string& target) {
  Log log;
  if (std::string error = ReadLog(files, log); !error.empty()) return Failure("cannot read the log: " + error);
  const std::string csv = LogAsCsv(log);
  if (target == kStandardOutputName) return {csv, {}, 0};
  std::string error;
  if (!ReplaceFileAt(target, csv, error)) return Failure(error);
  return {};
}

int RunLogCommand(const std::vector<std::string_view>& words) {
  const std::vector<std::string_view> args(words.begin() + 1, words.end());
  if (IsCommandWord(words.front(), kExportWord)) return ExportCommand(args);
  return Finish(UsageError("unknown command " + std::string(words.front())));
}

}  // namespace pacery
