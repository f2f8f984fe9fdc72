#include "store/details_file.h"

// For the checksum's state on the stack.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
// The widest vector instructions the machine has, chosen when the program runs.
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "store/datafiles.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/journal.h"
#include "store/little_endian.h"

namespace pacery {

// The bytes of a details file read, and each run record's details once decoded.
struct DetailsSource : DetailsUses {
  std::string bytes;
  std::uint32_t records = 0;
  mutable std::vector<std::unique_ptr<const RunDetails>> decoded;  // by record, as used
};

namespace {

constexpr std::string_view kMagic = "PACERYD2";
constexpr std::size_t kEntryHeadBytes = 5;  // the kind and the body's length
constexpr std::size_t kFieldHeadBytes = 3;  // the tag and the value's length
constexpr std::size_t kIdentityBytes = kRunRecordSize + 2;
constexpr std::size_t kChecksumBytes = 8;
// How many runs a notice of details set aside names before it only counts the rest.
constexpr int kAsideNamed = 3;

// The file's checksum: XXH3, 64 bits, of everything before it. A full log's details are some
// megabytes, read whole at every start; XXH3 checks them many times faster than a CRC-32.
std::uint64_t Checksum(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// The same checksum of a file being read, taken in pieces just ahead of the walk over its
// entries: each entry is then read while the checksum has its bytes in the processor's cache,
// not after the rest of a file larger than that cache has pushed them out.
class ChecksumAhead {
 public:
  explicit ChecksumAhead(std::string_view bytes) : bytes_(bytes) { XXH3_64bits_reset(&state_); }
  // The bytes up to and with `at` have been taken.
  void Through(std::size_t at) {
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    while (done_ <= at && done_ < bytes_.size()) {
      const std::size_t piece = std::min(kPiece, bytes_.size() - done_);
      XXH3_64bits_update(&state_, bytes_.data() + done_, piece);
      done_ += piece;
    }
  }
  std::uint64_t Whole() {
    Through(bytes_.size());
    return XXH3_64bits_digest(&state_);
  }

 private:
  std::string_view bytes_;
  std::size_t done_ = 0;
  XXH3_state_t state_{};
};

// The 16- and 32-bit integers at `at`, written out so that the compiler makes each one load:
// reading a full log's details walks from entry to entry by their lengths.
std::uint32_t Little16(std::string_view bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8;
}
std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

void PutLittle64(std::string& bytes, std::uint64_t value) {
  PutLittle(bytes, static_cast<std::uint32_t>(value & 0xFFFFFFFFu), 4);
  PutLittle(bytes, static_cast<std::uint32_t>(value >> 32), 4);
}

std::uint64_t GetLittle64(std::string_view bytes, std::size_t at) {
  return Little32(bytes, at) | (std::uint64_t{Little32(bytes, at + 4)} << 32);
}

// The fields of a run record (after its run's identity), in the entry that starts `at`.
std::string_view RecordFields(std::string_view bytes, std::size_t at) {
  const std::size_t size = Little32(bytes, at + 1);
  return bytes.substr(at + kEntryHeadBytes + kIdentityBytes, size - kIdentityBytes);
}

// The six record bytes as one number, to count the runs that share them.
std::uint64_t RecordKey(std::string_view record) {
  return Little32(record, 0) | (std::uint64_t{Little16(record, 4)} << 32);
}

template <typename Tag>
void PutField(std::string& body, Tag tag, std::string_view value) {
  PutLittle(body, static_cast<std::uint8_t>(tag), 1);
  PutLittle(body, static_cast<std::uint32_t>(value.size()), 2);
  body += value;
}

std::string Little(std::uint64_t value, int width) {
  std::string bytes;
  if (width == 8) {
    PutLittle64(bytes, value);
  } else {
    PutLittle(bytes, static_cast<std::uint32_t>(value), width);
  }
  return bytes;
}

// A text field longer than a field can hold is cut (no text of a run comes near it).
void PutText(std::string& body, DetailsTag tag, std::string_view text) {
  if (!text.empty()) PutField(body, tag, text.substr(0, 0xFFFF));
}

void PutUnknown(std::string& body, const std::vector<UnknownField>& unknown) {
  for (const UnknownField& field : unknown) PutField(body, field.tag, field.bytes);
}

std::string IdentityBytes(const RunIdentity& run) {
  std::string bytes = run.record;
  PutLittle(bytes, static_cast<std::uint32_t>(run.ordinal), 2);
  return bytes;
}

std::string RecordBody(const RunIdentity& run, const RunDetails& d) {
  std::string body = IdentityBytes(run);
  if (d.start) {
    PutField(body, DetailsTag::Start,
             Little(static_cast<std::uint64_t>(d.start->utc), 8) +
                 Little(static_cast<std::uint16_t>(d.start->offset_minutes), 2));
  }
  if (d.millimetres)
    PutField(body, DetailsTag::Millimetres, Little(static_cast<std::uint64_t>(*d.millimetres), 4));
  if (d.moving_seconds) {
    PutField(body, DetailsTag::MovingSeconds, Little(static_cast<std::uint64_t>(*d.moving_seconds), 4));
  }
  if (d.average_heart_rate) {
    PutField(body, DetailsTag::AverageHeart, Little(static_cast<std::uint64_t>(*d.average_heart_rate), 2));
  }
  if (d.max_heart_rate)
    PutField(body, DetailsTag::MaxHeart, Little(static_cast<std::uint64_t>(*d.max_heart_rate), 2));
  PutText(body, DetailsTag::Name, d.name);
  PutText(body, DetailsTag::Note, d.note);
  PutText(body, DetailsTag::SourceFile, d.source_file);
  PutText(body, DetailsTag::SourceDigest, d.source_digest);
  if (d.strava_id) PutField(body, DetailsTag::StravaId, Little(*d.strava_id, 8));
  if (d.source_race) PutField(body, DetailsTag::SourceRace, "");
  PutText(body, DetailsTag::Sport, d.sport);
  if (d.shoe) PutField(body, DetailsTag::Shoe, Little(*d.shoe, 4));
  if (d.changed_utc) {
    PutField(body, DetailsTag::Changed,
             Little(static_cast<std::uint64_t>(*d.changed_utc), 8) + d.changed_host);
  }
  PutText(body, DetailsTag::Origin, d.origin);
  PutUnknown(body, d.unknown);
  return body;
}

std::string ShoeBody(const ShoePair& pair, bool chosen) {
  std::string body = Little(pair.id, 4);
  PutField(body, ShoeTag::Name, pair.name.substr(0, 0xFFFF));
  PutField(body, ShoeTag::Before, Little(static_cast<std::uint64_t>(pair.before_millimetres), 8));
  PutField(body, ShoeTag::Limit, Little(static_cast<std::uint64_t>(pair.limit_millimetres), 8));
  if (pair.retired) PutField(body, ShoeTag::Retired, "");
  if (chosen) PutField(body, ShoeTag::Default, "");
  PutUnknown(body, pair.unknown);
  return body;
}

void PutEntry(std::string& bytes, DetailsEntry kind, std::string_view body) {
  PutLittle(bytes, static_cast<std::uint8_t>(kind), 1);
  PutLittle(bytes, static_cast<std::uint32_t>(body.size()), 4);
  bytes += body;
}

// Whether a value of this size can be a field of this tag: numbers have their own sizes.
bool ValueFits(int tag, std::size_t size) {
  switch (static_cast<DetailsTag>(tag)) {
    case DetailsTag::Start:
      return size == 10;
    case DetailsTag::Millimetres:
    case DetailsTag::MovingSeconds:
      return size == 4;
    case DetailsTag::AverageHeart:
    case DetailsTag::MaxHeart:
      return size == 2;
    case DetailsTag::StravaId:
      return size == 8;
    case DetailsTag::Shoe:
      return size == 4;
    case DetailsTag::Origin:
      return size == kRunRecordSize;
    case DetailsTag::Changed:
      return size >= 8;
    default:
      return true;
  }
}

// One field's value into the details; false for a value that does not fit its tag.
bool TakeField(RunDetails& d, int tag, std::string_view value) {
  if (!ValueFits(tag, value.size())) return false;
  switch (static_cast<DetailsTag>(tag)) {
    case DetailsTag::Start:
      d.start = StartTime{static_cast<std::int64_t>(GetLittle64(value, 0)),
                          static_cast<std::int16_t>(GetLittle(value, 8, 2))};
      return true;
    case DetailsTag::Millimetres:
      d.millimetres = GetLittle(value, 0, 4);
      return true;
    case DetailsTag::MovingSeconds:
      d.moving_seconds = GetLittle(value, 0, 4);
      return true;
    case DetailsTag::AverageHeart:
      d.average_heart_rate = static_cast<int>(GetLittle(value, 0, 2));
      return true;
    case DetailsTag::MaxHeart:
      d.max_heart_rate = static_cast<int>(GetLittle(value, 0, 2));
      return true;
    case DetailsTag::Name:
      d.name = value;
      return true;
    case DetailsTag::Note:
      d.note = value;
      return true;
    case DetailsTag::SourceFile:
      d.source_file = value;
      return true;
    case DetailsTag::SourceDigest:
      d.source_digest = value;
      return true;
    case DetailsTag::StravaId:
      d.strava_id = GetLittle64(value, 0);
      return true;
    case DetailsTag::SourceRace:
      d.source_race = true;
      return true;
    case DetailsTag::Sport:
      d.sport = value;
      return true;
    case DetailsTag::Changed:
      d.changed_utc = static_cast<std::int64_t>(GetLittle64(value, 0));
      d.changed_host = value.substr(8);
      return true;
    case DetailsTag::Shoe:
      d.shoe = static_cast<std::uint32_t>(GetLittle(value, 0, 4));
      return true;
    case DetailsTag::Origin:
      d.origin = value;
      return true;
  }
  d.unknown.push_back({tag, std::string(value)});
  return true;
}

// Each field of a body from `at` on through `take`; false when one does not fit the body or
// `take` refuses its value.
template <typename Take>
bool TakeFields(std::string_view body, std::size_t at, Take take) {
  while (at < body.size()) {
    if (body.size() - at < kFieldHeadBytes) return false;
    const int tag = static_cast<unsigned char>(body[at]);
    const std::size_t size = Little16(body, at + 1);
    at += kFieldHeadBytes;
    if (body.size() - at < size || !take(tag, body.substr(at, size))) return false;
    at += size;
  }
  return true;
}

// A run record's fields as details. A file whose checksum holds was written whole, so a field
// whose value does not fit its tag, or one that runs past the record, comes of a writer other
// than this Pacery: the first is kept as read among the fields not known, the second ends the
// record.
RunDetails DecodeFields(std::string_view fields) {
  RunDetails details;
  TakeFields(fields, 0, [&](int tag, std::string_view value) {
    if (!TakeField(details, tag, value)) details.unknown.push_back({tag, std::string(value)});
    return true;
  });
  return details;
}

constexpr std::size_t kShoeNumberBytes = 4;

// One field of a pair; false for a known tag whose value has the wrong size.
bool TakeShoeField(ShoePair& pair, bool& chosen, int tag, std::string_view value) {
  switch (static_cast<ShoeTag>(tag)) {
    case ShoeTag::Name:
      pair.name = value;
      return true;
    case ShoeTag::Before:
      if (value.size() != 8) return false;
      pair.before_millimetres = static_cast<std::int64_t>(GetLittle64(value, 0));
      return true;
    case ShoeTag::Limit:
      if (value.size() != 8) return false;
      pair.limit_millimetres = static_cast<std::int64_t>(GetLittle64(value, 0));
      return true;
    case ShoeTag::Retired:
      pair.retired = true;
      return true;
    case ShoeTag::Default:
      chosen = true;
      return true;
  }
  pair.unknown.push_back({tag, std::string(value)});
  return true;
}

// A pair into the list; false when its entry is damaged.
bool DecodeShoe(std::string_view body, ShoeList& shoes) {
  if (body.size() < kShoeNumberBytes) return false;
  ShoePair pair;
  pair.id = static_cast<std::uint32_t>(GetLittle(body, 0, 4));
  bool chosen = false;
  const auto take = [&](int tag, std::string_view value) { return TakeShoeField(pair, chosen, tag, value); };
  if (!TakeFields(body, kShoeNumberBytes, take)) return false;
  if (chosen) shoes.default_pair = pair.id;
  shoes.pairs.push_back(std::move(pair));
  return true;
}

// The six record bytes of run i as one number, as RecordKey reads them from a record.
std::uint64_t RunKey(const Log& log, int i) {
  const auto k = static_cast<std::size_t>(i);
  return std::uint64_t{EncodeFileDate(log.runs.date[k])} |
         std::uint64_t{static_cast<std::uint16_t>(log.runs.distance[k])} << 16 |
         std::uint64_t{static_cast<std::uint16_t>(log.runs.time[k])} << 32;
}

// The runs by their key, and among the runs of one key in log order: a record's run is the
// ordinal-th of its key.
class RunsByIdentity {
 public:
  explicit RunsByIdentity(const Log& log) {
    runs_.reserve(static_cast<std::size_t>(log.RunCount()));
    for (int i = 0; i <= log.LastRun; ++i) runs_.emplace_back(RunKey(log, i), i);
    std::sort(runs_.begin(), runs_.end());
  }
  int Find(std::uint64_t key, int ordinal) const {
    const auto first = std::lower_bound(runs_.begin(), runs_.end(), std::pair{key, -1});
    const auto at = first + ordinal;
    return at < runs_.end() && at->first == key ? at->second : -1;
  }

 private:
  std::vector<std::pair<std::uint64_t, int>> runs_;
};

constexpr std::size_t kDeletionHeadBytes = kRunRecordSize + 1 + 8 + 8;

std::string DeletionBody(const DeletedRun& deleted) {
  std::string body = deleted.key;
  body.resize(kRunRecordSize, '\0');
  PutLittle(body, deleted.changed_utc ? 1u : 0u, 1);
  PutLittle64(body, static_cast<std::uint64_t>(deleted.changed_utc.value_or(0)));
  PutLittle64(body, static_cast<std::uint64_t>(deleted.deleted_utc));
  return body + deleted.host;
}

std::optional<DeletedRun> DecodeDeletion(std::string_view body) {
  if (body.size() < kDeletionHeadBytes) return std::nullopt;
  DeletedRun deleted;
  deleted.key = body.substr(0, kRunRecordSize);
  if (GetLittle(body, kRunRecordSize, 1) != 0)
    deleted.changed_utc = static_cast<std::int64_t>(GetLittle64(body, kRunRecordSize + 1));
  deleted.deleted_utc = static_cast<std::int64_t>(GetLittle64(body, kRunRecordSize + 9));
  deleted.host = body.substr(kDeletionHeadBytes);
  return deleted;
}

std::string IdentityText(const RunIdentity& run) {
  const std::int32_t date = DecodeFileDate(static_cast<std::uint16_t>(GetLittle(run.record, 0, 2)));
  const auto hundredths = static_cast<std::int16_t>(GetLittle(run.record, 2, 2));
  const auto seconds = static_cast<std::int16_t>(GetLittle(run.record, 4, 2));
  return RunWords(date, hundredths, seconds);
}

// The date of a key, as the run file stores it.
std::uint16_t DateOfKey(std::uint64_t key) { return static_cast<std::uint16_t>(key & 0xFFFF); }

// Finds the run a record names. This Pacery writes the records in log order, so each is
// looked for from where the last was found, over runs in date order (where runs alike share a
// day, and a run's ordinal is counted among that day's runs). Once a record is not found so
// (a run file changed by another program), the rest are looked for among all the runs sorted.
class RunFinder {
 public:
  explicit RunFinder(const Log& log) : log_(log) {}
  // The run, or -1 when it is not in the log or a record has taken it already.
  int Find(std::uint64_t key, int ordinal) {
    if (!sorted_) {
      if (const int i = FindInOrder(key, ordinal); i >= 0) return i;
      sorted_.emplace(log_);
    }
    const int i = sorted_->Find(key, ordinal);
    return i >= 0 && !log_.runs.details[static_cast<std::size_t>(i)] ? i : -1;
  }

 private:
  int FindInOrder(std::uint64_t key, int ordinal) {
    std::uint64_t previous = previous_;
    for (int i = next_; i <= log_.LastRun; ++i) {
      const std::uint64_t run = RunKey(log_, i);
      if (DateOfKey(run) < DateOfKey(previous)) return -1;
      if (run == key && OrdinalInDay(i, run, previous) == ordinal) {
        next_ = i + 1;
        previous_ = run;
        return i;
      }
      previous = run;
    }
    return -1;
  }
  // Among runs in date order so far: the runs alike before run i are of its day.
  int OrdinalInDay(int i, std::uint64_t run, std::uint64_t previous) const {
    int ordinal = 0;
    for (int j = i - 1; j >= 0 && DateOfKey(previous) == DateOfKey(run); --j) {
      ordinal += previous == run ? 1 : 0;
      previous = j > 0 ? RunKey(log_, j - 1) : 0;
    }
    return ordinal;
  }

  const Log& log_;
  int next_ = 0;
  std::uint64_t previous_ = 0;  // the key of run next_ - 1
  std::optional<RunsByIdentity> sorted_;
};

RunIdentity IdentityIn(std::string_view body) {
  return {std::string(body.substr(0, kRunRecordSize)), static_cast<int>(Little16(body, kRunRecordSize))};
}

// The run records of a file being read, each attached to its run or set aside as it comes.
class RecordsRead {
 public:
  RecordsRead(Log& log, const DetailsSource& source) : log_(log), source_(source), finder_(log) {}

  // The run record of the entry at `at`, by its run's identity alone: its fields are decoded
  // when first used. False for a record too short to name its run.
  bool Take(std::size_t at) {
    const std::string_view bytes = source_.bytes;
    const std::string_view body = bytes.substr(at + kEntryHeadBytes, Little32(bytes, at + 1));
    if (body.size() < kIdentityBytes) return false;
    // A record of no fields holds nothing: it is left out.
    if (body.size() == kIdentityBytes) return true;
    const int i = RunOf(body);
    if (i < 0) {
      aside_.push_back({IdentityIn(body), DecodeFields(body.substr(kIdentityBytes))});
    } else {
      log_.runs.details[static_cast<std::size_t>(i)] =
          DetailsRef(source_, static_cast<std::uint32_t>(at), records_++);
    }
    return true;
  }
  std::uint32_t Records() const { return records_; }
  std::vector<AsideDetails> TakeAside() { return std::move(aside_); }

 private:
  int RunOf(std::string_view body) {
    return finder_.Find(RecordKey(body.substr(0, kRunRecordSize)),
                        static_cast<int>(Little16(body, kRunRecordSize)));
  }

  Log& log_;
  const DetailsSource& source_;
  RunFinder finder_;
  std::uint32_t records_ = 0;
  std::vector<AsideDetails> aside_;
};

}  // namespace

std::vector<RunIdentity> Identities(const Log& log) {
  std::vector<RunIdentity> identities;
  identities.reserve(static_cast<std::size_t>(log.RunCount()));
  std::unordered_map<std::uint64_t, int> seen;
  for (int i = 0; i <= log.LastRun; ++i) {
    std::string record = RunRecord(log.runs.date[i], log.runs.distance[i], log.runs.time[i]);
    const int ordinal = seen[RecordKey(record)]++;
    identities.push_back({std::move(record), ordinal});
  }
  return identities;
}

RunIdentity IdentityOf(const Log& log, int i) {
  const std::string record = RunRecord(log.runs.date[i], log.runs.distance[i], log.runs.time[i]);
  int ordinal = 0;
  for (int j = 0; j < i; ++j) {
    if (RunRecord(log.runs.date[j], log.runs.distance[j], log.runs.time[j]) == record) ++ordinal;
  }
  return {record, ordinal};
}

std::uint32_t RacesCrc(const Log& log) {
  std::string races;
  for (int r = 0; r <= log.LastRace; ++r) races += RaceRecord(log.races.run[r], log.races.description[r]);
  return Crc32(races);
}

std::string EncodeDetails(const Log& log) {
  std::string bytes(kMagic);
  const std::vector<RunIdentity> identities = Identities(log);
  for (int i = 0; i <= log.LastRun; ++i) {
    const DetailsRef& details = log.runs.details[static_cast<std::size_t>(i)];
    const RunIdentity& run = identities[static_cast<std::size_t>(i)];
    if (const DetailsUses* source = details.Source()) {
      // Details as read are written back as read, before the identity their run has now.
      const std::string_view read = static_cast<const DetailsSource*>(source)->bytes;
      PutEntry(bytes, DetailsEntry::Run,
               IdentityBytes(run) + std::string(RecordFields(read, details.EntryAt())));
    } else if (details) {
      PutEntry(bytes, DetailsEntry::Run, RecordBody(run, *details));
    }
  }
  for (const AsideDetails& aside : log.details_file.aside) {
    PutEntry(bytes, DetailsEntry::Run, RecordBody(aside.run, aside.details));
  }
  for (const ShoePair& pair : log.shoes.pairs) {
    PutEntry(bytes, DetailsEntry::Shoe, ShoeBody(pair, log.shoes.default_pair == pair.id));
  }
  for (const DeletedRun& deleted : log.details_file.deleted)
    PutEntry(bytes, DetailsEntry::Deletion, DeletionBody(deleted));
  PutEntry(bytes, DetailsEntry::Races, Little(RacesCrc(log), 4));
  for (const std::string& entry : log.details_file.kept_entries) bytes += entry;
  PutLittle64(bytes, Checksum(bytes));
  return bytes;
}

void DiscardSource(const DetailsUses& source) { delete &static_cast<const DetailsSource&>(source); }

const RunDetails& DecodedDetails(const DetailsUses& uses, std::uint32_t at, std::uint32_t entry) {
  const auto& source = static_cast<const DetailsSource&>(uses);
  if (source.decoded.empty()) source.decoded.resize(source.records);
  std::unique_ptr<const RunDetails>& details = source.decoded[entry];
  if (!details) details = std::make_unique<const RunDetails>(DecodeFields(RecordFields(source.bytes, at)));
  return *details;
}

DetailsRead ReadDetails(Log& log, std::string_view bytes) { return ReadDetails(log, std::string(bytes)); }

DetailsRead ReadDetails(Log& log, std::string&& file) {
  DetailsRead read;
  log.details_file = {};
  log.shoes = {};
  const auto no_details = [&] {
    for (int i = 0; i <= log.LastRun; ++i) log.runs.details[static_cast<std::size_t>(i)] = nullptr;
  };
  no_details();
  const auto damaged = [&](const std::string& why) {
    no_details();
    read.status = Status::Failure(std::string(kDetailsFile) + " " + why);
    log.details_file.damage = read.status;
    return read;
  };
  auto& source = *new DetailsSource;
  source.bytes = std::move(file);
  // Held while it is read; it stays as long as a run's details are its records.
  const DetailsRef held(source, 0, 0);
  const std::string_view bytes = source.bytes;
  if (bytes.size() < kMagic.size() + kChecksumBytes || bytes.substr(0, kMagic.size()) != kMagic) {
    return damaged("is not a details file of this Pacery");
  }
  const std::size_t end = bytes.size() - kChecksumBytes;
  ChecksumAhead checksum(bytes.substr(0, end));

  // A damaged file attaches nothing: what it attached before the damage was met is undone.
  RecordsRead records(log, source);
  std::vector<DeletedRun> deleted;
  std::vector<std::string> kept;
  ShoeList shoes;
  for (std::size_t at = kMagic.size(); at < end;) {
    checksum.Through(at + kEntryHeadBytes + kIdentityBytes);
    if (end - at < kEntryHeadBytes) return damaged("is damaged");
    const std::size_t size = Little32(bytes, at + 1);
    if (end - at - kEntryHeadBytes < size) return damaged("is damaged");
    const auto kind = static_cast<DetailsEntry>(GetLittle(bytes, at, 1));
    const std::string_view body = bytes.substr(at + kEntryHeadBytes, size);
    if (kind == DetailsEntry::Races) {
      if (body.size() != 4) return damaged("is damaged");
      log.details_file.races_crc = static_cast<std::uint32_t>(GetLittle(body, 0, 4));
    } else if (kind == DetailsEntry::Deletion) {
      std::optional<DeletedRun> deletion = DecodeDeletion(body);
      if (!deletion) return damaged("is damaged");
      deleted.push_back(std::move(*deletion));
    } else if (kind == DetailsEntry::Shoe) {
      if (!DecodeShoe(body, shoes)) return damaged("is damaged");
    } else if (kind != DetailsEntry::Run) {
      kept.emplace_back(bytes.substr(at, kEntryHeadBytes + size));
    } else if (!records.Take(at)) {
      return damaged("is damaged");
    }
    at += kEntryHeadBytes + size;
  }
  if (GetLittle64(bytes, end) != checksum.Whole()) return damaged("is damaged");
  source.records = records.Records();
  log.details_file.aside = records.TakeAside();
  read.set_aside = static_cast<int>(log.details_file.aside.size());
  log.details_file.deleted = std::move(deleted);
  log.details_file.kept_entries = std::move(kept);
  log.shoes = std::move(shoes);
  return read;
}

std::string SetAsideNotice(const Log& log) {
  const std::vector<AsideDetails>& aside = log.details_file.aside;
  if (aside.empty()) return {};
  std::string text = "DETAILS OF " + GroupedCount(static_cast<long long>(aside.size())) +
                     (aside.size() == 1 ? " RUN" : " RUNS") + " NOT IN THE LOG KEPT ASIDE IN " +
                     std::string(kDetailsFile) + ": ";
  for (std::size_t k = 0; k < aside.size() && k < static_cast<std::size_t>(kAsideNamed); ++k) {
    text += (k == 0 ? "" : ", ") + IdentityText(aside[k].run);
  }
  if (aside.size() > static_cast<std::size_t>(kAsideNamed)) {
    text += " AND " + GroupedCount(static_cast<long long>(aside.size()) - kAsideNamed) + " MORE";
  }
  return text;
}

}  // namespace pacery
