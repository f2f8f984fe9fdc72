// The log as a spreadsheet reads it: CSV with a header line, one line per run oldest first,
// LF line ends; a field holding a comma, a quote or a line end is quoted, its quotes doubled.
#pragma once

#include <string>
#include <string_view>

#include "store/tables.h"

namespace pacery {

// The pace per mile and then per km, each a duration ("0:08:27"). The export before wrote
// no pace_km and its pace as "8:27"; the import reads both.
inline constexpr std::string_view kCsvHeader = "date,miles,km,time,pace,pace_km,race";

// The forms of the fields, also used wherever a run is reported as text: "2026-12-20",
// hundredths as "6.20"; the time is format.h's HoursMinutesSeconds ("0:52:23").
std::string IsoDate(int year, int month, int day);
std::string TwoDecimals(long long hundredths);

// One field as CSV writes it.
std::string CsvField(std::string_view text);
// The line of run i (without its line end); `race` is its description, empty for no race.
// The detail columns follow when the log holds details (csv_details.h).
std::string CsvRunLine(const Log& log, int i, std::string_view race);
std::string CsvRunLine(const Log& log, int i, std::string_view race, bool with_details);
// The whole file: the header, then every run; a log that holds details has the detail
// columns too, one without them the run's own alone.
std::string LogAsCsv(const Log& log);

}  // namespace pacery
