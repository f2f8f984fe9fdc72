// The copies a sync tool makes of Pacery's files when two computers changed one before they
// met: Syncthing's "NAME.sync-conflict-DATE-TIME-DEVICE.EXT", Nextcloud's "NAME (conflicted
// copy DATE).EXT" and Dropbox's "NAME (HOST's conflicted copy DATE).EXT". Each holds the
// file as the other computer left it; the copies of one computer together are its log.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar_date.h"
#include "platform/files.h"
#include "platform/status.h"
#include "store/tables.h"

namespace pacery {

enum class SyncTool { Syncthing, Nextcloud, Dropbox };

struct ConflictCopy {
  std::string name;      // as it stands in the folder
  std::string original;  // the file it is a copy of
  SyncTool tool = SyncTool::Syncthing;
  std::string device;  // the computer that made it, where the name tells (Syncthing, Dropbox)
  std::string date;    // as the name gives it, to take one computer's copies oldest first
  bool operator==(const ConflictCopy&) const = default;
};

// The conflict copy a name is, of any file; none for any other name.
std::optional<ConflictCopy> ConflictCopyOf(std::string_view name);

// The copies of one computer's log to merge in one change: at most one of each data file
// (the others are the log's own), and the copies of the lock and the journal, which hold
// nothing of the log and are only put away.
struct ConflictRound {
  std::vector<ConflictCopy> data;
  std::vector<ConflictCopy> working;
  // The copy of `file` in this round; null when the log's own file stands for it.
  const ConflictCopy* CopyOf(std::string_view file) const;
};

// The conflict copies of Pacery's files in the log's folder, as rounds to merge in turn: one
// computer's copies together (by tool and device), oldest first where it left several.
Result<std::vector<ConflictRound>> FindConflictRounds(FileSystem& files);

// The folder beside the backups that conflict copies are put away in once merged, named by
// the day: "MERGED-2027-01-04".
std::string MergedFolder(int year, int month, int day);

// Merges each round of conflict copies into the log, one journalled change a round, then puts
// the round's copies away in the day's folder. A copy that cannot be read, or a merge that
// cannot be saved, stays where it is, to be merged at the next start. The status box's words
// for what was done, empty when there was nothing to merge; or a failure in the status box's
// words.
Result<std::string> MergeConflictCopies(Log& log, FileSystem& files, CalendarDate today);
// Puts every conflict copy away in the day's folder unmerged, as a new log starts empty of the
// runs they hold. A success when all went (or there were none).
Status PutAwayConflictCopies(FileSystem& files, CalendarDate today);

}  // namespace pacery
