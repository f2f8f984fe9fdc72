#include "store/datafiles.h"

#include <algorithm>

#include "store/bests.h"
#include "store/changes.h"
#include "store/dates.h"
#include "store/details_file.h"
#include "store/format.h"
#include "store/journal.h"
#include "store/little_endian.h"

namespace pacery {

namespace {

constexpr int kRunsPerBlock = 100;
constexpr int kRacesPerBlock = kNewRaceFileRecords;

void PutInt16(std::string& bytes, int value) { PutLittle(bytes, static_cast<std::uint16_t>(value), 2); }

std::uint16_t GetUint16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(GetLittle(bytes, at, 2));
}

std::int16_t GetInt16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(GetUint16(bytes, at));
}

bool IsBlankDescription(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

std::string TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace

std::string RunRecord(std::int32_t date_code, int distance, int time) {
  std::string bytes;
  PutInt16(bytes, EncodeFileDate(date_code));
  PutInt16(bytes, distance);
  PutInt16(bytes, time);
  return bytes;
}

std::string RaceRecord(int run_index, std::string_view description) {
  std::string bytes;
  PutInt16(bytes, run_index);
  std::string text(description.substr(0, kDescriptionLength));
  text.resize(kDescriptionLength, ' ');
  return bytes + text;
}

std::string EmptyRunRecord() { return std::string(kRunRecordSize, '\0'); }
std::string EmptyRaceRecord() { return RaceRecord(kEmptyRaceFileRun, ""); }

void LogChange::AddRuns(const Log& log, int first, int last) {
  for (int i = std::max(first, 0); i <= last && i < kMaxRuns; ++i) {
    std::string bytes = i <= log.LastRun ? RunRecord(log.runs.date[i], log.runs.distance[i], log.runs.time[i])
                                         : EmptyRunRecord();
    writes.push_back({DataFile::Runs, i + 1, std::move(bytes)});
  }
}

void LogChange::AddRaces(const Log& log, int first, int last) {
  for (int r = std::max(first, 0); r <= last && r < kMaxRaces; ++r) {
    std::string bytes =
        r <= log.LastRace ? RaceRecord(log.races.run[r], log.races.description[r]) : EmptyRaceRecord();
    writes.push_back({DataFile::Races, r + 1, std::move(bytes)});
  }
}

namespace {

bool Touches(const LogChange& change, DataFile which) {
  return std::any_of(change.writes.begin(), change.writes.end(),
                     [which](const RecordWrite& w) { return w.file == which; });
}

// Unless the change renews the files, a missing one is a failure: writing into a fresh empty
// file would leave zero records ahead of the written ones, and loading would stop there.
Status CheckPresent(FileSystem& files, const LogChange& change, DataFile which) {
  if (change.renew || files.Exists(FileName(which))) return {};
  return Status::Failure(std::string(FileName(which)) + " is missing");
}

// Before the journal is written, both files must be there as files, and those the change
// writes must take writes (not write-protected, not on a read-only disk): otherwise the
// change is refused while nothing is written, and the log read again shows what is left.
Status CheckUsable(FileSystem& files, const LogChange& change) {
  for (const DataFile which : {DataFile::Runs, DataFile::Races}) {
    if (Status present = CheckPresent(files, change, which); !present.ok()) return present;
    if (!files.Exists(FileName(which))) continue;  // a renewed file is made afresh
    const OpenMode mode = Touches(change, which) ? OpenMode::ReadWrite : OpenMode::ReadOnly;
    auto file = files.Open(FileName(which), mode);
    if (!file.ok()) return file.status();
    (void)(*file)->Close();
  }
  return {};
}

// A change's records for one file, in order, with records that follow one another joined
// into one piece: a change early in a long log rewrites thousands of records, and "NEW" all.
struct Piece {
  int first_record = 0;
  std::string bytes;
};

std::vector<Piece> Pieces(const LogChange& change, DataFile which) {
  std::vector<Piece> pieces;
  int next_record = 0;
  for (const RecordWrite& write : change.writes) {
    if (write.file != which) continue;
    if (pieces.empty() || write.record != next_record) pieces.push_back({write.record, {}});
    pieces.back().bytes += write.bytes;
    next_record = write.record + 1;
  }
  return pieces;
}

// One file's share of a change: opened once, written in order, synced and closed.
Status WriteGroup(FileSystem& files, const LogChange& change, DataFile which) {
  if (!Touches(change, which)) return {};
  if (Status present = CheckPresent(files, change, which); !present.ok()) return present;
  auto file = files.Open(FileName(which), change.renew ? OpenMode::Replace : OpenMode::ReadWrite);
  if (!file.ok()) return file.status();
  Status written;
  for (const Piece& piece : Pieces(change, which)) {
    written =
        (*file)->WriteAt(static_cast<std::int64_t>(piece.first_record - 1) * RecordSize(which), piece.bytes);
    if (!written.ok()) break;
  }
  if (written.ok()) written = (*file)->Sync();
  return CloseAfter(**file, written);
}

// The details file is replaced whole (never half written), or removed when the change
// leaves no details; applied again from the journal it comes out the same.
Status WriteDetailsFile(FileSystem& files, const LogChange& change) {
  if (!change.details) return {};
  if (change.details->empty()) {
    if (files.Exists(kDetailsFile)) {
      if (Status removed = files.Remove(kDetailsFile); !removed.ok()) return removed;
    }
    return files.SyncDirectory();
  }
  // A replacement that fails anywhere leaves the older file as it was.
  return WriteReplacement(files, kDetailsFile, *change.details);
}

// The run file first, the race file and then the details file each only when the one
// before took its share.
Status WriteDataFiles(FileSystem& files, const LogChange& change) {
  if (Status runs = WriteGroup(files, change, DataFile::Runs); !runs.ok()) return runs;
  if (Status races = WriteGroup(files, change, DataFile::Races); !races.ok()) return races;
  return WriteDetailsFile(files, change);
}

// Removes a journal that the data files already hold, or a broken one. One that cannot be
// removed does no harm: a broken journal is passed over and a whole one applied again, onto
// files that already hold it, until the next change writes its own in its place.
bool DropJournal(FileSystem& files) { return files.Remove(kJournalFile).ok(); }

// After a failed journal write: the change counts only when a whole journal of it stays
// behind (it could not be removed), since the next start will apply that one.
bool JournalOutlives(FileSystem& files, const LogChange& change) {
  if (DropJournal(files)) return false;
  const Result<Journal> journal = ReadJournal(files);
  return journal.ok() && journal->state == JournalState::Whole && journal->change == change;
}

// The whole records of block b (from 0) of a data file opened with blocks of `per_block`
// records: as far as the file holds whole ones, with a pending change's records laid over
// them, and past the end as far as those reach. A renewing change starts from nothing, as
// writing it would.
std::string ReadBlock(RecordFile& file, int b, int per_block, DataFile which,
                      const std::optional<LogChange>& pending) {
  const auto size = static_cast<std::size_t>(RecordSize(which));
  const int first = per_block * b + 1;
  // A record that cannot be read ends the file, and its closing tells why.
  Result<std::string> read = pending && pending->renew ? std::string() : file.ReadRecord(b + 1);
  std::string bytes = read.ok() ? std::move(*read) : std::string();
  bytes.resize(bytes.size() / size * size);
  if (!pending) return bytes;
  for (const RecordWrite& write : pending->writes) {
    if (write.file != which || write.record < first || write.record >= first + per_block) continue;
    const std::size_t at = static_cast<std::size_t>(write.record - first) * size;
    if (bytes.size() < at + size) bytes.resize(at + size, '\0');
    bytes.replace(at, size, write.bytes, 0, size);
  }
  return bytes;
}

std::string TooManyNotice(DataFile which) {
  const bool runs = which == DataFile::Runs;
  const std::string limit = GroupedCount(runs ? kMaxRuns : kMaxRaces);
  return std::string(FileName(which)) + " holds more than " + limit + (runs ? " runs" : " races") +
         "; only the first " + limit + " were loaded";
}

void AddNotice(std::string& text, std::string_view notice) {
  if (notice.empty()) return;
  text += (text.empty() ? "" : "; ") + std::string(notice);
}

// Hands the records of a data file to `take` (index from 0, bytes) in blocks of `per_block`
// until one `ends` the list, and reads no block further than the one that tells whether the
// file holds more than the `room` of its table: true when it does.
template <typename Ends, typename Take>
bool ReadRecords(RecordFile& file, DataFile which, int per_block, int room,
                 const std::optional<LogChange>& pending, Ends ends, Take take) {
  const auto size = static_cast<std::size_t>(RecordSize(which));
  for (int b = 0;; ++b) {
    const std::string block = ReadBlock(file, b, per_block, which, pending);
    const int count = static_cast<int>(block.size() / size);
    for (int j = 0; j < count; ++j) {
      const std::string_view record =
          std::string_view(block).substr(static_cast<std::size_t>(j) * size, size);
      if (ends(record)) return false;
      const int i = per_block * b + j;
      if (i == room) return true;
      take(i, record);
    }
    if (count < per_block) return false;
  }
}

// Runs up to the first empty record, read 100 records at a time.
bool LoadRuns(Log& log, RecordFile& file, const std::optional<LogChange>& pending) {
  const auto date_of = [](std::string_view record) { return DecodeFileDate(GetUint16(record, 0)); };
  return ReadRecords(
      file, DataFile::Runs, kRunsPerBlock, kMaxRuns, pending,
      [&](std::string_view record) { return date_of(record) == 0; },
      [&](int i, std::string_view record) {
        const std::int32_t date = date_of(record);
        log.runs.date[i] = date;
        log.runs.distance[i] = GetInt16(record, 2);
        log.TotalHundredths += log.runs.distance[i];
        log.runs.time[i] = GetInt16(record, 4);
        log.runs.day[i] = DayNumber(date);
        log.LastRun = i;
      });
}

// The description field of a race record, after its run number.
std::string_view DescriptionOf(std::string_view record) { return record.substr(2, kDescriptionLength); }

// Races up to the first blank description, read 200 records at a time (a race file of a
// new log in one read).
bool LoadRaces(Log& log, RecordFile& file, const std::optional<LogChange>& pending) {
  return ReadRecords(
      file, DataFile::Races, kRacesPerBlock, kMaxRaces, pending,
      [&](std::string_view record) { return IsBlankDescription(DescriptionOf(record)); },
      [&](int r, std::string_view record) {
        log.races.run[r] = GetInt16(record, 0);
        log.races.description[r] = TrimTrailingBlanks(DescriptionOf(record));
        log.LastRace = r;
      });
}

// The details file's bytes as the log stands: a pending change's, else the file's; none
// when there is no file (or a pending new log removes it).
Result<std::optional<std::string>> DetailsBytes(FileSystem& files, const std::optional<LogChange>& pending) {
  if (pending && pending->details) {
    if (pending->details->empty()) return std::optional<std::string>();
    return std::optional<std::string>(*pending->details);
  }
  if (pending && pending->renew) return std::optional<std::string>();
  return WholeFile(files, kDetailsFile);
}

// The details read onto the runs already loaded: those whose run is not there are kept
// aside and named in a notice, and a file that cannot be read is said and left alone.
void LoadDetails(Log& log, FileSystem& files, const std::optional<LogChange>& pending, LoadResult& result) {
  Result<std::optional<std::string>> bytes = DetailsBytes(files, pending);
  if (!bytes.ok()) {
    log.details_file.damage = bytes.status();
    result.notices.push_back(bytes.Reason());
    return;
  }
  if (!*bytes) return;
  const DetailsRead read = ReadDetails(log, std::move(**bytes));
  if (!read.status.ok()) result.notices.push_back(read.status.Reason() + "; it is left as it is");
  if (read.set_aside > 0) result.notices.push_back(SetAsideNotice(log));
}

}  // namespace

LogChange WithDetails(const Log& log, FileSystem& files, LogChange change) {
  if (log.details_file.Damaged()) return change;
  if (change.renew) {
    if (files.Exists(kDetailsFile)) change.details = std::string();
  } else if (HoldsDetails(log) || files.Exists(kDetailsFile)) {
    change.details = EncodeDetails(log);
  }
  return change;
}

bool RaceFileHoldsRaceAt(FileSystem& files, int k) {
  if (k < 1 || !files.Exists(kRaceFile)) return false;
  const Result<std::string> record =
      ReadFromFile(files, kRaceFile, std::int64_t{kRaceRecordSize} * (k - 1), kRaceRecordSize);
  return record.ok() && record->size() == static_cast<std::size_t>(kRaceRecordSize) &&
         !IsBlankDescription(DescriptionOf(*record));
}

Recovery RecoverJournal(FileSystem& files) {
  Result<Journal> journal = ReadJournal(files);
  Recovery recovery;
  if (!journal.ok()) {
    recovery.status = journal.status();
    recovery.settled = false;
    return recovery;
  }
  switch (journal->state) {
    case JournalState::None:
      break;
    case JournalState::Broken:
      DropJournal(files);
      break;
    case JournalState::Whole:
      recovery.status = WriteDataFiles(files, journal->change);
      if (!recovery.status.ok()) {
        recovery.pending = std::move(journal->change);
        recovery.settled = false;
        break;
      }
      DropJournal(files);
      break;
  }
  return recovery;
}

ChangeResult ApplyChange(FileSystem& files, const LogChange& change) {
  if (change.Empty()) return {Landing::DataFiles, {}};
  // A Pacery reading the log beside this one waits until the change is whole.
  const Result<std::unique_ptr<LogHold>> hold = files.HoldLog(LockKind::Exclusive);
  if (!hold.ok())
    return {Landing::Nowhere, hold.status(), std::string_view(hold.Reason()).starts_with(kHeldNotice)};
  const Recovery recovery = RecoverJournal(files);
  if (!recovery.settled) return {Landing::Nowhere, recovery.status};
  if (Status usable = CheckUsable(files, change); !usable.ok()) return {Landing::Nowhere, std::move(usable)};
  const LogChange journalled = change.MadeOn(files);
  if (Status journal = WriteJournal(files, journalled); !journal.ok()) {
    return {JournalOutlives(files, journalled) ? Landing::JournalOnly : Landing::Nowhere, std::move(journal)};
  }
  Status written = WriteDataFiles(files, change);
  if (written.ok()) {
    DropJournal(files);
    return {Landing::DataFiles, {}};
  }
  return {Landing::JournalOnly, std::move(written)};
}

std::string LoadResult::NoticeText() const {
  std::string text;
  for (const std::string& notice : notices) AddNotice(text, notice);
  return text;
}

std::string LoadResult::Message() const {
  const std::string& reason = status.Reason();
  std::string text = status.ok() || !journal_only ? reason : std::string(kJournalOnlyNotice) + reason;
  AddNotice(text, NoticeText());
  return text;
}

namespace {

// A journal's change for a Pacery that only reads: read over the files as it stands, and left
// for the next change to settle.
Recovery JournalAsItStands(FileSystem& files) {
  Result<Journal> journal = ReadJournal(files);
  Recovery recovery;
  if (!journal.ok()) recovery.status = journal.status();
  if (journal.ok() && journal->state == JournalState::Whole) recovery.pending = std::move(journal->change);
  return recovery;
}

Status OpenDataFile(RecordFile& file, FileSystem& files, DataFile which, int per_block, bool to_read) {
  const int length = per_block * RecordSize(which);
  return to_read ? file.OpenToRead(files, FileName(which), length)
                 : file.Open(files, FileName(which), length);
}

LoadResult LoadFrom(Log& log, FileSystem& files, const Recovery& recovery, bool to_read) {
  LoadResult result{{}, !to_read && recovery.pending.has_value(), {}};
  std::string error = recovery.status.Reason();
  log = Log{};

  RecordFile run_file;
  if (const Status opened = OpenDataFile(run_file, files, DataFile::Runs, kRunsPerBlock, to_read);
      !opened.ok() && error.empty())
    error = opened.Reason();
  if (LoadRuns(log, run_file, recovery.pending)) result.notices.push_back(TooManyNotice(DataFile::Runs));
  if (const Status closed = run_file.Close(); !closed.ok() && error.empty()) error = closed.Reason();
  // One pass over the runs as read finds what folding each in as it comes would.
  UpdateBests(log, Mode::Load, log.LastRun);
  log.YearHundredths = TrailingYearHundredths(log);

  RecordFile race_file;
  if (const Status opened = OpenDataFile(race_file, files, DataFile::Races, kRacesPerBlock, to_read);
      !opened.ok() && error.empty())
    error = opened.Reason();
  if (LoadRaces(log, race_file, recovery.pending)) result.notices.push_back(TooManyNotice(DataFile::Races));
  if (const Status closed = race_file.Close(); !closed.ok() && error.empty()) error = closed.Reason();
  if (!error.empty()) result.status = Status::Failure(std::move(error));
  LoadDetails(log, files, recovery.pending, result);
  return result;
}

}  // namespace

LoadResult LoadLog(Log& log, FileSystem& files) { return LoadFrom(log, files, RecoverJournal(files), false); }

LoadResult ReadLogAsItStands(Log& log, FileSystem& files) {
  return LoadFrom(log, files, JournalAsItStands(files), true);
}

namespace {

// Read as start-up reads them, the files hold no run and no race. A log that cannot be
// read whole is taken to hold something, and is backed up as always.
bool HoldsNothing(FileSystem& files) {
  Log current;
  return LoadLog(current, files).Clean() && current.LastRun < 0 && current.LastRace < 0 &&
         !HoldsDetails(current);
}

// The details file's backup goes with the other two: without a details file, an older backup
// of one is removed, so that the three backups are always of one log.
Status BackUpDetails(FileSystem& files) {
  if (files.Exists(kDetailsFile)) return CopyFile(files, kDetailsFile, kDetailsBackup);
  if (files.Exists(kDetailsBackup)) return files.Remove(kDetailsBackup);
  return {};
}

// The three backups of the log as it stands, each only when the one before was made.
Status BackUp(FileSystem& files) {
  if (Status runs = CopyFile(files, kRunFile, kRunBackup); !runs.ok()) return runs;
  if (Status races = CopyFile(files, kRaceFile, kRaceBackup); !races.ok()) return races;
  return BackUpDetails(files);
}

}  // namespace

NewLogResult StartNewLog(FileSystem& files) {
  const Recovery recovery = RecoverJournal(files);
  if (!recovery.settled) return {recovery.status, false};
  NewLogResult result;
  result.backed_up = !HoldsNothing(files);
  if (result.backed_up) {
    result.status = BackUp(files);
    if (!result.status.ok()) return result;
  }
  result.status = ApplyChange(files, WithDetails(Log{}, files, NewLog().change)).status;
  return result;
}

}  // namespace pacery
