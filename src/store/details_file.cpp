#include "store/details_file.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

#include "store/datafiles.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/little_endian.h"

namespace pacery {

namespace {

constexpr std::string_view kMagic = "PACERYD1";
constexpr std::size_t kEntryHeadBytes = 5;  // the kind and the body's length
constexpr std::size_t kFieldHeadBytes = 3;  // the tag and the value's length
constexpr std::size_t kIdentityBytes = kRunRecordSize + 2;
constexpr std::size_t kCrcBytes = 4;
// How many runs a notice of details set aside names before it only counts the rest.
constexpr int kAsideNamed = 3;

std::uint32_t Crc32(std::string_view bytes) {
  const auto crc =
      crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  return static_cast<std::uint32_t>(crc);
}

void PutLittle64(std::string& bytes, std::uint64_t value) {
  PutLittle(bytes, static_cast<std::uint32_t>(value & 0xFFFFFFFFu), 4);
  PutLittle(bytes, static_cast<std::uint32_t>(value >> 32), 4);
}

std::uint64_t GetLittle64(std::string_view bytes, std::size_t at) {
  return GetLittle(bytes, at, 4) | (std::uint64_t{GetLittle(bytes, at + 4, 4)} << 32);
}

// The six record bytes as one number, to count the runs that share them.
std::uint64_t RecordKey(std::string_view record) {
  return GetLittle(record, 0, 4) | (std::uint64_t{GetLittle(record, 4, 2)} << 32);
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
  for (const UnknownField& field : unknown) {
    PutLittle(body, static_cast<std::uint8_t>(field.tag), 1);
    PutLittle(body, static_cast<std::uint32_t>(field.bytes.size()), 2);
    body += field.bytes;
  }
}

std::string RecordBody(const RunIdentity& run, const RunDetails& d) {
  std::string body = run.record;
  PutLittle(body, static_cast<std::uint32_t>(run.ordinal), 2);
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

// One field's value into the details; false for a known tag whose value has the wrong size.
bool TakeField(RunDetails& d, int tag, std::string_view value) {
  const auto fixed = [&](std::size_t size) { return value.size() == size; };
  switch (static_cast<DetailsTag>(tag)) {
    case DetailsTag::Start:
      if (!fixed(10)) return false;
      d.start = StartTime{static_cast<std::int64_t>(GetLittle64(value, 0)),
                          static_cast<std::int16_t>(GetLittle(value, 8, 2))};
      return true;
    case DetailsTag::Millimetres:
      if (!fixed(4)) return false;
      d.millimetres = GetLittle(value, 0, 4);
      return true;
    case DetailsTag::MovingSeconds:
      if (!fixed(4)) return false;
      d.moving_seconds = GetLittle(value, 0, 4);
      return true;
    case DetailsTag::AverageHeart:
      if (!fixed(2)) return false;
      d.average_heart_rate = static_cast<int>(GetLittle(value, 0, 2));
      return true;
    case DetailsTag::MaxHeart:
      if (!fixed(2)) return false;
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
      if (!fixed(8)) return false;
      d.strava_id = GetLittle64(value, 0);
      return true;
    case DetailsTag::SourceRace:
      d.source_race = true;
      return true;
    case DetailsTag::Sport:
      d.sport = value;
      return true;
    case DetailsTag::Changed:
      if (value.size() < 8) return false;
      d.changed_utc = static_cast<std::int64_t>(GetLittle64(value, 0));
      d.changed_host = value.substr(8);
      return true;
    case DetailsTag::Shoe:
      if (!fixed(4)) return false;
      d.shoe = static_cast<std::uint32_t>(GetLittle(value, 0, 4));
      return true;
    case DetailsTag::Origin:
      if (!fixed(kRunRecordSize)) return false;
      d.origin = value;
      return true;
  }
  d.unknown.push_back({tag, std::string(value)});
  return true;
}

struct Record {
  RunIdentity run;
  RunDetails details;
};

// Each field of a body from `at` on through `take`; false when one does not fit the body or
// `take` refuses its value.
template <typename Take>
bool TakeFields(std::string_view body, std::size_t at, Take take) {
  while (at < body.size()) {
    if (body.size() - at < kFieldHeadBytes) return false;
    const int tag = static_cast<int>(GetLittle(body, at, 1));
    const std::size_t size = GetLittle(body, at + 1, 2);
    at += kFieldHeadBytes;
    if (body.size() - at < size || !take(tag, body.substr(at, size))) return false;
    at += size;
  }
  return true;
}

std::optional<Record> DecodeRecord(std::string_view body) {
  if (body.size() < kIdentityBytes) return std::nullopt;
  Record record;
  record.run.record = body.substr(0, kRunRecordSize);
  record.run.ordinal = static_cast<int>(GetLittle(body, kRunRecordSize, 2));
  const auto take = [&](int tag, std::string_view value) { return TakeField(record.details, tag, value); };
  if (!TakeFields(body, kIdentityBytes, take)) return std::nullopt;
  return record;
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
  return LongDate(date) + " " + HundredthsText(hundredths) + " " + HoursMinutesSeconds(seconds);
}

// One record onto the run it names, or aside; false for a record that does not read.
bool Attach(Log& log, const RunsByIdentity& runs, std::string_view body, DetailsRead& read) {
  std::optional<Record> record = DecodeRecord(body);
  if (!record) return false;
  if (record->details.Empty()) return true;
  const int i = runs.Find(RecordKey(record->run.record), record->run.ordinal);
  if (i >= 0 && !log.runs.details[static_cast<std::size_t>(i)]) {
    log.runs.details[static_cast<std::size_t>(i)] =
        std::make_shared<const RunDetails>(std::move(record->details));
    return true;
  }
  log.details_file.aside.push_back({std::move(record->run), std::move(record->details)});
  ++read.set_aside;
  return true;
}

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
    const RunDetails* details = DetailsOf(log, i);
    if (details)
      PutEntry(bytes, DetailsEntry::Run, RecordBody(identities[static_cast<std::size_t>(i)], *details));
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
  PutLittle(bytes, Crc32(bytes), static_cast<int>(kCrcBytes));
  return bytes;
}

DetailsRead ReadDetails(Log& log, std::string_view bytes) {
  DetailsRead read;
  log.details_file = {};
  log.shoes = {};
  const auto damaged = [&](std::string why) {
    read.damage = std::string(kDetailsFile) + " " + why;
    log.details_file.damage = read.damage;
    return read;
  };
  if (bytes.size() < kMagic.size() + kCrcBytes || bytes.substr(0, kMagic.size()) != kMagic) {
    return damaged("is not a details file of this Pacery");
  }
  const std::size_t end = bytes.size() - kCrcBytes;
  if (GetLittle(bytes, end, static_cast<int>(kCrcBytes)) != Crc32(bytes.substr(0, end)))
    return damaged("is damaged");

  // Checked whole before anything is attached, so that a damaged file attaches nothing.
  for (std::size_t at = kMagic.size(); at < end;) {
    if (end - at < kEntryHeadBytes) return damaged("is damaged");
    const std::size_t size = GetLittle(bytes, at + 1, 4);
    if (end - at - kEntryHeadBytes < size) return damaged("is damaged");
    at += kEntryHeadBytes + size;
  }
  const RunsByIdentity runs(log);
  std::vector<DeletedRun> deleted;
  std::vector<std::string> kept;
  ShoeList shoes;
  for (std::size_t at = kMagic.size(); at < end;) {
    const auto kind = static_cast<DetailsEntry>(GetLittle(bytes, at, 1));
    const std::size_t size = GetLittle(bytes, at + 1, 4);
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
    } else if (!Attach(log, runs, body, read)) {
      return damaged("is damaged");
    }
    at += kEntryHeadBytes + size;
  }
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
