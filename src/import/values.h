// The values the readers share: numbers and instants written as text, and the roundings that
// turn metres and seconds into the log's hundredths of a mile and whole seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/units.h"

namespace pacery {

inline constexpr double kMetresPerHundredthMile = static_cast<double>(kMillimetresPerMile) / 100'000;
// Larger values are held at this size; no run comes near it, so judging refuses them.
inline constexpr std::int64_t kHugeValue = 1'000'000'000'000;

// Half up, with a margin far below a hundredth for the binary form of a decimal half.
std::int64_t RoundHalfUp(long double value);
std::int64_t HundredthsOfMetres(long double metres);

// Leading and trailing blanks (spaces, tabs, line ends) removed.
std::string_view Trimmed(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view ending);
bool ContainsNoCase(std::string_view text, std::string_view part);

// The text with every control character shown as an escape (\n, \t, \x1b; a backslash
// doubled), so that a name printed on a line can neither end it nor steer the terminal:
// C0 codes, DEL, and C1 codes as UTF-8 writes them (U+0080 to U+009F).
std::string EscapedControls(std::string_view text);

// A decimal number, as XML and CSV write one: an optional sign, digits with an optional
// fraction and exponent, blanks around it allowed. Nothing for anything else (nan, inf too).
std::optional<long double> ParseNumber(std::string_view text);
// The same in a double, as a position needs no more.
std::optional<double> ParseDouble(std::string_view text);

// A day of the proleptic Gregorian calendar (29 February only in its leap years).
bool IsCalendarDay(int year, int month, int day);
// Seconds since 1970-01-01 00:00 UTC of a proleptic Gregorian day and time of day.
std::int64_t UnixSeconds(int year, int month, int day, int hour, int minute, int second);
// An ISO 8601 instant as XML writes it: 2024-03-09T07:15:02Z, with optional fractions and a
// zone offset (+01:00, -0500); without a zone it is taken as UTC. The fraction is kept.
std::optional<long double> ParseIsoInstant(std::string_view text);

}  // namespace pacery
