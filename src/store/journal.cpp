// Encoding, checking, reading and writing the journal. A journal is trusted only whole, as
// doc/file-formats.md numbers it: its bytes, and a change Pacery makes on the data files as
// they stand.
#include "store/journal.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "store/details_file.h"
#include "store/little_endian.h"

namespace pacery {

namespace {

constexpr std::string_view kMagic = "PACERYJ1";
constexpr std::size_t kHeadBytes = kMagic.size() + 1;  // the magic and the flags
constexpr std::size_t kTailBytes = 8;                  // the number of writes and the checksum
constexpr std::size_t kWriteHeadBytes = 3;             // the file and the record number
constexpr unsigned kRenewFlag = 1;
constexpr unsigned kDetailsFlag = 2;
constexpr unsigned kPriorFlag = 4;
constexpr int kDetailsLengthBytes = 4;
// What the files held: the details file's presence and CRC, then each data file's CRC and size.
constexpr std::size_t kPriorHeadBytes = 5 + 2 * 8;
constexpr std::uint32_t kNoFile = 0xFFFFFFFF;
// The largest change writes every record of both files of a full log once (about 112 KB),
// with the records as they were as much again (and a length byte each) where it keeps them,
// and the details file whole besides; a larger file is no journal of ours, and is never read.
constexpr std::size_t kMaxRecordsJournalBytes =
    kHeadBytes + kTailBytes + static_cast<std::size_t>(kMaxRuns) * (kWriteHeadBytes + kRunRecordSize) +
    static_cast<std::size_t>(kMaxRaces) * (kWriteHeadBytes + kRaceRecordSize);
constexpr std::size_t kMaxPriorBytes = kPriorHeadBytes +
                                       static_cast<std::size_t>(kMaxRuns) * (1 + kRunRecordSize) +
                                       static_cast<std::size_t>(kMaxRaces) * (1 + kRaceRecordSize);
constexpr std::size_t kMaxJournalBytes =
    kMaxRecordsJournalBytes + kMaxPriorBytes + std::size_t{kDetailsLengthBytes} + kMostDetailsBytes;

constexpr std::uint8_t kRunFileTag = 1;
constexpr std::uint8_t kRaceFileTag = 2;

int RecordsIn(DataFile which) { return which == DataFile::Runs ? kMaxRuns : kMaxRaces; }
std::size_t RecordBytes(DataFile which) { return static_cast<std::size_t>(RecordSize(which)); }

std::optional<DataFile> FileOfTag(std::uint8_t tag) {
  if (tag == kRunFileTag) return DataFile::Runs;
  if (tag == kRaceFileTag) return DataFile::Races;
  return std::nullopt;
}

int NewFileRecords(DataFile which) {
  return which == DataFile::Runs ? kNewRunFileRecords : kNewRaceFileRecords;
}

// Which records of one file a change writes, by record number.
std::vector<bool> RecordsWritten(const LogChange& change, DataFile which) {
  std::vector<bool> written(static_cast<std::size_t>(RecordsIn(which)) + 1, false);
  for (const RecordWrite& write : change.writes) {
    if (write.file == which) written[static_cast<std::size_t>(write.record)] = true;
  }
  return written;
}

// A new file is written whole, every record of it and nothing beyond; an existing file
// takes records inside it, or the next ones after its end without a gap between.
bool FitsFile(const LogChange& change, DataFile which, int records_in_file) {
  const std::vector<bool> written = RecordsWritten(change, which);
  const int last = static_cast<int>(written.size()) - 1;
  if (change.renew) {
    for (int k = 1; k <= last; ++k) {
      if (written[static_cast<std::size_t>(k)] != (k <= NewFileRecords(which))) return false;
    }
    return true;
  }
  bool gap = false;
  for (int k = records_in_file + 1; k <= last; ++k) {
    const bool is_written = written[static_cast<std::size_t>(k)];
    if (is_written && gap) return false;
    gap = gap || !is_written;
  }
  return true;
}

// The records a data file holds now, a last one cut short among them (none when the file is
// missing); a failure when it is there but cannot be looked at.
Result<int> RecordsOnDisk(FileSystem& files, DataFile which) {
  if (!files.Exists(FileName(which))) return 0;
  auto file = files.Open(FileName(which), OpenMode::ReadOnly);
  if (!file.ok()) return file.status();
  const auto size = static_cast<std::int64_t>(RecordBytes(which));
  const std::int64_t records = ((*file)->Size() + size - 1) / size;
  (void)(*file)->Close();
  return static_cast<int>(std::min<std::int64_t>(records, RecordsIn(which)));
}

// Whether `now`, the bytes a record holds (as far as the file reaches), is the record as it
// was, as the change writes it, or a write of it cut short: the change's bytes up to some
// point, the older ones after it.
bool BeforeOrAfter(std::string_view now, std::string_view before, std::string_view after) {
  for (std::size_t cut = 0; cut <= after.size(); ++cut) {
    const std::size_t written = std::min(cut, now.size());
    if (now.substr(0, written) != after.substr(0, written)) return false;
    if (now.size() <= cut) return true;
    if (before.size() >= now.size() && now.substr(cut) == before.substr(cut, now.size() - cut)) return true;
  }
  return false;
}

std::size_t OffsetOf(const RecordWrite& write) {
  return static_cast<std::size_t>(write.record - 1) * RecordBytes(write.file);
}

// The record a write changes, as far as the file holds it.
std::string RecordIn(const std::string& file, const RecordWrite& write) {
  const std::size_t at = OffsetOf(write);
  return at < file.size() ? file.substr(at, RecordBytes(write.file)) : std::string();
}

// The data file as it was before the change, made from the file as it is: each record the
// change writes given its older bytes back, the file cut back to where it ended. None when a
// record holds neither its older bytes, nor the change's, nor the one giving way to the other.
std::optional<std::string> Undone(std::string now, const LogChange& change, DataFile which,
                                  std::size_t size) {
  if (now.size() < size) return std::nullopt;
  for (std::size_t i = 0; i < change.writes.size(); ++i) {
    const RecordWrite& write = change.writes[i];
    if (write.file != which) continue;
    const std::string& before = change.prior->records[i];
    if (!BeforeOrAfter(RecordIn(now, write), before, write.bytes)) return std::nullopt;
    const std::size_t at = OffsetOf(write);
    if (at < size) now.replace(at, std::min(before.size(), size - at), before, 0, size - at);
  }
  now.resize(size);
  return now;
}

// Whether the files hold what the change was made on, or the change, or the one giving way
// to the other: nothing else in them has changed since. A failure when one cannot be read.
Result<bool> MadeOnTheseFiles(FileSystem& files, const LogChange& change) {
  if (!change.prior) return true;
  for (const DataFile which : {DataFile::Runs, DataFile::Races}) {
    Result<std::optional<std::string>> read = WholeFile(files, FileName(which));
    if (!read.ok()) return read.status();
    std::optional<std::string>& now = *read;
    const PriorFile& was = change.prior->files[which == DataFile::Runs ? 0 : 1];
    if (!was.size || !now) {
      if (was.size.has_value() != now.has_value()) return false;
      continue;
    }
    const std::optional<std::string> undone = Undone(std::move(*now), change, which, *was.size);
    if (!undone || Crc32(*undone) != was.crc) return false;
  }
  if (!change.details) return true;
  const Result<std::optional<std::string>> details_read = WholeFile(files, kDetailsFile);
  if (!details_read.ok()) return details_read.status();
  const std::optional<std::string>& details_now = *details_read;
  const std::optional<std::uint32_t> crc_now =
      details_now ? std::optional<std::uint32_t>(Crc32(*details_now)) : std::nullopt;
  if (crc_now == change.prior->details_crc) return true;
  // Or as the change leaves it: removed, or its new bytes.
  if (change.details->empty()) return !details_now.has_value();
  return details_now == change.details;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  const auto crc =
      crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  return static_cast<std::uint32_t>(crc);
}

LogChange LogChange::MadeOn(FileSystem& files) const {
  LogChange made = *this;
  if (renew) return made;
  PriorState prior;
  prior.records.resize(writes.size());
  // What cannot be read is not known: the journal is then judged as an older Pacery's was.
  for (const DataFile which : {DataFile::Runs, DataFile::Races}) {
    const Result<std::optional<std::string>> read = WholeFile(files, FileName(which));
    if (!read.ok()) return made;
    const std::optional<std::string>& bytes = *read;
    if (!bytes) continue;
    prior.files[which == DataFile::Runs ? 0 : 1] = {Crc32(*bytes), bytes->size()};
    for (std::size_t i = 0; i < writes.size(); ++i) {
      if (writes[i].file == which) prior.records[i] = RecordIn(*bytes, writes[i]);
    }
  }
  const Result<std::optional<std::string>> details_bytes = WholeFile(files, kDetailsFile);
  if (!details_bytes.ok()) return made;
  if (*details_bytes) prior.details_crc = Crc32(**details_bytes);
  made.prior = std::move(prior);
  return made;
}

Result<std::string> ReadUpTo(File& file, std::size_t most) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  // A page, to see whether the file grew after it was measured.
  constexpr std::size_t kProbe = 4096;
  // The file as large as it is now in one read, straight into `bytes`; then on in pieces
  // should it have grown since.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0));
  Result<std::string> bytes = file.ReadAt(0, std::min(size, most));
  if (!bytes.ok()) return bytes;
  for (std::size_t length = kProbe; bytes->size() < most; length = kPiece) {
    Result<std::string> piece =
        file.ReadAt(static_cast<std::int64_t>(bytes->size()), std::min(length, most - bytes->size()));
    if (!piece.ok()) return piece;
    if (piece->empty()) break;
    *bytes += *piece;
  }
  return bytes;
}

Result<std::optional<std::string>> WholeFile(FileSystem& files, std::string_view name) {
  if (!files.Exists(name)) return std::optional<std::string>();
  auto file = files.Open(name, OpenMode::ReadOnly);
  if (!file.ok()) return file.status();
  Result<std::string> read = ReadUpTo(**file, kMostDetailsBytes);
  if (!read.ok()) return read.status();
  (void)(*file)->Close();
  return std::optional<std::string>(std::move(*read));
}

std::string EncodeJournal(const LogChange& change) {
  std::string bytes(kMagic);
  const bool prior = change.prior && change.prior->records.size() == change.writes.size();
  PutLittle(bytes,
            (change.renew ? kRenewFlag : 0) | (change.details ? kDetailsFlag : 0) | (prior ? kPriorFlag : 0),
            1);
  if (change.details) {
    PutLittle(bytes, static_cast<std::uint32_t>(change.details->size()), kDetailsLengthBytes);
    bytes += *change.details;
  }
  if (prior) {
    PutLittle(bytes, change.prior->details_crc ? 1u : 0u, 1);
    PutLittle(bytes, change.prior->details_crc.value_or(0), 4);
    for (const PriorFile& file : change.prior->files) {
      PutLittle(bytes, file.crc, 4);
      PutLittle(bytes, file.size ? static_cast<std::uint32_t>(*file.size) : kNoFile, 4);
    }
  }
  for (std::size_t i = 0; i < change.writes.size(); ++i) {
    const RecordWrite& write = change.writes[i];
    PutLittle(bytes, write.file == DataFile::Runs ? kRunFileTag : kRaceFileTag, 1);
    PutLittle(bytes, static_cast<std::uint32_t>(write.record), 2);
    std::string record = write.bytes.substr(0, RecordBytes(write.file));
    record.resize(RecordBytes(write.file), '\0');
    bytes += record;
    if (prior) {
      const std::string before = change.prior->records[i].substr(0, RecordBytes(write.file));
      PutLittle(bytes, static_cast<std::uint32_t>(before.size()), 1);
      bytes += before;
    }
  }
  PutLittle(bytes, static_cast<std::uint32_t>(change.writes.size()), 4);
  PutLittle(bytes, Crc32(bytes), 4);
  return bytes;
}

std::optional<LogChange> DecodeJournal(std::string_view bytes) {
  if (bytes.size() < kHeadBytes + kTailBytes || bytes.size() > kMaxJournalBytes) return std::nullopt;
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::size_t body_end = bytes.size() - kTailBytes;
  if (GetLittle(bytes, body_end + 4, 4) != Crc32(bytes.substr(0, body_end + 4))) return std::nullopt;
  const std::uint32_t flags = GetLittle(bytes, kMagic.size(), 1);
  if ((flags & ~(kRenewFlag | kDetailsFlag | kPriorFlag)) != 0) return std::nullopt;

  LogChange change;
  change.renew = (flags & kRenewFlag) != 0;
  std::size_t at = kHeadBytes;
  if ((flags & kDetailsFlag) != 0) {
    if (body_end - at < std::size_t{kDetailsLengthBytes}) return std::nullopt;
    const std::size_t size = GetLittle(bytes, at, kDetailsLengthBytes);
    at += std::size_t{kDetailsLengthBytes};
    if (body_end - at < size) return std::nullopt;
    change.details = std::string(bytes.substr(at, size));
    at += size;
  }
  const bool prior = (flags & kPriorFlag) != 0;
  if (prior) {
    if (body_end - at < kPriorHeadBytes) return std::nullopt;
    change.prior.emplace();
    if (GetLittle(bytes, at, 1) != 0) change.prior->details_crc = GetLittle(bytes, at + 1, 4);
    at += 5;
    for (PriorFile& file : change.prior->files) {
      file.crc = GetLittle(bytes, at, 4);
      const std::uint32_t size = GetLittle(bytes, at + 4, 4);
      if (size != kNoFile) file.size = size;
      at += 8;
    }
  }
  while (at < body_end) {
    if (body_end - at < kWriteHeadBytes) return std::nullopt;
    const std::optional<DataFile> which = FileOfTag(static_cast<std::uint8_t>(GetLittle(bytes, at, 1)));
    if (!which) return std::nullopt;
    const int record = static_cast<int>(GetLittle(bytes, at + 1, 2));
    const std::size_t size = RecordBytes(*which);
    at += kWriteHeadBytes;
    if (record < 1 || record > RecordsIn(*which) || body_end - at < size) return std::nullopt;
    change.writes.push_back({*which, record, std::string(bytes.substr(at, size))});
    at += size;
    if (prior) {
      if (body_end - at < 1) return std::nullopt;
      const std::size_t before = GetLittle(bytes, at, 1);
      if (before > size || body_end - at - 1 < before) return std::nullopt;
      change.prior->records.emplace_back(bytes.substr(at + 1, before));
      at += 1 + before;
    }
  }
  if (GetLittle(bytes, body_end, 4) != change.writes.size()) return std::nullopt;
  // Apart from the details file, no larger than the largest change of the records.
  const std::size_t details_bytes = change.details ? kDetailsLengthBytes + change.details->size() : 0;
  if (bytes.size() - details_bytes > kMaxRecordsJournalBytes + (change.prior ? kMaxPriorBytes : 0))
    return std::nullopt;
  return change;
}

Result<Journal> ReadJournal(FileSystem& files) {
  const Journal broken{JournalState::Broken, {}};
  if (!files.Exists(kJournalFile)) return Journal{};
  auto file = files.Open(kJournalFile, OpenMode::ReadOnly);
  if (!file.ok()) return file.status();
  // A file too large to be a journal is read no further than a journal reaches.
  const Result<std::string> bytes = ReadUpTo(**file, kMaxJournalBytes + 1);
  if (!bytes.ok()) return bytes.status();
  (void)(*file)->Close();
  std::optional<LogChange> change = DecodeJournal(*bytes);
  if (!change) return broken;
  // A journal is judged against the files it would change; while one of them cannot be
  // looked at, neither can the journal.
  for (const DataFile which : {DataFile::Runs, DataFile::Races}) {
    const Result<int> records = RecordsOnDisk(files, which);
    if (!records.ok()) return records.status();
    if (!FitsFile(*change, which, *records)) return broken;
  }
  const Result<bool> made_on = MadeOnTheseFiles(files, *change);
  if (!made_on.ok()) return made_on.status();
  if (!*made_on) return broken;
  return Journal{JournalState::Whole, std::move(*change)};
}

Status WriteJournal(FileSystem& files, const LogChange& change) {
  const std::string bytes = EncodeJournal(change);
  if (bytes.size() > kMaxJournalBytes) {
    return Status::Failure("the change is too large for " + std::string(kJournalFile));
  }
  auto file = files.Open(kJournalFile, OpenMode::Replace);
  if (!file.ok()) return file.status();
  Status written = (*file)->WriteAt(0, bytes);
  if (written.ok()) written = (*file)->Sync();
  if (Status closed = CloseAfter(**file, written); !closed.ok()) return closed;
  return files.SyncDirectory();
}

}  // namespace pacery
