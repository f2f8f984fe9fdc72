// Dates as the log keeps them. A DateCode is (year - 1992) x 2000 + month x 100 + day,
// so comparing codes compares dates; a DayNumber counts days from 1 January 1992 = 1.
// In the run file a date is 16 bits: codes up to July 2008 as they are, later days as
// 32768 + days since 1 August 2008, which reaches the spring of 2098.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pacery {

inline constexpr int kFirstYear = 1992;
// MonthNames and MonthDays are the old program's names for its fixed tables.
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr std::array<std::string_view, 13> MonthNames = {
    "???", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr std::array<int, 13> MonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::int32_t MakeDateCode(int year, int month, int day) {
  return (year - kFirstYear) * 2000 + month * 100 + day;
}
constexpr int YearIndex(std::int32_t code) { return code / 2000; }
constexpr int YearOf(std::int32_t code) { return code / 2000 + kFirstYear; }
constexpr int MonthOf(std::int32_t code) { return (code % 2000) / 100; }
constexpr int DayOf(std::int32_t code) { return code % 100; }

// The month's name, or "???" for a month no calendar has (only a foreign file holds one).
std::string_view MonthName(int month);

// The day count of a date code by the leap-every-four-years rule (1992 to 2098 need no other).
std::int32_t DayNumber(std::int32_t code);
// The date code of a day count, the other way round.
std::int32_t DateCodeOfDay(std::int32_t day_number);

// The day a calendar week begins on.
enum class WeekStart { Monday, Sunday };
// The day count of the first day of the week that holds `day_number`.
std::int32_t FirstDayOfWeek(std::int32_t day_number, WeekStart start);

// True for a real calendar day from 1 January 1992 to the last day the run file can hold.
bool IsStorableDate(int year, int month, int day);
// 29 February of a year whose number is not divisible by four is no day.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The 16-bit date field of a run record and back. 0 stays 0 (an empty record).
std::uint16_t EncodeFileDate(std::int32_t code);
std::int32_t DecodeFileDate(std::uint16_t field);

// The last date the run file can hold, as a DateCode.
std::int32_t LastStorableDateCode();

}  // namespace pacery
