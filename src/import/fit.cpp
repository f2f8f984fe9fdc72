// The FIT reader: a watch's binary activity file. A file is a header (its size, the size of the
// records, ".FIT", and from 14 bytes on a CRC of its first 12), the records, and a CRC of all
// before it; several such files may follow one another and are read as one. A record is a
// definition (the layout of a local message type: global number, byte order, fields) or data
// in a layout defined before it; a compressed-timestamp header is data of local types 0 to 3.
// Every session whose sport is running is one run; a file without sessions gives its run from
// its laps, or else from its records. Anything that does not add up (a base type the format
// does not define among them) makes the whole file unreadable, so a damaged file gives no
// runs rather than wrong ones.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/formats.h"
#include "import/values.h"

namespace pacery {

namespace {

constexpr std::int64_t kFitEpoch = 631065600;  // 1989-12-31 00:00 UTC in Unix seconds
constexpr std::size_t kShortestHeader = 12;
constexpr std::size_t kHeaderWithCrc = 14;
constexpr int kLocalTypes = 16;
constexpr std::uint16_t kFileIdMessage = 0;
constexpr std::uint16_t kSportMessage = 12;
constexpr std::uint16_t kSessionMessage = 18;
constexpr std::uint16_t kLapMessage = 19;
constexpr std::uint16_t kRecordMessage = 20;

// Fields, and their units. The session and the lap share their numbers for these.
constexpr std::uint8_t kTimestampField = 253;    // seconds since kFitEpoch, in every message
constexpr std::uint8_t kFileTypeField = 0;       // of file_id: enum
constexpr std::uint8_t kSportSportField = 0;     // of sport: enum
constexpr std::uint8_t kStartTimeField = 2;      // seconds since kFitEpoch
constexpr std::uint8_t kSessionSportField = 5;   // enum
constexpr std::uint8_t kElapsedTimeField = 7;    // milliseconds
constexpr std::uint8_t kTimerTimeField = 8;      // milliseconds
constexpr std::uint8_t kDistanceField = 9;       // centimetres
constexpr std::uint8_t kLapSportField = 25;      // enum
constexpr std::uint8_t kAverageHeartField = 16;  // of the session: beats a minute
constexpr std::uint8_t kMaxHeartField = 17;      // of the session: beats a minute
constexpr std::uint8_t kNoUint8 = 0xFF;
constexpr std::uint8_t kRecordDistanceField = 5;  // centimetres
constexpr std::uint8_t kActivityFileType = 4;
constexpr std::uint8_t kRunningSport = 1;
constexpr std::uint32_t kNoUint32 = 0xFFFFFFFF;
constexpr std::uint8_t kNoEnum = 0xFF;
constexpr std::uint32_t kCompressedTimeMask = 0x1F;

constexpr std::array<std::string_view, 18> kSportNames = {"generic",
                                                          "running",
                                                          "cycling",
                                                          "transition",
                                                          "fitness equipment",
                                                          "swimming",
                                                          "basketball",
                                                          "soccer",
                                                          "tennis",
                                                          "american football",
                                                          "training",
                                                          "walking",
                                                          "cross-country skiing",
                                                          "alpine skiing",
                                                          "snowboarding",
                                                          "rowing",
                                                          "mountaineering",
                                                          "hiking"};

// The base types of fields the format defines, from enum (0x00) to uint64z (0x90); a file
// with any other may lay out its fields in ways this reader cannot know.
constexpr std::array<std::uint8_t, 17> kBaseTypes = {0x00, 0x01, 0x02, 0x83, 0x84, 0x85, 0x86, 0x07, 0x88,
                                                     0x89, 0x0A, 0x8B, 0x8C, 0x0D, 0x8E, 0x8F, 0x90};

bool IsBaseType(std::uint8_t type) {
  return std::find(kBaseTypes.begin(), kBaseTypes.end(), type) != kBaseTypes.end();
}

std::string SportName(std::uint8_t sport) {
  if (sport < kSportNames.size()) return std::string(kSportNames[sport]);
  return "sport " + std::to_string(sport);
}

// The FIT CRC-16 (polynomial 0x8005, reflected, starting at 0) of one more byte.
std::uint16_t CrcStep(std::uint16_t crc, std::uint8_t byte) {
  crc ^= byte;
  for (int bit = 0; bit < 8; ++bit)
    crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  return crc;
}

// The bytes of a FIT file in order, with the running CRC of all taken since the last reset.
class FitBytes {
 public:
  explicit FitBytes(ByteSource& source) : source_(source) {}

  // Exactly `count` bytes into `out` (null: thrown away); false when the bytes run out.
  bool Take(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
      if (!Fill()) return false;
      const std::size_t n = std::min(count, piece_.size());
      for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<std::uint8_t>(piece_[i]);
        crc_ = CrcStep(crc_, byte);
        if (out != nullptr) *out++ = byte;
      }
      piece_.remove_prefix(n);
      count -= n;
      taken_ += n;
    }
    return true;
  }
  bool AtEnd() { return !Fill(); }
  void ResetCrc() { crc_ = 0; }
  std::uint16_t Crc() const { return crc_; }
  std::uint64_t Taken() const { return taken_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fill() {
    if (piece_.empty() && !ended_) {
      if (!source_.Next(piece_, error_)) piece_ = {};
      ended_ = piece_.empty();
    }
    return !piece_.empty();
  }

  ByteSource& source_;
  std::string_view piece_;
  bool ended_ = false;
  std::uint16_t crc_ = 0;
  std::uint64_t taken_ = 0;
  std::string error_;
};

struct FieldLayout {
  std::uint8_t number = 0;
  std::uint8_t size = 0;
};

// What a run is made of, from a session, from laps summed or from records.
struct Summary {
  std::uint32_t start = kNoUint32;
  std::uint32_t elapsed = kNoUint32;
  std::uint32_t timer = kNoUint32;
  std::uint32_t distance = kNoUint32;
  std::uint8_t sport = kNoEnum;
  std::uint8_t average_heart = kNoUint8;
  std::uint8_t max_heart = kNoUint8;
};

// Adds a lap's value to the laps' sum; a value no lap gives stays unknown.
void AddTo(std::uint32_t& sum, std::uint32_t value) {
  if (value == kNoUint32) return;
  sum = sum == kNoUint32 ? value : sum + value;
}

struct MessageLayout {
  bool defined = false;
  bool big_endian = false;
  std::uint16_t global = 0;
  std::vector<FieldLayout> fields;
  std::size_t size = 0;  // bytes of a data message, developer fields included
  // Where a record's timestamp and distance lie in it, found once at its definition, as a
  // file holds a record a second; -1 for none.
  int timestamp_at = -1;
  int distance_at = -1;
};

std::uint32_t Unsigned(const std::uint8_t* bytes, std::size_t size, bool big_endian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = big_endian ? i : size - 1 - i;
    value = value << 8 | bytes[at];
  }
  return value;
}

class FitReader {
 public:
  FitReader(ByteSource& source, const LocalDateOf& local_date) : bytes_(source), local_date_(local_date) {}

  FileResult Read() {
    if (bytes_.AtEnd()) return Unreadable(bytes_.Error().empty() ? "an empty file" : bytes_.Error());
    // Chained files: read until the bytes end exactly after a file's CRC.
    while (!bytes_.AtEnd()) {
      if (const auto error = ReadOneFile()) return Unreadable(*error);
    }
    if (!bytes_.Error().empty()) return Unreadable(bytes_.Error());
    AddRunWithoutSession();
    return result_;
  }

 private:
  static FileResult Unreadable(std::string reason) { return {false, "FIT: " + reason, {}}; }

  std::string CutShort() const { return bytes_.Error().empty() ? "cut short" : bytes_.Error(); }

  std::optional<std::string> ReadOneFile() {
    bytes_.ResetCrc();
    std::array<std::uint8_t, 255> header{};
    if (!bytes_.Take(header.data(), 1)) return CutShort();
    const std::size_t header_size = header[0];
    if (header_size < kShortestHeader) return "header of " + std::to_string(header_size) + " bytes";
    if (!bytes_.Take(header.data() + 1, header_size - 1)) return CutShort();
    if (std::string_view(reinterpret_cast<const char*>(header.data()) + 8, 4) != ".FIT")
      return "no .FIT in the header";
    if (header_size >= kHeaderWithCrc) {
      const std::uint16_t stated = static_cast<std::uint16_t>(Unsigned(header.data() + 12, 2, false));
      std::uint16_t crc = 0;
      for (std::size_t i = 0; i < kShortestHeader; ++i) crc = CrcStep(crc, header[i]);
      if (stated != 0 && stated != crc) return std::string("bad header CRC");
    }
    const std::uint64_t records_size = Unsigned(header.data() + 4, 4, false);
    const std::uint64_t records_end = bytes_.Taken() + records_size;
    layouts_ = {};
    while (bytes_.Taken() < records_end) {
      if (const auto error = ReadRecord(records_end)) return error;
    }
    std::array<std::uint8_t, 2> crc{};
    if (!bytes_.Take(crc.data(), crc.size())) return CutShort();
    // The CRC of everything including its own two bytes is 0 when they match.
    if (bytes_.Crc() != 0) return std::string("bad CRC");
    return std::nullopt;
  }

  std::optional<std::string> ReadRecord(std::uint64_t records_end) {
    std::uint8_t record_header = 0;
    if (!bytes_.Take(&record_header, 1)) return CutShort();
    const bool compressed_timestamp = (record_header & 0x80) != 0;
    if (!compressed_timestamp && (record_header & 0x40) != 0) {
      return ReadDefinition(record_header & 0x0F, (record_header & 0x20) != 0, records_end);
    }
    const int local = compressed_timestamp ? (record_header >> 5) & 0x03 : record_header & 0x0F;
    const MessageLayout& layout = layouts_[static_cast<std::size_t>(local)];
    if (!layout.defined) return "data of local message " + std::to_string(local) + " before its definition";
    // Only the messages a run is made of are kept; any other is passed over.
    const bool wanted = IsWanted(layout.global);
    message_.resize(wanted ? layout.size : 0);
    if (const auto error = TakeRecordBytes(wanted ? message_.data() : nullptr, layout.size, records_end)) {
      return error;
    }
    if (compressed_timestamp) timestamp_ = CompressedTime(record_header & kCompressedTimeMask);
    if (wanted) ReadMessage(layout, compressed_timestamp);
    return std::nullopt;
  }

  static bool IsWanted(std::uint16_t global) {
    return global == kFileIdMessage || global == kSportMessage || global == kSessionMessage ||
           global == kLapMessage || global == kRecordMessage;
  }

  // A compressed header's time: the last full timestamp with its low bits replaced, rolled on
  // when the offset is below them.
  std::uint32_t CompressedTime(std::uint32_t offset) const {
    if (timestamp_ == kNoUint32) return kNoUint32;
    std::uint32_t time = (timestamp_ & ~kCompressedTimeMask) | offset;
    if (offset < (timestamp_ & kCompressedTimeMask)) time += kCompressedTimeMask + 1;
    return time;
  }

  // The next `count` bytes into `out` (passed over for null), which must all lie before the
  // end the header gave the records.
  std::optional<std::string> TakeRecordBytes(std::uint8_t* out, std::size_t count,
                                             std::uint64_t records_end) {
    if (bytes_.Taken() + count > records_end) return std::string("records run past the stated size");
    if (!bytes_.Take(out, count)) return CutShort();
    return std::nullopt;
  }

  std::optional<std::string> ReadDefinition(int local, bool developer_fields, std::uint64_t records_end) {
    std::array<std::uint8_t, 5> fixed{};  // reserved, byte order, global number, field count
    if (const auto error = TakeRecordBytes(fixed.data(), fixed.size(), records_end)) return error;
    if (fixed[1] > 1) return "byte order " + std::to_string(fixed[1]);
    MessageLayout layout;
    layout.defined = true;
    layout.big_endian = fixed[1] == 1;
    layout.global = static_cast<std::uint16_t>(Unsigned(fixed.data() + 2, 2, layout.big_endian));
    std::array<std::uint8_t, 3 * 255> fields{};
    const std::size_t field_bytes = 3 * std::size_t{fixed[4]};
    if (const auto error = TakeRecordBytes(fields.data(), field_bytes, records_end)) return error;
    for (std::size_t i = 0; i < fixed[4]; ++i) {
      const std::uint8_t base_type = fields[3 * i + 2];
      if (!IsBaseType(base_type)) {
        return "field " + std::to_string(fields[3 * i]) + " of undefined base type " +
               std::to_string(base_type);
      }
      layout.fields.push_back({fields[3 * i], fields[3 * i + 1]});
      if (fields[3 * i + 1] == 4 && fields[3 * i] == kTimestampField)
        layout.timestamp_at = static_cast<int>(layout.size);
      if (fields[3 * i + 1] == 4 && fields[3 * i] == kRecordDistanceField)
        layout.distance_at = static_cast<int>(layout.size);
      layout.size += fields[3 * i + 1];
    }
    if (developer_fields) {
      // Developer fields are counted for the size and otherwise passed over.
      std::uint8_t count = 0;
      if (const auto error = TakeRecordBytes(&count, 1, records_end)) return error;
      const std::size_t developer_bytes = 3 * std::size_t{count};
      if (const auto error = TakeRecordBytes(fields.data(), developer_bytes, records_end)) return error;
      for (std::size_t i = 0; i < count; ++i) layout.size += fields[3 * i + 1];
    }
    layouts_[static_cast<std::size_t>(local)] = std::move(layout);
    return std::nullopt;
  }

  // Calls `use(number, value)` for each 4-byte and 1-byte field of the message in hand, the
  // value in the message's byte order. A field of another size than its type's is not one
  // this reader can trust.
  template <typename Use>
  void ForEachValue(const MessageLayout& layout, Use use) const {
    std::size_t at = 0;
    for (const FieldLayout& field : layout.fields) {
      const std::uint8_t* value = message_.data() + at;
      at += field.size;
      if (field.size == 4 || field.size == 1)
        use(field.number, field.size, Unsigned(value, field.size, layout.big_endian));
    }
  }

  void ReadMessage(const MessageLayout& layout, bool compressed_timestamp) {
    if (layout.global == kSessionMessage || layout.global == kLapMessage) {
      Summary summary;
      const std::uint8_t sport_field = layout.global == kSessionMessage ? kSessionSportField : kLapSportField;
      ForEachValue(layout, [&](std::uint8_t number, std::uint8_t size, std::uint32_t value) {
        if (size == 1 && number == sport_field) summary.sport = static_cast<std::uint8_t>(value);
        if (size == 1 && number == kAverageHeartField)
          summary.average_heart = static_cast<std::uint8_t>(value);
        if (size == 1 && number == kMaxHeartField) summary.max_heart = static_cast<std::uint8_t>(value);
        if (size != 4) return;
        if (number == kTimestampField) timestamp_ = value;
        if (number == kStartTimeField) summary.start = value;
        if (number == kElapsedTimeField) summary.elapsed = value;
        if (number == kTimerTimeField) summary.timer = value;
        if (number == kDistanceField) summary.distance = value;
      });
      if (layout.global == kSessionMessage)
        result_.activities.push_back(ActivityOf(summary));
      else
        AddLap(summary);
      return;
    }
    if (layout.global == kRecordMessage) return ReadRecordMessage(layout, compressed_timestamp);
    ForEachValue(layout, [&](std::uint8_t number, std::uint8_t size, std::uint32_t value) {
      if (layout.global == kFileIdMessage && size == 1 && number == kFileTypeField)
        file_type_ = static_cast<std::uint8_t>(value);
      if (layout.global == kSportMessage && size == 1 && number == kSportSportField)
        sport_ = static_cast<std::uint8_t>(value);
    });
  }

  void ReadRecordMessage(const MessageLayout& layout, bool compressed_timestamp) {
    const auto value_at = [&](int at) {
      return at < 0 ? kNoUint32 : Unsigned(message_.data() + at, 4, layout.big_endian);
    };
    if (layout.timestamp_at >= 0 && !compressed_timestamp) timestamp_ = value_at(layout.timestamp_at);
    AddRecord(value_at(layout.distance_at));
  }

  void AddLap(const Summary& lap) {
    ++laps_count_;
    if (laps_.start == kNoUint32) laps_.start = lap.start;
    if (laps_.sport == kNoEnum) laps_.sport = lap.sport;
    AddTo(laps_.elapsed, lap.elapsed);
    AddTo(laps_.timer, lap.timer);
    AddTo(laps_.distance, lap.distance);
  }

  void AddRecord(std::uint32_t distance) {
    if (timestamp_ == kNoUint32) return;
    if (first_record_time_ == kNoUint32) first_record_time_ = timestamp_;
    last_record_time_ = timestamp_;
    if (distance != kNoUint32) last_record_distance_ = distance;
  }

  // Without a session the laps tell the run, else the records; a file that is no activity
  // (a course, a workout) or holds none of them is one line saying so.
  void AddRunWithoutSession() {
    const bool activity_file = file_type_ == kNoEnum || file_type_ == kActivityFileType;
    if (!result_.activities.empty()) return;
    if (activity_file && laps_count_ > 0) {
      Summary laps = laps_;
      if (laps.sport == kNoEnum) laps.sport = sport_;
      result_.activities.push_back(ActivityOf(laps));
    } else if (activity_file && first_record_time_ != kNoUint32) {
      Summary records;
      records.start = first_record_time_;
      records.elapsed = (last_record_time_ - first_record_time_) * 1000;
      records.distance = last_record_distance_;
      records.sport = sport_;
      result_.activities.push_back(ActivityOf(records));
    } else {
      FoundActivity none;
      none.skipped = std::string(kNoActivityInFile);
      result_.activities.push_back(std::move(none));
    }
  }

  FoundActivity ActivityOf(const Summary& summary) const {
    FoundActivity activity;
    activity.is_run = summary.sport == kRunningSport;
    if (summary.start != kNoUint32) {
      activity.start = kFitEpoch + summary.start;
      activity.date = local_date_(*activity.start);
    }
    // The elapsed time is the run's; a file that gives only the timer's is taken at its word.
    const std::uint32_t time = summary.elapsed != kNoUint32 ? summary.elapsed : summary.timer;
    if (time != kNoUint32) activity.seconds = Seconds(time);
    if (summary.timer != kNoUint32) activity.moving_seconds = Seconds(summary.timer);
    // Centimetres to hundredths of a mile (1609.344 cm), halves up, in whole numbers.
    if (summary.distance != kNoUint32) {
      activity.hundredths = (std::int64_t{summary.distance} * 2000 + 1609344) / (2 * 1609344);
    }
    AddDetails(summary, activity.details);
    if (!activity.is_run)
      activity.skipped = summary.sport == kNoEnum ? "no sport given" : SportName(summary.sport);
    else if (summary.start == kNoUint32)
      activity.skipped = "no start time";
    else if (time == kNoUint32)
      activity.skipped = "no time";
    else if (summary.distance == kNoUint32)
      activity.skipped = "no distance";
    return activity;
  }

  // The session's heart rates, its sport and its exact distance (centimetres).
  static void AddDetails(const Summary& summary, RunDetails& details) {
    if (summary.average_heart != kNoUint8 && summary.average_heart > 0)
      details.average_heart_rate = summary.average_heart;
    if (summary.max_heart != kNoUint8 && summary.max_heart > 0) details.max_heart_rate = summary.max_heart;
    if (summary.sport != kNoEnum) details.sport = SportName(summary.sport);
    if (summary.distance != kNoUint32) details.millimetres = std::int64_t{summary.distance} * 10;
  }

  static std::int64_t Seconds(std::uint32_t milliseconds) {
    return (std::int64_t{milliseconds} + 500) / 1000;
  }

  FitBytes bytes_;
  const LocalDateOf& local_date_;
  std::array<MessageLayout, kLocalTypes> layouts_;
  std::vector<std::uint8_t> message_;
  std::uint32_t timestamp_ = kNoUint32;  // the last full timestamp, for compressed headers
  std::uint8_t file_type_ = kNoEnum;
  std::uint8_t sport_ = kNoEnum;
  Summary laps_;
  int laps_count_ = 0;
  std::uint32_t first_record_time_ = kNoUint32;
  std::uint32_t last_record_time_ = kNoUint32;
  std::uint32_t last_record_distance_ = kNoUint32;
  FileResult result_;
};

}  // namespace

FileResult ReadFit(ByteSource& source, const LocalDateOf& local_date) {
  return FitReader(source, local_date).Read();
}

}  // namespace pacery
