/*
 * Converts dates between a date code, a running day count and the 16-bit field of a run record.
 * Code to day count is plain arithmetic; the way back and the later file dates go through
 * std::chrono and end in MakeDateCode. The last storable date comes from the decoder itself, so
 * check and file format agree.
 */
#include "store/dates.h"

#include <chrono>

namespace pacery {

namespace {
constexpr std::uint16_t kExtendedBase = 32768;
constexpr std::int32_t kLastOldFormCode = 32767;

std::chrono::sys_days ExtendedEpoch() {
  using namespace std::chrono;
  return sys_days{year{2008} / August / 1};
}

std::int32_t CodeOfDay(std::chrono::sys_days day) {
  std::chrono::year_month_day ymd{day};
  return MakeDateCode(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())));
}
}  // namespace

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? MonthNames[month] : MonthNames[0];
}

std::int32_t DayNumber(std::int32_t code) {
  const std::int32_t c = code / 2000;
  const std::int32_t md = code % 2000;
  const int month = md / 100;
  std::int32_t day = 365 * c + c / 4 + 1;
  // The + 1 above already counts the leap day of the current year, so January and February (md at
  // most 229) give it back: 1 January 1992 is 1 - 1 + 1 = 1, 1 March is 1 + 31 + 28 + 1 = 61.
  if (c % 4 == 0 && md <= 300) day -= 1;
  for (int m = 1; m < month && m <= 12; ++m) day += MonthDays[m];
  return day + md % 100;
}

std::int32_t DateCodeOfDay(std::int32_t day_number) {
  using namespace std::chrono;
  return CodeOfDay(sys_days{year{kFirstYear} / January / 1} + days{day_number - 1});
}

std::int32_t FirstDayOfWeek(std::int32_t day_number, WeekStart start) {
  // Day 1, 1 January 1992, was a Wednesday: two days after a Monday, three after a Sunday.
  const int days_since_monday = 2;
  const int offset = start == WeekStart::Monday ? days_since_monday : days_since_monday + 1;
  // The second modulo keeps the result in 0 to 6 for day numbers below 1 too. Day 1 is 2 days into
  // a Monday week, which begins on day -1.
  const std::int32_t into_week = ((day_number - 1 + offset) % 7 + 7) % 7;
  return day_number - into_week;
}

bool IsLeapYear(int year) { return year % 4 == 0; }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : MonthDays[month];
}

bool IsStorableDate(int year, int month, int day) {
  // A month outside 1 to 12 has 0 days, so the day test rejects it too.
  if (year < kFirstYear || day < 1 || day > DaysInMonth(year, month)) return false;
  return MakeDateCode(year, month, day) <= LastStorableDateCode();
}

std::uint16_t EncodeFileDate(std::int32_t code) {
  // 31 July 2008 is code 32731 and stays as it is; 1 August is 32801 and becomes 32768 + 0.
  if (code <= kLastOldFormCode) return static_cast<std::uint16_t>(code);
  using namespace std::chrono;
  const sys_days day = sys_days{year{YearOf(code)} / month{static_cast<unsigned>(MonthOf(code))} /
                                std::chrono::day{static_cast<unsigned>(DayOf(code))}};
  const auto offset = (day - ExtendedEpoch()).count();
  if (offset < 0 || offset > 65535 - kExtendedBase) return 0;
  return static_cast<std::uint16_t>(kExtendedBase + offset);
}

std::int32_t DecodeFileDate(std::uint16_t field) {
  if (field < kExtendedBase) return field;
  return CodeOfDay(ExtendedEpoch() + std::chrono::days{field - kExtendedBase});
}

std::int32_t LastStorableDateCode() { return DecodeFileDate(65535); }

}  // namespace pacery
