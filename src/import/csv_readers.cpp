// The two CSV files the import knows, told apart by their header: Pacery's own export
// (date, miles or km, time, pace, race) and the activity list of a Strava bulk export, whose
// columns are found by their English names, in today's layout (dates in UTC like "Sep 12,
// 2018, 3:02:23 PM", distances in km) or the one before mid-2019 (id,date,name,type,...,
// dates like "2018-09-12 15:02:23" in UTC, distances in metres). A list in another language
// is not guessed at: its activities are read from their files.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "import/csv_details.h"
#include "import/csv_fields.h"
#include "import/csv_records.h"
#include "import/formats.h"
#include "import/values.h"
#include "store/dates.h"

namespace pacery {

namespace {

// Turns the rows of a CSV file into activities. ReadCsv takes the first record as the header, lets
// it choose between ReadPaceryRows and ReadStravaRows, and passes the same CsvRecords on so that
// the rows follow from there. A bad row stays in the list with its reason in `skipped`, while a
// failure of the records themselves drops the whole list. IsKnownStravaList and
// ReadRowsWithoutFiles serve lists with unknown headings; each of the three reads from the
// source's current place, so each needs a source still at its beginning.
constexpr std::array<std::string_view, 3> kStravaRunTypes = {"Run", "Trail Run", "Virtual Run"};
constexpr double kMetresPerKilometre = 1000.0;

// The column after the first of that name with the same name, or nothing.
std::optional<std::size_t> SecondColumn(const std::vector<std::string>& header, std::string_view name) {
  const auto first = Column(header, name);
  for (std::size_t i = first ? *first + 1 : header.size(); i < header.size(); ++i) {
    if (EqualsNoCase(Trimmed(header[i]), name)) return i;
  }
  return std::nullopt;
}

bool IsBlankRecord(const std::vector<std::string>& fields) {
  // A row of several empty fields is not blank by this test; it goes on to be reported as
  // unusable.
  return fields.size() == 1 && Trimmed(fields[0]).empty();
}

std::string LinePrefix(const CsvRecords& records) { return "line " + std::to_string(records.Line()) + ": "; }

// 2026-12-20, any real calendar day.
std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  text = Trimmed(text);
  // The fixed length and dash places make the substr calls below valid, and refuse 2026-2-3, which
  // lacks its leading zeros.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = WholeNumber(text.substr(0, 4), 4);
  const auto month = WholeNumber(text.substr(5, 2), 2);
  const auto day = WholeNumber(text.substr(8, 2), 2);
  if (!year || !month || !day || !IsCalendarDay(*year, *month, *day)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

FoundActivity Unusable(std::string reason) {
  // `is_run` keeps its default of true, so the row counts as a run that cannot be used, not as
  // another sport.
  FoundActivity activity;
  activity.skipped = std::move(reason);
  return activity;
}

// A byte no text of a row may hold: a control code, bar the tab and the line ends a quoted
// field (a description of several lines) holds.
bool IsControlByte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code < 0x20 && c != '\t' && c != '\n' && c != '\r') || code == 0x7F;
}

// A failure, saying why the record cannot be read as a row, when one of its fields holds a
// control byte.
Status CheckControlBytes(const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto bad = std::find_if(fields[i].begin(), fields[i].end(), IsControlByte);
    if (bad != fields[i].end()) {
      return Status::Failure("control character " + std::to_string(static_cast<unsigned char>(*bad)) +
                             " in field " + std::to_string(i + 1));
    }
  }
  return {};
}

Status ReadPaceryRows(CsvRecords& records, const std::vector<std::string>& header,
                      std::vector<FoundActivity>& activities) {
  const auto date_column = Column(header, "date");
  const auto miles_column = Column(header, "miles");
  const auto km_column = Column(header, "km");
  const auto time_column = Column(header, "time");
  const auto race_column = Column(header, "race");
  const CsvDetailColumns details = CsvDetailColumns::OfPacery(header);
  std::vector<std::string> fields;
  ActivityLimit limit;
  while (true) {
    if (Status read = records.Next(fields); !read.ok() || fields.empty()) return read;
    if (IsBlankRecord(fields)) continue;
    if (const Status fault = CheckControlBytes(fields); !fault.ok()) {
      if (Status added = limit.Add(activities, Unusable(LinePrefix(records) + fault.Reason())); !added.ok())
        return added;
      continue;
    }
    const auto date = ParseIsoDate(FieldAt(fields, date_column));
    if (!date) {
      if (Status added = limit.Add(activities, Unusable(LinePrefix(records) + "no date like 2026-12-20"));
          !added.ok())
        return added;
      continue;
    }
    FoundActivity run;
    run.date = *date;
    // Miles are the log's own unit and exact; kilometres only when no miles are given.
    if (const auto miles = miles_column ? ParseNumber(FieldAt(fields, miles_column)) : std::nullopt) {
      run.hundredths = RoundHalfUp(*miles * 100);
    } else if (const auto km = km_column ? ParseNumber(FieldAt(fields, km_column)) : std::nullopt) {
      run.hundredths = HundredthsOfMetres(*km * kMetresPerKilometre);
    } else {
      run.skipped = LinePrefix(records) + "no distance";
    }
    if (const auto seconds = ParseClockTime(FieldAt(fields, time_column))) {
      run.seconds = *seconds;
    } else if (run.skipped.empty()) {
      run.skipped = LinePrefix(records) + "no time like 0:52:23";
    }
    run.race = std::string(FieldAt(fields, race_column));
    details.Read(fields, run);
    if (Status added = limit.Add(activities, std::move(run)); !added.ok()) return added;
  }
}

// "Sep 12, 2018, 3:02:23 PM" in UTC, as seconds since 1970.
std::optional<std::int64_t> ParseStravaDate(std::string_view text) {
  text = Trimmed(text);
  if (text.size() < 4 || text[3] != ' ') return std::nullopt;
  int month = 0;
  for (int m = 1; m <= 12; ++m) {
    // The table is read from index 1, so `month` is already the calendar number and 0 can stand
    // for no match.
    if (EqualsNoCase(text.substr(0, 3), MonthNames[static_cast<std::size_t>(m)])) month = m;
  }
  if (month == 0) return std::nullopt;
  text.remove_prefix(4);
  const std::size_t comma = text.find(',');
  // Without a comma, substr takes all the rest, which does no harm; the test below refuses it
  // before `comma` is used to cut the text.
  const auto day = WholeNumber(Trimmed(text.substr(0, comma)), 2);
  if (comma == std::string_view::npos || !day) return std::nullopt;
  text.remove_prefix(comma + 1);
  const std::size_t second_comma = text.find(',');
  const auto year = WholeNumber(Trimmed(text.substr(0, second_comma)), 4);
  if (second_comma == std::string_view::npos || !year || *year < 1900) return std::nullopt;
  text = Trimmed(text.substr(second_comma + 1));
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view half = Trimmed(text.substr(blank + 1));
  const bool pm = EqualsNoCase(half, "PM");
  if (!pm && !EqualsNoCase(half, "AM")) return std::nullopt;
  const std::string_view clock = text.substr(0, blank);
  const std::size_t c1 = clock.find(':');
  const std::size_t c2 = clock.rfind(':');
  // Equal positions mean a single colon, as in 3:02, so the seconds are missing. With three colons
  // the middle part holds one itself, and WholeNumber refuses it.
  if (c1 == std::string_view::npos || c1 == c2) return std::nullopt;
  const auto hour = WholeNumber(clock.substr(0, c1), 2);
  const auto minute = WholeNumber(clock.substr(c1 + 1, c2 - c1 - 1), 2);
  const auto second = WholeNumber(clock.substr(c2 + 1), 2);
  if (!hour || !minute || !second || *hour < 1 || *hour > 12 || *minute > 59 || *second > 59)
    return std::nullopt;
  if (!IsCalendarDay(*year, month, *day)) return std::nullopt;
  // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 3 PM
  // is 15.
  const int hour24 = *hour % 12 + (pm ? 12 : 0);
  return UnixSeconds(*year, month, *day, hour24, *minute, *second);
}

// Where a layout of the Strava list keeps what a run needs, and how it writes it.
struct StravaLayout {
  std::string_view date;
  std::string_view type;
  std::string_view distance;
  std::string_view elapsed;  // the first column of the name: the later ones are the same again
  std::string_view moving;
  // Multiplies the distance field into metres: 10.5 becomes 10500 in the kilometre layout and
  // stays as it is in the other.
  double metres_per_unit;
  std::optional<std::int64_t> (*parse_date)(std::string_view);
};

std::optional<std::int64_t> ParseUtcIsoDate(std::string_view text) {
  const auto instant = ParseIsoInstant(text);
  if (!instant) return std::nullopt;
  // Rounds down on both sides of 1970, where a plain cast would turn -0.5 into 0 instead of -1.
  return static_cast<std::int64_t>(std::floor(*instant));
}

constexpr std::array<StravaLayout, 2> kStravaLayouts = {{
    {"Activity Date", "Activity Type", "Distance", "Elapsed Time", "Moving Time", kMetresPerKilometre,
     ParseStravaDate},
    {"date", "type", "distance", "elapsed_time", "moving_time", 1.0, ParseUtcIsoDate},
}};

const StravaLayout* StravaLayoutOf(const std::vector<std::string>& header) {
  for (const StravaLayout& layout : kStravaLayouts) {
    // Date and type are enough to know the layout; ReadStravaRows checks distance and elapsed time
    // itself, so that their absence gets a message of its own. The pointer is into the constant
    // table and stays valid.
    if (Column(header, layout.date) && Column(header, layout.type)) return &layout;
  }
  return nullptr;
}

Status ReadStravaRows(CsvRecords& records, const std::vector<std::string>& header, const StravaLayout& layout,
                      const LocalDateOf& local_date, std::vector<FoundActivity>& activities) {
  const auto date_column = Column(header, layout.date);
  const auto type_column = Column(header, layout.type);
  const auto distance_column = Column(header, layout.distance);
  // Today's list gives the distance twice: in the account's unit, then in metres, whatever
  // the unit. The metres are taken wherever a row gives them.
  const auto metres_column = SecondColumn(header, layout.distance);
  const auto time_column = Column(header, layout.elapsed);
  const auto moving_column = Column(header, layout.moving);
  const CsvDetailColumns details = CsvDetailColumns::OfStrava(header);
  if (!distance_column || !time_column) {
    return Status::Failure("a Strava activity list without " + std::string(layout.distance) + " and " +
                           std::string(layout.elapsed) + " columns");
  }
  std::vector<std::string> fields;
  ActivityLimit limit;
  while (true) {
    if (Status read = records.Next(fields); !read.ok() || fields.empty()) return read;
    if (IsBlankRecord(fields)) continue;
    if (const Status fault = CheckControlBytes(fields); !fault.ok()) {
      if (Status added = limit.Add(activities, Unusable(LinePrefix(records) + fault.Reason())); !added.ok())
        return added;
      continue;
    }
    const std::string_view type = Trimmed(FieldAt(fields, type_column));
    FoundActivity run;
    run.is_run = false;
    for (const std::string_view run_type : kStravaRunTypes)
      run.is_run = run.is_run || EqualsNoCase(type, run_type);
    if (!run.is_run) {
      run.skipped = type.empty() ? "no activity type" : std::string(type);
    }
    const auto instant = layout.parse_date(FieldAt(fields, date_column));
    if (instant) {
      run.start = *instant;
      run.date = local_date(*instant);
    }
    const std::string_view metres = Trimmed(FieldAt(fields, metres_column));
    const auto distance =
        metres.empty() ? ParseNumber(FieldAt(fields, distance_column)) : ParseNumber(metres);
    if (distance)
      run.hundredths = HundredthsOfMetres(*distance * (metres.empty() ? layout.metres_per_unit : 1.0));
    const auto seconds = ParseNumber(FieldAt(fields, time_column));
    if (seconds) run.seconds = RoundHalfUp(*seconds);
    if (const auto moving = ParseNumber(FieldAt(fields, moving_column)))
      run.moving_seconds = RoundHalfUp(*moving);
    if (run.skipped.empty()) {
      if (!instant) {
        run.skipped = LinePrefix(records) + "no activity date";
      } else if (!distance) {
        run.skipped = LinePrefix(records) + "no distance";
      } else if (!seconds) {
        run.skipped = LinePrefix(records) + "no elapsed time";
      }
    }
    details.Read(fields, run);
    if (Status added = limit.Add(activities, std::move(run)); !added.ok()) return added;
  }
}

bool IsPaceryHeader(const std::vector<std::string>& header) {
  // The date must stand first and the time column be called just that, which the older Strava
  // heading, beginning with id and using elapsed_time, does not meet.
  return !header.empty() && EqualsNoCase(Trimmed(header[0]), "date") &&
         (Column(header, "miles") || Column(header, "km")) && Column(header, "time");
}

// A row of the list that names its activity's file, whatever the language of the headings.
bool NamesActivityFile(const std::vector<std::string>& fields) {
  // Every field is tried, since headings in an unknown language do not tell which column holds the
  // file name.
  return std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
    return Trimmed(field).starts_with(std::string(kStravaActivityFolderPrefix));
  });
}

// Strava's list of the runner's shoes: a name each, or a brand and a model.
constexpr std::string_view kShoeName = "Shoe Name";
constexpr std::string_view kShoeBrand = "Shoe Brand";
constexpr std::string_view kShoeModel = "Shoe Model";

bool IsShoesHeader(const std::vector<std::string>& header) {
  return Column(header, kShoeName) || (Column(header, kShoeBrand) && Column(header, kShoeModel));
}

// A pair is known by the name the runner gave it, else by its brand and model, as Strava
// names it in the activities' gear.
Status ReadShoeRows(CsvRecords& records, const std::vector<std::string>& header,
                    std::vector<FoundActivity>& activities) {
  const auto name = Column(header, kShoeName);
  const auto brand = Column(header, kShoeBrand);
  const auto model = Column(header, kShoeModel);
  std::vector<std::string> fields;
  ActivityLimit limit;
  while (true) {
    if (Status read = records.Next(fields); !read.ok() || fields.empty()) return read;
    std::string pair(Trimmed(FieldAt(fields, name)));
    if (pair.empty()) {
      const std::string_view b = Trimmed(FieldAt(fields, brand));
      const std::string_view m = Trimmed(FieldAt(fields, model));
      pair = std::string(b) + (b.empty() || m.empty() ? "" : " ") + std::string(m);
    }
    if (pair.empty()) continue;
    FoundActivity line;
    line.gear = std::move(pair);
    line.names_a_pair = true;
    line.is_run = false;
    line.skipped = "a pair of shoes";
    if (Status added = limit.Add(activities, std::move(line)); !added.ok()) return added;
  }
}

}  // namespace

bool IsKnownStravaList(ByteSource& source) {
  CsvRecords records(source);
  std::vector<std::string> header;
  // A list that cannot be read even this far is read as it stands, to say why.
  return !records.Next(header).ok() || header.empty() || IsPaceryHeader(header) ||
         StravaLayoutOf(header) != nullptr || IsShoesHeader(header);
}

FileResult ReadRowsWithoutFiles(ByteSource& source) {
  CsvRecords records(source);
  std::vector<std::string> fields;
  std::vector<FoundActivity> activities;
  ActivityLimit limit;
  if (Status headings = records.Next(fields); !headings.ok()) return headings;
  while (true) {
    if (Status read = records.Next(fields); !read.ok()) return read;
    if (fields.empty()) return activities;
    if (IsBlankRecord(fields) || NamesActivityFile(fields)) continue;
    if (Status added = limit.Add(activities, Unusable(std::string(kNoFileInForeignList))); !added.ok())
      return added;
  }
}

FileResult ReadCsv(ByteSource& source, const LocalDateOf& local_date) {
  CsvRecords records(source);
  std::vector<std::string> header;
  std::vector<FoundActivity> activities;
  if (Status read = records.Next(header); !read.ok()) return read;
  if (header.empty()) return FileResult::Failure("an empty file");
  if (IsPaceryHeader(header)) {
    if (Status read = ReadPaceryRows(records, header, activities); !read.ok()) return read;
  } else if (const StravaLayout* layout = StravaLayoutOf(header)) {
    if (Status read = ReadStravaRows(records, header, *layout, local_date, activities); !read.ok())
      return read;
  } else if (IsShoesHeader(header)) {
    if (Status read = ReadShoeRows(records, header, activities); !read.ok()) return read;
  } else {
    return FileResult::Failure("not Pacery's CSV (date,miles,km,time,pace,race) nor a Strava activities.csv");
  }
  return activities;
}

}  // namespace pacery
