// Date codes, day numbers and the 16-bit date field of the run file, checked against the
// calendar of the standard library: every day from 1 January 1992 to the last one the run
// file can hold must get the next day number and survive the trip through the file field.
#include "store/dates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pacery {
namespace {

using namespace std::chrono;

// Packs a calendar day into a date code. The code is 2000 for each year after 1992, plus 100 times
// the month, plus the day, so 15 March 1992 is 315 and 1 January 1993 is 2000 + 101 = 2101.
std::int32_t CodeOf(year_month_day ymd) {
  // The library's month and day convert explicitly to unsigned only, so they need a second cast to
  // int; the year converts to int directly.
  return MakeDateCode(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())));
}

TEST(DateCodeTest, ComposesAndDecomposes) {
  struct Case {
    int year, month, day;
    std::int32_t code;
  } cases[] = {
      {1992, 3, 15, 315},  {1993, 1, 1, 2101},    {1999, 12, 31, 15231}, {2008, 7, 31, 32731},
      {2008, 8, 1, 32801}, {2026, 12, 20, 69220}, {2098, 4, 18, 212418},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDateCode(c.year, c.month, c.day), c.code);
    EXPECT_EQ(YearOf(c.code), c.year) << c.code;
    EXPECT_EQ(MonthOf(c.code), c.month) << c.code;
    EXPECT_EQ(DayOf(c.code), c.day) << c.code;
  }
  EXPECT_EQ(YearIndex(15231), YearIndex(14101));  // 1999 both
  EXPECT_NE(YearIndex(15231), YearIndex(16101));  // 1999 and 2000
}

// Fixed numbers beside the loops below, placed around leap days. 29 February 2000 is 8 * 365 days,
// plus the leap days of 1992 and 1996, plus 60, which makes 2982.
TEST(DayNumberTest, KnownDays) {
  struct Case {
    int year, month, day;
    std::int32_t number;
  } cases[] = {
      {1992, 1, 1, 1},    {1992, 2, 29, 60},   {1992, 3, 1, 61},   {1992, 12, 31, 366},
      {1993, 1, 1, 367},  {2000, 2, 29, 2982}, {2000, 3, 1, 2983}, {2001, 2, 28, 3347},
      {2001, 3, 1, 3348}, {2008, 7, 31, 6057}, {2008, 8, 1, 6058},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(MakeDateCode(c.year, c.month, c.day)), c.number)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(DayNumberTest, GrowsByOneEveryDayOfTheWholeRange) {
  const sys_days first = sys_days{1992y / January / 1};
  const sys_days last = sys_days{2098y / April / 18};
  // Stepping in sys_days visits real days only, so month lengths and leap years come from the
  // library and not from the code being tested.
  for (sys_days day = first; day <= last; day += days{1}) {
    const std::int32_t code = CodeOf(year_month_day{day});
    // The first day counts as 1, not 0, hence the + 1. ASSERT ends the loop at the first wrong
    // day, where EXPECT would report thousands.
    ASSERT_EQ(DayNumber(code), (day - first).count() + 1) << code;
  }
}

// Every day back to its code, and to the first day of its week by either start, against the
// weekdays of the standard library's calendar.
TEST(DayNumberTest, DaysGoBackToTheirCodesAndTheirWeeks) {
  const sys_days first = sys_days{1992y / January / 1};
  const sys_days last = sys_days{2098y / April / 18};
  for (sys_days day = first; day <= last; day += days{1}) {
    const auto number = static_cast<std::int32_t>((day - first).count() + 1);
    ASSERT_EQ(DateCodeOfDay(number), CodeOf(year_month_day{day})) << number;
    const weekday wd{day};
    // iso_encoding runs from 1 for Monday to 7 for Sunday and c_encoding from 0 for Sunday to 6
    // for Saturday, so each expression gives the days since that week began. 1 January 1992 was a
    // Wednesday: its Monday is day -1 and its Sunday day -2, so FirstDayOfWeek must be able to
    // return numbers below 1.
    const sys_days monday = day - days{wd.iso_encoding() - 1};
    const sys_days sunday = day - days{wd.c_encoding()};
    ASSERT_EQ(FirstDayOfWeek(number, WeekStart::Monday), (monday - first).count() + 1) << number;
    ASSERT_EQ(FirstDayOfWeek(number, WeekStart::Sunday), (sunday - first).count() + 1) << number;
  }
}

TEST(FileDateTest, OldCodesStayAndLaterDaysCountFromAugust2008) {
  // 32731 is 31 July 2008, the last day stored as its own code. 32767 is no real day, but it is
  // the top of the range that passes through unchanged.
  for (std::int32_t code : {101, 315, 15231, 32731, 32767}) {
    EXPECT_EQ(EncodeFileDate(code), code);
    EXPECT_EQ(DecodeFileDate(static_cast<std::uint16_t>(code)), code);
  }
  EXPECT_EQ(EncodeFileDate(0), 0);
  EXPECT_EQ(DecodeFileDate(0), 0);
  // From here the field holds 32768 plus the days since 1 August 2008, no longer the code (32801).
  // 20 December 2026 is 6715 days later, so it gives 39483.
  EXPECT_EQ(EncodeFileDate(MakeDateCode(2008, 8, 1)), 32768);
  EXPECT_EQ(EncodeFileDate(MakeDateCode(2008, 8, 2)), 32769);
  EXPECT_EQ(EncodeFileDate(MakeDateCode(2026, 12, 20)), 39483);
  EXPECT_EQ(DecodeFileDate(65535), MakeDateCode(2098, 4, 18));
  EXPECT_EQ(LastStorableDateCode(), MakeDateCode(2098, 4, 18));
}

TEST(FileDateTest, EveryLaterDayMakesTheRoundTrip) {
  // Sixteen bits on purpose: the increment after the last day takes 65535 round to 0, which the
  // check after the loop relies on.
  std::uint16_t expected = 32768;
  for (sys_days day = sys_days{2008y / August / 1}; day <= sys_days{2098y / April / 18}; day += days{1}) {
    const std::int32_t code = CodeOf(year_month_day{day});
    ASSERT_EQ(EncodeFileDate(code), expected) << code;
    ASSERT_EQ(DecodeFileDate(expected), code);
    ++expected;
  }
  EXPECT_EQ(expected, 0);  // the field is used up to 65535 exactly
}

// The refused cases lie one step outside a limit: the day before the range, the day after it, 29
// February in a common year, month 0 and 13, day 0.
TEST(StorableDateTest, AcceptsRealDaysFrom1992ToTheLastStorableOne) {
  struct Case {
    int year, month, day;
    bool storable;
  } cases[] = {
      {1992, 1, 1, true},   {1991, 12, 31, false}, {1996, 2, 29, true},  {2000, 2, 29, true},
      {1993, 2, 29, false}, {1994, 4, 31, false},  {1994, 13, 1, false}, {1994, 0, 1, false},
      {1994, 1, 0, false},  {2008, 8, 1, true},    {2098, 4, 18, true},  {2098, 4, 19, false},
      {2099, 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStorableDate(c.year, c.month, c.day), c.storable) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(MonthNameTest, NamesTheTwelveMonthsAndMarksOthers) {
  EXPECT_EQ(MonthName(1), "JAN");
  EXPECT_EQ(MonthName(12), "DEC");
  EXPECT_EQ(MonthName(0), "???");
  EXPECT_EQ(MonthName(13), "???");
  EXPECT_EQ(MonthName(-5), "???");
}

}  // namespace
}  // namespace pacery
