// The two data files, the image of the log: "PACERY.RUN", records of 6 bytes (date,
// distance, time; little-endian 16-bit), and "RACES.RUN", records of 21 bytes (run index,
// then the description filled with spaces to 19). Record k holds element k - 1. A new log
// has 2000 and 200 records; a longer log grows its file one record at a time past them.
// Every change of the log is a LogChange: the records it rewrites, made all or nothing
// across both files through the journal (journal.h). The bytes of each file and the order of
// a change's writes: doc/file-formats.md.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "store/tables.h"

namespace pacery {

inline constexpr std::string_view kRunFile = "PACERY.RUN";
inline constexpr std::string_view kRaceFile = "RACES.RUN";
inline constexpr std::string_view kRunBackup = "PACERY.BAK";
inline constexpr std::string_view kRaceBackup = "RACES.BAK";
inline constexpr int kRunRecordSize = 6;
inline constexpr int kRaceRecordSize = 21;
// The run index an empty record of the race file holds, as the files have always held it. A
// race of run 2000 holds it too and is told from an empty record by its description.
inline constexpr int kEmptyRaceFileRun = 2000;
// The records of each file of a new log ("NEW" writes them all).
inline constexpr int kNewRunFileRecords = 2000;
inline constexpr int kNewRaceFileRecords = 200;
static_assert(kNewRunFileRecords <= kMaxRuns && kNewRaceFileRecords <= kMaxRaces);

// The bytes of one record. A run record with date 0 is empty (six zero bytes).
std::string RunRecord(std::int32_t date_code, int distance, int time);
std::string RaceRecord(int run_index, std::string_view description);
std::string EmptyRunRecord();
std::string EmptyRaceRecord();

enum class DataFile { Runs, Races };

// The name and the record size of each file, for code that handles either.
constexpr std::string_view FileName(DataFile which) { return which == DataFile::Runs ? kRunFile : kRaceFile; }
constexpr int RecordSize(DataFile which) {
  return which == DataFile::Runs ? kRunRecordSize : kRaceRecordSize;
}

struct RecordWrite {
  DataFile file = DataFile::Runs;
  int record = 0;  // from 1
  std::string bytes;
  bool operator==(const RecordWrite&) const = default;
};

// What the files held where a change writes, before it: kept in its journal, so that the
// journal is applied only onto the files it was made for, never onto files changed since (a
// journal that a sync tool brought from another computer, or brought back late).
struct PriorFile {
  std::uint32_t crc = 0;
  std::optional<std::size_t> size;  // none: the file was not there
  bool operator==(const PriorFile&) const = default;
};
struct PriorState {
  std::vector<std::string> records;  // the bytes of each record written, as it was; empty past the end
  std::array<PriorFile, 2> files;    // the run file and the race file, whole
  std::optional<std::uint32_t> details_crc;  // of the details file; none when there was none
  bool operator==(const PriorState&) const = default;
};

// The records one change of the log writes, in order.
struct LogChange {
  std::vector<RecordWrite> writes;
  // Both files are written again from nothing (a new log): nothing stays behind the records.
  bool renew = false;
  // The details file's new bytes, written whole after the records (details_file.h); empty
  // bytes remove the file. None: the details file is left as it is.
  std::optional<std::string> details;
  // What the files held before, when known (a journal of an older Pacery does not say).
  std::optional<PriorState> prior;

  // Records first+1..last+1 of the run file, each from its own index; indices beyond
  // LastRun are written as empty records.
  void AddRuns(const Log& log, int first, int last);
  // Records first+1..last+1 of the race file; indices beyond LastRace as empty slots.
  void AddRaces(const Log& log, int first, int last);
  bool Empty() const { return writes.empty() && !details; }
  // The change with what the files hold now where it writes: the state it is made on.
  LogChange MadeOn(FileSystem& files) const;
  bool operator==(const LogChange&) const = default;
};

// Where a change landed: in the data files; in a whole journal alone, which the next start
// applies (and which loading reads over the files meanwhile); or nowhere, the log as it was.
enum class Landing { DataFiles, JournalOnly, Nowhere };

// What became of a change: where it landed and, unless the data files took it whole, what
// went wrong.
struct ChangeResult {
  Landing landing = Landing::Nowhere;
  Status status;  // a failure unless the data files took the change whole
  // Another program held the log past the wait: nothing was written, and the same change may
  // be tried again once it lets go.
  bool held = false;
  // Part of the log, in the data files or in the journal.
  bool Saved() const { return landing != Landing::Nowhere; }
  bool Clean() const { return landing == Landing::DataFiles; }
};

// The change with the details file it must write as well: the whole file again whenever the
// log holds details or has the file already (so that every record names its run as the run
// file now stores it); its removal for a new log. A damaged details file is left alone.
LogChange WithDetails(const Log& log, FileSystem& files, LogChange change);

// Makes a change all or nothing, holding the log still meanwhile (FileSystem::HoldLog): a
// journal left by an earlier change is settled first, the
// files the change names must take writes, then its records go to the journal and reach the
// disk, then into the data files (each opened once, written in order, synced; the run file
// first), and the journal is removed. A data file that has gone is not created again.
ChangeResult ApplyChange(FileSystem& files, const LogChange& change);

// What settling the journal left: a failure for the runner, and, while a whole journal's
// change could not reach the data files, that change (which loading reads over the files).
struct Recovery {
  Status status;
  std::optional<LogChange> pending;
  bool settled = true;  // false while a journal may hold a change not in the data files
};

// Settles what a change cut short left behind: a whole journal is written into the data
// files again and removed, a broken one is removed.
Recovery RecoverJournal(FileSystem& files);

// Settles the journal, then reads both files into a fresh log, with day numbers, bests and
// totals, and the details file onto the runs it names; a change that stays in the journal is
// read over them. The runs end at the first
// empty record, the races at the first blank description, each at the end of its file (a
// part of a record there counts for nothing) and at the limits of the tables; nothing
// further is read.
struct LoadResult {
  // What kept the log from being read whole, or why a change stays in the journal alone.
  Status status;
  // A whole journal holds a change the data files could not take; the log holds it read
  // over the files, so it is whole all the same.
  bool journal_only = false;
  // What the tables could not take: a file holding more runs or races than they do.
  std::vector<std::string> notices;

  bool Clean() const { return status.ok() && notices.empty(); }
  // The notices one after another.
  std::string NoticeText() const;
  // The status box's words: the failure's reason (after kJournalOnlyNotice when the journal
  // alone holds the change), then the notices; empty for a log read whole.
  std::string Message() const;
};
LoadResult LoadLog(Log& log, FileSystem& files);

// The same for a Pacery that only reads, which writes, makes and removes nothing: a whole
// journal is read over the files and left for the next change to settle, a broken one is
// passed over, and a missing data file reads as one holding nothing.
LoadResult ReadLogAsItStands(Log& log, FileSystem& files);

// Whether record k (from 1) of the race file on disk holds a race; a blank description, a
// record cut short, one past the end and a missing file hold none.
bool RaceFileHoldsRaceAt(FileSystem& files, int k);

// What "NEW" did: whether it failed, and whether the log had anything to back up.
struct NewLogResult {
  Status status;
  bool backed_up = false;
};

// Settles the journal, backs both files up (plain copies that replace older backups; a
// missing file is no error), then writes them again at exactly full size with no runs and
// no races, as one change. A backup that fails leaves both data files as they were. A log
// with no runs and no races (the files missing, or a new log already) has nothing to back
// up: the older backups stay as they are, so a second "NEW" never costs the runs.
NewLogResult StartNewLog(FileSystem& files);

// The status box's word after a "NEW" that found nothing to back up.
inline constexpr std::string_view kNothingToBackUpNotice =
    "NOTHING TO BACK UP: THE LOG WAS EMPTY. ANY OLDER BACKUPS ARE KEPT.";

// The words before a failed change's reason in the status box.
inline constexpr std::string_view kNotSavedNotice = "NOT SAVED: ";
inline constexpr std::string_view kJournalOnlyNotice = "SAVED TO PACERY.JNL ONLY: ";

}  // namespace pacery
