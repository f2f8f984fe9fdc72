// The details of a run as the CSV export writes them, in columns after the run's own, so
// that an import of the file gives the same runs with the same details again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/run_details.h"
#include "store/tables.h"

namespace pacery {

// The headings of the detail columns, in their order. `start` is the local date and time
// with its offset from UTC (2026-12-19T07:15:02+01:00), `metres` the exact distance,
// `source_digest` the SHA-256 of the source file in hexadecimal, `source_race` "yes" when the
// source marks the run a race, `shoe` the name of the pair it was run in.
inline constexpr std::string_view kCsvDetailHeadings =
    "start,moving_time,avg_hr,max_hr,name,note,sport,source,source_digest,strava_id,metres,source_race,shoe";

// The detail fields of a run, each after a comma; empty fields for a run without details.
std::string CsvDetailFields(const RunDetails* details, const ShoeList& shoes);

// 2026-12-19T07:15:02+01:00 (Z for UTC itself).
std::string IsoStartTime(const StartTime& start);
// Millimetres as metres: "10500", "8046.72".
std::string MetresText(std::int64_t millimetres);
// Bytes as lower-case hexadecimal digits, and back (empty for a text that is none).
std::string HexOf(std::string_view bytes);
std::string BytesOfHex(std::string_view hex);

}  // namespace pacery
