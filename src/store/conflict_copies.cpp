/*
 * Finds the copies that sync tools leave beside the log's files, judging by their names, and folds
 * them into the log. Each recognised name becomes a ConflictCopy; FindConflictRounds groups these
 * by tool and device into rounds, and MergeConflictCopies takes the rounds in turn. A round is
 * loaded through CopiedLog, a view of the folder in which the copies stand in for the data files,
 * so the ordinary loading code reads the other computer's log. The merged change is committed
 * before the round's copies are moved to the day's folder: a failure between the two leaves copies
 * to merge again, not runs lost.
 */
#include "store/conflict_copies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <tuple>

#include "store/changes.h"
#include "store/datafiles.h"
#include "store/details_file.h"
#include "store/journal.h"
#include "store/merge.h"

namespace pacery {

namespace {

constexpr std::string_view kSyncthingMark = ".sync-conflict-";
constexpr std::size_t kSyncthingDateDigits = 8;
constexpr std::size_t kSyncthingTimeDigits = 6;
constexpr std::size_t kSyncthingDeviceCharacters = 7;
constexpr std::string_view kNextcloudMark = "conflicted copy ";
// Dropbox writes the possessive with a plain apostrophe or a typographic one.
constexpr std::array<std::string_view, 2> kDropboxMarks = {"'s conflicted copy ", "\u2019s conflicted copy "};

constexpr std::array<std::string_view, 3> kDataFiles = {kRunFile, kRaceFile, kDetailsFile};
constexpr std::array<std::string_view, 2> kWorkingFiles = {kLockFile, kJournalFile};

// The cast matters because the <cctype> tests are undefined for a negative char, as a byte of a
// UTF-8 name may be. An empty text passes, so callers settle the length first.
bool AllOf(std::string_view text, int (*test)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// What follows the mark and its date: nothing, or the file's extension.
bool IsExtension(std::string_view rest) {
  // The search starts after the leading dot, so ".EXT" passes while ".EXT.bak" and ".EXT (1)" are
  // refused as names of something else.
  return rest.empty() || (rest[0] == '.' && rest.find_first_of("(). ", 1) == std::string_view::npos);
}

// "NAME.sync-conflict-20270104-101010-ABCDEFG.EXT"
std::optional<ConflictCopy> SyncthingCopy(std::string_view name) {
  const std::size_t mark = name.find(kSyncthingMark);
  // A mark at the very start would leave the original without a name.
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view tail = name.substr(mark + kSyncthingMark.size());
  const std::size_t stamp = kSyncthingDateDigits + 1 + kSyncthingTimeDigits;
  // The stamp is 8 + 1 + 6 = 15 characters, so with a dash and the device at least 23 must follow
  // the mark. This check keeps the substr calls and indexes below in range.
  if (tail.size() < stamp + 1 + kSyncthingDeviceCharacters) return std::nullopt;
  const std::string_view date = tail.substr(0, stamp);
  const std::string_view device = tail.substr(stamp + 1, kSyncthingDeviceCharacters);
  const std::string_view rest = tail.substr(stamp + 1 + kSyncthingDeviceCharacters);
  if (!AllOf(date.substr(0, kSyncthingDateDigits), isdigit) || date[kSyncthingDateDigits] != '-' ||
      !AllOf(date.substr(kSyncthingDateDigits + 1), isdigit) || tail[stamp] != '-' ||
      !AllOf(device, isalnum) || !IsExtension(rest)) {
    return std::nullopt;
  }
  // The original is what stands before the mark joined to what follows the device: "NAME" and
  // ".EXT" give "NAME.EXT", with "20270104-101010" as the date.
  return ConflictCopy{std::string(name), std::string(name.substr(0, mark)) + std::string(rest),
                      SyncTool::Syncthing, std::string(device), std::string(date)};
}

// "NAME (conflicted copy DATE).EXT" and "NAME (HOST's conflicted copy DATE).EXT"
std::optional<ConflictCopy> BracketedCopy(std::string_view name) {
  // The last bracket is taken, so a name with brackets of its own keeps them: "NAME (1)
  // (conflicted copy DATE).EXT" is a copy of "NAME (1).EXT".
  const std::size_t open = name.rfind(" (");
  if (open == std::string_view::npos || open == 0) return std::nullopt;
  const std::size_t close = name.find(')', open);
  if (close == std::string_view::npos || !IsExtension(name.substr(close + 1))) return std::nullopt;
  const std::string_view inner = name.substr(open + 2, close - open - 2);
  const std::string original = std::string(name.substr(0, open)) + std::string(name.substr(close + 1));
  // This form names no computer, so the device stays empty and all Nextcloud copies later fall
  // under one key, as if from a single computer.
  if (inner.starts_with(kNextcloudMark)) {
    return ConflictCopy{std::string(name),
                        original,
                        SyncTool::Nextcloud,
                        {},
                        std::string(inner.substr(kNextcloudMark.size()))};
  }
  for (const std::string_view mark : kDropboxMarks) {
    const std::size_t at = inner.find(mark);
    // A mark with no host before it does not count; the other apostrophe is still tried.
    if (at == std::string_view::npos || at == 0) continue;
    return ConflictCopy{std::string(name), original, SyncTool::Dropbox, std::string(inner.substr(0, at)),
                        std::string(inner.substr(at + mark.size()))};
  }
  return std::nullopt;
}

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The log's folder as the other computer left it, to be read only: each data file of the
// round by its copy, the others as they stand, and no journal (a copy of one never counts).
class CopiedLog : public FileSystem {
 public:
  // Both arguments are kept by reference, so the view must not outlive the round or the file
  // system it was made from.
  CopiedLog(FileSystem& inner, const ConflictRound& round) : inner_(inner), round_(round) {}
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override {
    if (mode != OpenMode::ReadOnly) {
      return Status::Failure("cannot open " + std::string(name) +
                             ": the copy of another computer is only read");
    }
    return inner_.Open(Name(name), mode);
  }
  // The journal in the folder belongs to this computer's log; its change must not be taken for
  // part of the other's.
  bool Exists(std::string_view name) override { return name != kJournalFile && inner_.Exists(Name(name)); }
  Status Remove(std::string_view name) override {
    return Status::Failure("cannot remove " + std::string(name));
  }
  Result<PathStatus> Stat(std::string_view name) override { return inner_.Stat(Name(name)); }
  Result<std::vector<std::string>> ListFolder(std::string_view name) override {
    return inner_.ListFolder(name);
  }
  // Replacements and the printer go through Open with a mode other than ReadOnly, so its check
  // refuses them.
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override {
    return Open(name, OpenMode::Replace);
  }
  Result<std::unique_ptr<File>> OpenPrinter() override { return Open("LPT1:", OpenMode::Replace); }
  Status SyncDirectory() override { return {}; }

 private:
  // A file without a copy in the round falls back to the log's own. A computer that changed only
  // its runs is therefore read with this log's race and details files.
  std::string Name(std::string_view name) const {
    const ConflictCopy* copy = round_.CopyOf(name);
    return copy ? copy->name : std::string(name);
  }
  FileSystem& inner_;
  const ConflictRound& round_;
};

// The log of the round's computer into `other`; a failure when it cannot be read whole.
Status ReadCopiedLog(FileSystem& files, const ConflictRound& round, Log& other) {
  CopiedLog copied(files, round);
  const LoadResult read = LoadLog(other, copied);
  if (!read.status.ok()) return read.status;
  // LoadLog reports an unreadable details file as a notice and may still return a good status.
  // Without this second look the copy would be merged lacking its details and then put away.
  return other.details_file.damage;
}

// Stops at the first copy that will not move. Those before it are already in the folder, and the
// rest keep their names, so a later search finds them again.
Status PutAway(FileSystem& files, const ConflictRound& round, const std::string& folder) {
  for (const std::vector<ConflictCopy>* copies : {&round.data, &round.working}) {
    for (const ConflictCopy& copy : *copies) {
      if (Status moved = files.MoveInto(copy.name, folder); !moved.ok()) return moved;
    }
  }
  return {};
}

}  // namespace

std::optional<ConflictCopy> ConflictCopyOf(std::string_view name) {
  if (std::optional<ConflictCopy> copy = SyncthingCopy(name)) return copy;
  return BracketedCopy(name);
}

const ConflictCopy* ConflictRound::CopyOf(std::string_view file) const {
  // The pointer leads into `data` and holds only while that vector is unchanged.
  const auto found = std::find_if(data.begin(), data.end(),
                                  [file](const ConflictCopy& copy) { return copy.original == file; });
  return found == data.end() ? nullptr : &*found;
}

Result<std::vector<ConflictRound>> FindConflictRounds(FileSystem& files) {
  const Result<std::vector<std::string>> listed = files.ListFolder(".");
  if (!listed.ok()) return listed.status();
  const std::vector<std::string>& names = *listed;
  // One computer's copies, oldest first, by the file they are copies of.
  using Computer = std::tuple<SyncTool, std::string>;
  // The map orders computers by tool and then device, so the order of their rounds does not depend
  // on how the folder was listed.
  std::map<Computer, std::map<std::string, std::vector<ConflictCopy>>> by_computer;
  std::vector<ConflictCopy> working;
  for (const std::string& name : names) {
    std::optional<ConflictCopy> copy = ConflictCopyOf(name);
    // A folder may bear such a name too; only plain files are taken.
    if (!copy || !IsPathOfKind(files, name, PathKind::File)) continue;
    if (IsOneOf(copy->original, kDataFiles)) {
      // std::move only casts here, so the keys are still read from a whole copy before push_back
      // empties it.
      by_computer[{copy->tool, copy->device}][copy->original].push_back(std::move(*copy));
    } else if (IsOneOf(copy->original, kWorkingFiles)) {
      working.push_back(std::move(*copy));
    }
  }
  std::vector<ConflictRound> rounds;
  for (auto& [computer, copies_of] : by_computer) {
    for (auto& [file, copies] : copies_of) {
      // Dates are compared as text, which puts Syncthing's fixed-width, year-first stamps in time
      // order. The name settles equal dates, so the result is the same at each start.
      std::sort(copies.begin(), copies.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
        return std::tie(a.date, a.name) < std::tie(b.date, b.name);
      });
    }
    // Round k takes the k-th copy of each file. With two run file copies and one race file copy,
    // round 0 holds one of each and round 1 the second run copy alone; at k = 2 nothing is left
    // and the loop ends.
    for (std::size_t k = 0;; ++k) {
      ConflictRound round;
      for (const auto& [file, copies] : copies_of) {
        if (k < copies.size()) round.data.push_back(copies[k]);
      }
      if (round.data.empty()) break;
      rounds.push_back(std::move(round));
    }
  }
  // Working copies join the first round whichever computer left them. With no data copies they get
  // a round of their own, whose empty `data` makes the merge skip straight to putting them away.
  if (!working.empty()) {
    if (rounds.empty()) rounds.emplace_back();
    rounds.front().working = std::move(working);
  }
  return rounds;
}

Result<std::string> MergeConflictCopies(Log& log, FileSystem& files, CalendarDate today) {
  const Result<std::vector<ConflictRound>> rounds = FindConflictRounds(files);
  if (!rounds.ok()) return rounds.status();
  const std::string folder = MergedFolder(today.year, today.month, today.day);
  MergeOutcome total;
  bool merged = false;
  for (const ConflictRound& round : *rounds) {
    if (!round.data.empty()) {
      auto other = std::make_unique<Log>();
      // An unreadable copy ends the whole call. Earlier rounds are already merged and put away;
      // this one and those after it stay in the folder.
      if (const Status read = ReadCopiedLog(files, round, *other); !read.ok())
        return Result<std::string>::Failure("NOT MERGED: " + round.data.front().name + ": " + read.Reason());
      // Where the sync tool kept one race file for both (only one computer changed its
      // races), the other computer's runs, or this one's, stand beside races not theirs.
      if (HasItsOwnRaces(log) && !HasItsOwnRaces(*other)) *other = WithRacesOf(*other, log);
      // The mirror case: the other log's races are lent to a temporary, and `log` itself stays as
      // it is until the commit.
      std::unique_ptr<Log> own_races;
      if (!HasItsOwnRaces(log) && HasItsOwnRaces(*other))
        own_races = std::make_unique<Log>(WithRacesOf(log, *other));
      MergeOutcome outcome = MergeLogs(own_races ? *own_races : log, *other);
      // Returns before anything of this round is written or moved.
      if (outcome.too_large) return Result<std::string>::Failure(MergeNotice(outcome));
      // Every record again over the files as they stand, whose races were not this log's.
      if (own_races) outcome.edit.change = Rewriting(log, outcome.edit.log);
      // A copy that brings nothing new gives an empty change: there is nothing to commit, but its
      // files are still put away below.
      if (!outcome.edit.change.Empty()) {
        const CommitResult commit = CommitEdit(log, files, std::move(outcome.edit));
        // Leaving here, ahead of PutAway, is what keeps the copies in place for another try.
        if (!commit.Clean()) return commit.status;
      }
      // Only outcome.edit was moved from, so the counts and kept runs can still be read.
      total.merged_runs += outcome.merged_runs;
      total.kept_runs.insert(total.kept_runs.end(), outcome.kept_runs.begin(), outcome.kept_runs.end());
      merged = true;
    }
    // The round is in the log by now, so the message says so; copies still in the folder will be
    // found and merged again.
    if (const Status put_away = PutAway(files, round, folder); !put_away.ok())
      return Result<std::string>::Failure("MERGED, BUT NOT PUT AWAY: " + put_away.Reason());
  }
  return merged ? MergeNotice(total) : std::string();
}

Status PutAwayConflictCopies(FileSystem& files, CalendarDate today) {
  const Result<std::vector<ConflictRound>> rounds = FindConflictRounds(files);
  if (!rounds.ok()) return rounds.status();
  const std::string folder = MergedFolder(today.year, today.month, today.day);
  for (const ConflictRound& round : *rounds) {
    // No log is read or changed here; the first copy that cannot be moved ends the work.
    if (Status put_away = PutAway(files, round, folder); !put_away.ok()) return put_away;
  }
  return {};
}

std::string MergedFolder(int year, int month, int day) {
  // "MERGED-2027-01-04" takes 17 characters and a null; snprintf would cut a longer text rather
  // than overrun the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "MERGED-%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace pacery
