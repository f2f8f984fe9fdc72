/*
 * Writes the log as CSV text, one line per run. LogAsCsv decides once whether the detail columns
 * belong and passes that to CsvRunLine for each run, so the header and the lines have the same
 * columns. Numbers and dates are formatted here, while the detail columns come from
 * CsvDetailFields.
 */
#include "store/csv_export.h"

#include <cstdlib>

#include "store/csv_details.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/units.h"

namespace pacery {

namespace {

std::string Signed(long long value, const std::string& digits) { return value < 0 ? "-" + digits : digits; }

// Hundredths of a mile in kilometres to two places, halves away from zero.
std::string Kilometres(long long mile_hundredths) { return TwoDecimals(KilometresOf(mile_hundredths, 2)); }

// A run's kilometres, from its exact distance when it has one (10.5 km typed is 10.50).
std::string ExactKilometres(const Log& log, int i) {
  // A hundredth of a kilometre is 10,000 millimetres, and adding half of that rounds to the
  // nearest: 8,046,720 becomes 805, written "8.05".
  if (const auto millimetres = ExactMillimetres(log, i)) return TwoDecimals((*millimetres + 5'000) / 10'000);
  return Kilometres(log.runs.distance[i]);
}

// A pace as a spreadsheet reads a duration, hours and all ("0:08:27", never "8:27", which
// would be read as 8 hours 27 minutes); empty without a distance.
std::string Pace(int seconds, int hundredths, Units units) {
  if (hundredths == 0) return {};
  return HoursMinutesSeconds(PaceSeconds(seconds, hundredths, units));
}

}  // namespace

std::string TwoDecimals(long long hundredths) {
  // The sign is set aside first, since -50 / 100 is 0 and would lose it; this way -50 gives
  // "-0.50".
  const long long magnitude = std::llabs(hundredths);
  return Signed(hundredths,
                std::to_string(magnitude / 100) + "." + TwoDigits(static_cast<int>(magnitude % 100)));
}

std::string IsoDate(int year, int month, int day) {
  const auto two = [](int n) { return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
  return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // Doubling keeps an inner quote from ending the field: 6" snow becomes "6"" snow".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvRunLine(const Log& log, int i, std::string_view race) {
  // Looks the answer up for a single line; a caller writing many lines passes it in instead.
  return CsvRunLine(log, i, race, ShowsDetails(log));
}

std::string CsvRunLine(const Log& log, int i, std::string_view race, bool with_details) {
  const int distance = log.runs.distance[i];
  const int time = log.runs.time[i];
  const std::int32_t date = log.runs.date[i];
  // The fields follow the order of kCsvHeader and must change together with it. The detail text
  // brings its own leading comma.
  return IsoDate(YearOf(date), MonthOf(date), DayOf(date)) + "," + TwoDecimals(distance) + "," +
         ExactKilometres(log, i) + "," + HoursMinutesSeconds(time) + "," +
         Pace(time, distance, Units::Miles) + "," + Pace(time, distance, Units::Kilometres) + "," +
         CsvField(race) + (with_details ? CsvDetailFields(DetailsOf(log, i), log.shoes) : std::string());
}

std::string LogAsCsv(const Log& log) {
  const bool with_details = ShowsDetails(log);
  std::string csv =
      std::string(kCsvHeader) + (with_details ? "," + std::string(kCsvDetailHeadings) : "") + "\n";
  for (int i = 0; i <= log.LastRun; ++i) {
    // A negative index means the run is no race, and its last field is then left empty.
    const int r = RaceOfRun(log, i);
    csv += CsvRunLine(log, i, r >= 0 ? std::string_view(log.races.description[r]) : std::string_view(),
                      with_details) +
           "\n";
  }
  return csv;
}

}  // namespace pacery
