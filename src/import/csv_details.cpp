/*
 * Header cells are turned into column positions once per list, and each row is then read through
 * those positions. OfPacery and OfStrava pick a table of headings, Of looks each one up, and Read
 * copies the row's fields into the activity and its details. A heading the list lacks gives no
 * position, which FieldAt turns into empty text, so Read needs no separate case per list. Read
 * reports no failure: a detail whose text cannot be parsed is left unset.
 */
#include "import/csv_details.h"

#include "import/csv_fields.h"
#include "import/values.h"
#include "store/csv_details.h"

namespace pacery {

namespace {

constexpr std::size_t kMostIdDigits = 19;  // below 2^63

// Digits only, so a sign, a point or a blank inside refuses the whole text. The length is checked
// first, so the sum cannot wrap 64 bits.
std::optional<std::uint64_t> Id(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() > kMostIdDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// A heart rate as either list writes it: "151" or Strava's "151.0".
std::optional<int> HeartRate(std::string_view text) {
  const auto value = ParseNumber(text);
  if (!value || *value <= 0 || *value >= 1000) return std::nullopt;
  return static_cast<int>(RoundHalfUp(*value));
}

using Headings = CsvDetailColumns::Headings;
// Filled by position, in the order of the Headings members: a string added or moved shifts the
// later ones onto the wrong details. An empty string holds the place of a column the list lacks.
constexpr Headings kPacery = {
    "start", "moving_time", "avg_hr",        "max_hr",    "name",   "note",        "",
    "sport", "source",      "source_digest", "strava_id", "metres", "source_race", "shoe"};
constexpr Headings kStrava = {"",
                              "",
                              "Average Heart Rate",
                              "Max Heart Rate",
                              "Activity Name",
                              "Activity Description",
                              "Activity Private Note",
                              "",
                              "Filename",
                              "",
                              "Activity ID",
                              "",
                              "",
                              "Activity Gear"};
// The list of before mid-2019 names them in lower case with underscores.
constexpr Headings kOldStrava = {"", "",   "", "", "name", "description", "", "", "filename",
                                 "", "id", "", "", ""};

// An empty heading must not reach Column, where it would match the first header cell that is
// blank.
std::optional<std::size_t> Find(const std::vector<std::string>& header, std::string_view heading) {
  return heading.empty() ? std::nullopt : Column(header, heading);
}

}  // namespace

std::optional<StartTime> ParseStartTime(std::string_view text) {
  text = Trimmed(text);
  if (text.size() < 20 || text[10] != 'T') return std::nullopt;
  const auto year = WholeNumber(text.substr(0, 4), 4);
  const auto month = WholeNumber(text.substr(5, 2), 2);
  const auto day = WholeNumber(text.substr(8, 2), 2);
  const auto hour = WholeNumber(text.substr(11, 2), 2);
  const auto minute = WholeNumber(text.substr(14, 2), 2);
  const auto second = WholeNumber(text.substr(17, 2), 2);
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      text[13] != ':' || text[16] != ':' || !IsCalendarDay(*year, *month, *day) || *hour > 23 ||
      *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  // The zone must take all that follows the seconds, so a time with a fraction, such as
  // "07:15:02.5Z", is refused.
  const std::string_view zone = text.substr(19);
  int offset = 0;
  if (zone != "Z") {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
    const auto hours = WholeNumber(zone.substr(1, 2), 2);
    const auto minutes = WholeNumber(zone.substr(4, 2), 2);
    if (!hours || !minutes || *hours > 14 || *minutes > 59) return std::nullopt;
    // The sign covers hours and minutes alike: "-03:30" gives -210.
    offset = (zone[0] == '-' ? -1 : 1) * (*hours * 60 + *minutes);
  }
  // The written clock is first counted as if it were UTC, then moved by the offset: 07:15:02+01:00
  // has offset 60, so 3600 seconds come off and the instant is 06:15:02 UTC.
  const std::int64_t local = UnixSeconds(*year, *month, *day, *hour, *minute, *second);
  return StartTime{local - std::int64_t{offset} * 60, offset};
}

CsvDetailColumns CsvDetailColumns::Of(const std::vector<std::string>& header, const Headings& h) {
  CsvDetailColumns c;
  c.start = Find(header, h.start);
  c.moving = Find(header, h.moving);
  c.average_heart = Find(header, h.average_heart);
  c.max_heart = Find(header, h.max_heart);
  c.name = Find(header, h.name);
  c.note = Find(header, h.note);
  c.private_note = Find(header, h.private_note);
  c.sport = Find(header, h.sport);
  c.source = Find(header, h.source);
  c.digest = Find(header, h.digest);
  c.strava_id = Find(header, h.strava_id);
  c.metres = Find(header, h.metres);
  c.source_race = Find(header, h.source_race);
  c.gear = Find(header, h.gear);
  return c;
}

CsvDetailColumns CsvDetailColumns::OfPacery(const std::vector<std::string>& header) {
  return Of(header, kPacery);
}

CsvDetailColumns CsvDetailColumns::OfStrava(const std::vector<std::string>& header) {
  // The ID heading alone decides the table; a header without it gets the old one, and headings not
  // found there just leave their details empty.
  return Of(header, Column(header, kStrava.strava_id) ? kStrava : kOldStrava);
}

void CsvDetailColumns::Read(const std::vector<std::string>& fields, FoundActivity& activity) const {
  RunDetails& d = activity.details;
  // Strava's tables have no start or moving heading, so for its rows the values the caller has
  // already set in the activity stay.
  if (const auto start_time = ParseStartTime(FieldAt(fields, start))) {
    d.start = start_time;
    activity.start = start_time->utc;
  }
  if (const auto seconds = ParseClockTime(FieldAt(fields, moving)); seconds && moving) {
    activity.moving_seconds = *seconds;
  }
  d.average_heart_rate = HeartRate(FieldAt(fields, average_heart));
  d.max_heart_rate = HeartRate(FieldAt(fields, max_heart));
  d.name = OneLineName(FieldAt(fields, name));
  d.note = std::string(FieldAt(fields, note));
  const std::string_view private_text = FieldAt(fields, private_note);
  if (!private_text.empty()) d.note += (d.note.empty() ? "" : "\n") + std::string(private_text);
  // Cut after joining, so the limit covers both notes together and the private one loses its end
  // first.
  d.note = FirstCharacters(d.note, kMaxNoteCharacters);
  d.sport = std::string(FieldAt(fields, sport));
  d.source_file = std::string(Trimmed(FieldAt(fields, source)));
  d.source_digest = BytesOfHex(Trimmed(FieldAt(fields, digest)));
  // Leaves the digest either whole or empty, never of another length.
  if (d.source_digest.size() != kDigestBytes) d.source_digest.clear();
  d.strava_id = Id(FieldAt(fields, strava_id));
  if (const auto value = ParseNumber(FieldAt(fields, metres)); value && *value > 0 && *value < kHugeValue) {
    d.millimetres = RoundHalfUp(*value * 1000);
  }
  d.source_race = Trimmed(FieldAt(fields, source_race)) == "yes";
  activity.gear = std::string(Trimmed(FieldAt(fields, gear)));
}

}  // namespace pacery
