// The two XML formats, read through expat as a stream so that memory stays flat however long
// the file: TCX (Garmin's training centre file: Activities, each with laps) and GPX 1.0 and 1.1
// (tracks of segments of timed points). Element names are matched by their local part, so a
// namespace or a prefix changes nothing. A file that is not well-formed XML, or whose root is
// not the format's, is unreadable; one that is well-formed but holds no activity (a course, a
// workout, routes or waypoints alone) gives one line that says so. A track's length is
// measured along geodesics of the WGS84 ellipsoid, as a watch's own software measures it.
#include <expat.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "import/formats.h"
#include "import/geodesic.h"
#include "import/heart_rates.h"
#include "import/values.h"

namespace pacery {

namespace {

constexpr char kNamespaceSeparator = '|';
constexpr std::size_t kDeepestNesting = 256;
constexpr std::size_t kLongestText = 256;
// Expat holds a tag or a comment whole until it ends; this much without one ending is no
// activity file, and reading on would only grow the buffer.
constexpr std::int64_t kMostBytesInOneToken = 16 << 20;
constexpr std::size_t kFeedSize = std::size_t{64} * 1024;  // a number or a time; anything longer is no value
constexpr std::string_view kStravaRunTypeCode = "9";

std::string_view LocalName(const XML_Char* name) {
  std::string_view full(name);
  const std::size_t separator = full.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? full : full.substr(separator + 1);
}

std::optional<std::string_view> Attribute(const XML_Char** attributes, std::string_view wanted) {
  for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
    if (LocalName(attributes[i]) == wanted) return std::string_view(attributes[i + 1]);
  }
  return std::nullopt;
}

// Drives expat over a byte source and keeps the path of open elements; a format says which
// elements' text it wants and what to do at each start and end.
class XmlReader {
 public:
  explicit XmlReader(std::string_view root) : root_(root) {}
  virtual ~XmlReader() = default;
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  FileResult Read(ByteSource& source, std::string_view format) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (parser == nullptr) return FileResult::Failure("out of memory");
    parser_ = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &XmlReader::OnStart, &XmlReader::OnEnd);
    XML_SetCharacterDataHandler(parser, &XmlReader::OnText);
    XML_SetCommentHandler(parser, [](void* self, const XML_Char*) { static_cast<XmlReader*>(self)->Mark(); });
    // No activity file declares entities; refusing them keeps expansion out altogether.
    XML_SetEntityDeclHandler(parser, &XmlReader::OnEntity);
    Status read;
    bool parsed = true;
    std::int64_t fed = 0;
    bool ended = false;
    while (parsed && !ended) {
      std::string_view piece;
      read = source.Next(piece);
      if (!read.ok()) break;
      ended = piece.empty();
      // Fed in bounded parts, so that expat's int sizes hold and a tag too long is caught early.
      do {
        const std::string_view part = piece.substr(0, kFeedSize);
        piece.remove_prefix(part.size());
        parsed = XML_Parse(parser, part.data(), static_cast<int>(part.size()), ended) == XML_STATUS_OK;
        fed += static_cast<std::int64_t>(part.size());
        if (parsed && fed - last_event_at_ > kMostBytesInOneToken) {
          refusal_ = Status::Failure("a tag or comment longer than " +
                                     std::to_string(kMostBytesInOneToken >> 20) + " MB");
          parsed = false;
        }
      } while (parsed && !piece.empty());
    }
    if (read.ok() && !parsed) {
      read = Status::Failure(refusal_.ok() ? std::string(format) + ": not XML (" +
                                                 XML_ErrorString(XML_GetErrorCode(parser)) + " at line " +
                                                 std::to_string(XML_GetCurrentLineNumber(parser)) + ")"
                                           : std::string(format) + ": " + refusal_.Reason());
    }
    XML_ParserFree(parser);
    if (!read.ok()) return read;
    return std::move(activities_);
  }

 protected:
  virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
  virtual void End(std::string_view name, std::string_view text) = 0;

  // Whether the element now ending is the root.
  bool AtRoot() const { return path_.size() == 1; }
  // The file's one line when it held no activity at all.
  void NoteWhenNoActivity() {
    if (!activities_.empty()) return;
    FoundActivity none;
    none.skipped = std::string(kNoActivityInFile);
    activities_.push_back(std::move(none));
  }

  // One more activity of the file, which ends its reading once past the file's limits.
  void AddActivity(FoundActivity activity) {
    if (Status added = limit_.Add(activities_, std::move(activity)); !added.ok()) Refuse(added.Reason());
  }

  // The name of the element `up` levels above the current one (0: itself), or "".
  std::string_view Open(std::size_t up) const {
    return up < path_.size() ? std::string_view(path_[path_.size() - 1 - up]) : std::string_view();
  }
  void Refuse(std::string reason) {
    if (refusal_.ok()) refusal_ = Status::Failure(std::move(reason));
    XML_StopParser(parser_, XML_FALSE);
  }

  std::vector<FoundActivity> activities_;

 private:
  ActivityLimit limit_;
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto& reader = *static_cast<XmlReader*>(self);
    reader.Mark();
    const std::string_view local = LocalName(name);
    if (reader.path_.empty() && local != reader.root_) {
      reader.Refuse("no " + std::string(reader.root_) + " element at the root");
      return;
    }
    if (reader.path_.size() >= kDeepestNesting) {
      reader.Refuse("elements nested too deep");
      return;
    }
    reader.path_.emplace_back(local);
    reader.text_.clear();
    reader.Start(local, attributes);
  }
  static void OnEnd(void* self, const XML_Char*) {
    auto& reader = *static_cast<XmlReader*>(self);
    reader.Mark();
    if (reader.path_.empty()) return;
    const std::string name = std::move(reader.path_.back());
    reader.End(name, reader.text_);
    reader.path_.pop_back();
    reader.text_.clear();
  }
  static void OnText(void* self, const XML_Char* text, int length) {
    auto& reader = *static_cast<XmlReader*>(self);
    reader.Mark();
    // Only the text of an innermost element is a value; text longer than any value is dropped.
    if (reader.text_.size() + static_cast<std::size_t>(length) <= kLongestText)
      reader.text_.append(text, static_cast<std::size_t>(length));
  }
  static void OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<XmlReader*>(self)->Refuse("declares entities");
  }

  void Mark() { last_event_at_ = XML_GetCurrentByteIndex(parser_); }

  std::string_view root_;
  XML_Parser parser_ = nullptr;
  std::int64_t last_event_at_ = 0;
  std::vector<std::string> path_;
  std::string text_;
  Status refusal_;  // why the reading was stopped before the file's end
};

FoundActivity Timed(std::optional<long double> start, const LocalDateOf& local_date) {
  FoundActivity activity;
  if (start) {
    activity.start = static_cast<std::int64_t>(std::floor(*start));
    activity.date = local_date(*activity.start);
  }
  return activity;
}

// An activity's time runs from its start (its Id, else its first lap's start) to its last
// trackpoint, pauses and all; its laps' own times, summed, are the time in motion, and the
// time itself when no trackpoint has one.
class TcxReader : public XmlReader {
 public:
  explicit TcxReader(const LocalDateOf& local_date)
      : XmlReader("TrainingCenterDatabase"), local_date_(local_date) {}

 private:
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "Activity" && Open(1) == "Activities") {
      in_activity_ = true;
      sport_ = Attribute(attributes, "Sport").value_or("");
      id_.reset();
      first_lap_start_.reset();
      last_point_time_.reset();
      metres_ = seconds_ = lap_seconds_ = 0;
      hearts_ = {};
    }
    if (in_activity_ && name == "Lap" && Open(1) == "Activity" && !first_lap_start_) {
      if (const auto start = Attribute(attributes, "StartTime")) first_lap_start_ = ParseIsoInstant(*start);
    }
  }
  void End(std::string_view name, std::string_view text) override {
    if (AtRoot()) return NoteWhenNoActivity();
    if (!in_activity_) return;
    if (name == "Id" && Open(1) == "Activity") id_ = ParseIsoInstant(text);
    if (name == "Time" && Open(1) == "Trackpoint") {
      if (const auto time = ParseIsoInstant(text)) last_point_time_ = time;
    }
    if (Open(1) == "Lap" && Open(2) == "Activity") {
      if (name == "DistanceMeters") metres_ += ParseNumber(text).value_or(0);
      if (name == "TotalTimeSeconds") {
        lap_seconds_ = ParseNumber(text).value_or(0);
        seconds_ += lap_seconds_;
      }
    }
    // Each lap's average heart rate over its time, and the highest of its maxima.
    if (name == "Value" && Open(2) == "Lap") {
      if (Open(1) == "AverageHeartRateBpm") hearts_.Add(ParseNumber(text), lap_seconds_);
      if (Open(1) == "MaximumHeartRateBpm") hearts_.AddMax(ParseNumber(text));
    }
    if (name == "Activity" && Open(1) == "Activities") {
      in_activity_ = false;
      const std::optional<long double> start = id_ ? id_ : first_lap_start_;
      FoundActivity activity = Timed(start, local_date_);
      activity.hundredths = HundredthsOfMetres(metres_);
      activity.moving_seconds = RoundHalfUp(seconds_);
      activity.seconds =
          start && last_point_time_ ? RoundHalfUp(*last_point_time_ - *start) : *activity.moving_seconds;
      activity.is_run = sport_ == "Running";
      hearts_.Into(activity.details);
      activity.details.millimetres = MillimetresOf(metres_);
      activity.details.sport = sport_;
      if (!activity.is_run) {
        activity.skipped = sport_.empty() ? "no sport given" : sport_;
      } else if (!start) {
        activity.skipped = "no start time in its Id";
      }
      AddActivity(std::move(activity));
    }
  }

  const LocalDateOf& local_date_;
  bool in_activity_ = false;
  std::string sport_;
  std::optional<long double> id_;
  std::optional<long double> first_lap_start_;
  std::optional<long double> last_point_time_;
  long double metres_ = 0;
  long double seconds_ = 0;
  long double lap_seconds_ = 0;
  HeartRates hearts_;
};

std::optional<EarthPoint> PositionOf(const XML_Char** attributes) {
  const auto lat = Attribute(attributes, "lat");
  const auto lon = Attribute(attributes, "lon");
  if (!lat || !lon) return std::nullopt;
  const auto latitude = ParseDouble(*lat);
  const auto longitude = ParseDouble(*lon);
  if (!latitude || !longitude || std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180)
    return std::nullopt;
  return PointAt(*latitude, *longitude);
}

class GpxReader : public XmlReader {
 public:
  explicit GpxReader(const LocalDateOf& local_date) : XmlReader("gpx"), local_date_(local_date) {}

 private:
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "trk" && Open(1) == "gpx") {
      in_track_ = true;
      type_.reset();
      points_ = 0;
      metres_ = 0;
      first_time_.reset();
      last_time_.reset();
      moving_ = 0;
      name_.clear();
      hearts_ = {};
    }
    if (!in_track_) return;
    if (name == "trkseg" && Open(1) == "trk") {
      previous_.reset();
      segment_first_.reset();
      segment_last_.reset();
    }
    if (name == "trkpt" && Open(1) == "trkseg") {
      point_time_.reset();
      const auto position = PositionOf(attributes);
      if (position && previous_) metres_ += StepMetres(*previous_, *position);
      // A point without a position breaks the line: the next one measures from nothing.
      previous_ = position;
    }
  }
  void End(std::string_view name, std::string_view text) override {
    if (AtRoot()) return NoteWhenNoActivity();
    if (!in_track_) return;
    if (name == "type" && Open(1) == "trk") type_ = std::string(Trimmed(text));
    if (name == "name" && Open(1) == "trk") name_ = OneLineName(text);
    // Garmin's track point extension: the heart's beats a minute at the point.
    if (name == "hr" && Open(1) == "TrackPointExtension") hearts_.Add(ParseNumber(text));
    if (name == "time" && Open(1) == "trkpt") point_time_ = ParseIsoInstant(text);
    if (name == "trkpt" && Open(1) == "trkseg") {
      if (points_++ == 0) first_time_ = point_time_;
      last_time_ = point_time_;
      if (point_time_) {
        if (!segment_first_) segment_first_ = point_time_;
        segment_last_ = point_time_;
      }
    }
    // The time in motion leaves out the gaps between segments, where the watch was paused.
    if (name == "trkseg" && Open(1) == "trk" && segment_first_) moving_ += *segment_last_ - *segment_first_;
    if (name == "trk" && Open(1) == "gpx") {
      in_track_ = false;
      FinishTrack();
    }
  }

  void FinishTrack() {
    FoundActivity activity = Timed(first_time_, local_date_);
    activity.hundredths = HundredthsOfMetres(metres_);
    if (first_time_ && last_time_) {
      activity.seconds = RoundHalfUp(*last_time_ - *first_time_);
      activity.moving_seconds = RoundHalfUp(moving_);
    }
    activity.is_run =
        !type_ || type_->empty() || ContainsNoCase(*type_, "run") || *type_ == kStravaRunTypeCode;
    activity.details.name = name_;
    activity.details.millimetres = MillimetresOf(metres_);
    hearts_.Into(activity.details);
    if (!activity.is_run) {
      activity.skipped = *type_;
    } else if (points_ == 0) {
      activity.skipped = "no points";
    } else if (!first_time_) {
      activity.skipped = "no time on first point";
    } else if (!last_time_) {
      activity.skipped = "no time on last point";
    }
    AddActivity(std::move(activity));
  }

  const LocalDateOf& local_date_;
  bool in_track_ = false;
  std::optional<std::string> type_;
  std::int64_t points_ = 0;
  long double metres_ = 0;
  std::optional<EarthPoint> previous_;
  std::optional<long double> point_time_;
  std::optional<long double> first_time_;
  std::optional<long double> last_time_;
  std::optional<long double> segment_first_;
  std::optional<long double> segment_last_;
  long double moving_ = 0;  // the segments' own spans, summed
  std::string name_;
  HeartRates hearts_;
};

}  // namespace

FileResult ReadTcx(ByteSource& source, const LocalDateOf& local_date) {
  return TcxReader(local_date).Read(source, "TCX");
}
FileResult ReadGpx(ByteSource& source, const LocalDateOf& local_date) {
  return GpxReader(local_date).Read(source, "GPX");
}

}  // namespace pacery
