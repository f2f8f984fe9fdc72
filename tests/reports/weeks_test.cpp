// The weeks screen through the headless frontend: W on the main screen, one line per
// calendar week with the weeks without runs, against weeks the test builds from the runs
// with the calendar of the standard library; a year end, a leap day and a Sunday start; the
// bars, the averages below the frame and the paging.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "app/startup.h"
#include "report_checks.h"
#include "store/dates.h"
#include "support/screen_check.h"

namespace pacery {
namespace {

using namespace std::chrono;
using testing::After;
using testing::ExpectCells;
using testing::Session;
using testing::ShowsMainScreen;
using testing::TestRun;

constexpr char kFullBlock = '\xDB';
constexpr char kHalfBlock = '\xDD';

sys_days DayOf(const TestRun& run) {
  return year{run.year} / month{static_cast<unsigned>(run.month)} / day{static_cast<unsigned>(run.day)};
}

sys_days WeekOf(sys_days d, WeekStart start) {
  const weekday wd{d};
  const unsigned back = start == WeekStart::Monday ? wd.iso_encoding() - 1 : wd.c_encoding();
  return d - days{back};
}

struct ExpectedWeek {
  int runs = 0;
  int hundredths = 0;
  int seconds = 0;
  int longest = 0;
  bool raced = false;
};

// Every week from the first run's to the last's, the empty ones too.
std::map<sys_days, ExpectedWeek> WeeksOf(const std::vector<TestRun>& runs, WeekStart start) {
  std::map<sys_days, ExpectedWeek> weeks;
  for (sys_days w = WeekOf(DayOf(runs.front()), start); w <= DayOf(runs.back()); w += days{7}) weeks[w];
  for (const TestRun& run : runs) {
    ExpectedWeek& week = weeks[WeekOf(DayOf(run), start)];
    ++week.runs;
    week.hundredths += run.hundredths;
    week.seconds += run.seconds;
    week.longest = std::max(week.longest, run.hundredths);
    week.raced = week.raced || !run.race.empty();
  }
  return weeks;
}

std::string Padded(std::string text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}
std::string Miles(int hundredths) {
  const std::string cents = std::to_string(hundredths % 100);
  return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}
std::string Clock(int seconds) {
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}
std::string LongDay(sys_days d) {
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const year_month_day ymd{d};
  return std::string(kMonths[static_cast<unsigned>(ymd.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(ymd.day())) + ", " +
         std::to_string(static_cast<int>(ymd.year()));
}

// Late December 2019 to early March 2020: New Year in the week of 30 December, two weeks
// without runs in January, and 29 February on a Saturday, so that a Monday start puts it
// with 1 March and a Sunday start does not.
std::vector<TestRun> YearEndAndLeapDay() {
  return {
      {2019, 12, 23, 500, 2400, ""}, {2019, 12, 29, 1000, 4800, "LAST LONG"},
      {2019, 12, 31, 620, 3000, ""}, {2020, 1, 1, 310, 1500, "NEW YEAR 5K"},
      {2020, 1, 5, 1311, 6300, ""},  {2020, 1, 20, 400, 2000, ""},
      {2020, 2, 28, 800, 3900, ""},  {2020, 2, 29, 2622, 13000, "LEAP MARATHON"},
      {2020, 3, 1, 300, 1500, ""},   {2020, 3, 2, 300, 1400, ""},
  };
}

// The rows 5.. of the weeks, each against the week the test worked out from the runs.
void ExpectWeekRows(const Session& s, const std::map<sys_days, ExpectedWeek>& weeks) {
  int page_most = 0;
  for (const auto& [first, week] : weeks) page_most = std::max(page_most, week.hundredths);
  int row = 5;
  for (const auto& [first, week] : weeks) {
    SCOPED_TRACE("week of " + LongDay(first));
    EXPECT_EQ(s.Text(row, 2, 1), week.raced ? "*" : " ");
    std::string date = LongDay(first);
    date.resize(12, ' ');
    EXPECT_EQ(s.Text(row, 3, 12), date);
    EXPECT_EQ(s.Text(row, 16, 4), Padded(std::to_string(week.runs), 4));
    EXPECT_EQ(s.Text(row, 21, 7), Padded(Miles(week.hundredths), 7));
    EXPECT_EQ(s.Text(row, 29, 8), Padded(Clock(week.seconds), 8));
    EXPECT_EQ(s.Text(row, 44, 5), week.runs > 0 ? Padded(Miles(week.longest), 5) : "     ");
    // The bar in half cells, rounded to the nearest, of the page's largest week.
    const int halves = (week.hundredths * 60 * 2 + page_most) / (2 * page_most);
    std::string bar(static_cast<std::size_t>(halves / 2), kFullBlock);
    if (halves % 2 == 1) bar += kHalfBlock;
    bar.resize(30, ' ');
    EXPECT_EQ(s.Text(row, 50, 30), bar);
    if (week.runs > 0) {
      EXPECT_EQ(s.ColourAt(row, 50), testing::SpanColour(s, row, 21, 7));
    }
    ++row;
  }
  EXPECT_EQ(s.Text(row, 3, 12), std::string(12, ' ')) << "no week after the last run's";
}

// The miles of the runs from `from` to `to`, both included.
int MilesBetween(const std::vector<TestRun>& runs, sys_days from, sys_days to) {
  int hundredths = 0;
  for (const TestRun& run : runs) {
    if (DayOf(run) >= from && DayOf(run) <= to) hundredths += run.hundredths;
  }
  return hundredths;
}

// Halves up, as the screen rounds an average once.
int Average(int hundredths, int weeks) { return (2 * hundredths + weeks) / (2 * weeks); }

TEST(WeeksTest, MondayWeeksAcrossTheYearEndAndTheLeapDay) {
  Session s;
  s.device.SetToday({2020, 3, 4});
  const std::vector<TestRun> runs = YearEndAndLeapDay();
  s.Start(runs, "W");
  EXPECT_EQ(s.Text(1, 33, 14), "WEEKLY MILEAGE");
  ExpectCells(s.Screen(), 2, 1,
              "╔═════════════╤════╤═══════╤════════╤═════╤═════╤══════════════════════════════╗", ".");
  ExpectCells(s.Screen(), 3, 1,
              "║ MONDAY      │RUNS│ MILES │  TIME  │PACE │LONG │ MILES OF THE WEEK            ║", ".");
  const auto weeks = WeeksOf(runs, WeekStart::Monday);
  ASSERT_EQ(weeks.size(), 11u);
  ExpectWeekRows(s, weeks);
  // New Year's week holds the last two runs of 2019 and the first of 2020.
  ExpectCells(s.Screen(), 6, 1, "║*DEC 30, 2019│   3│  22.41│ 3:00:00│ 8:02│13.11│", ".");
  // The weeks of 6 and 13 January have no runs.
  ExpectCells(s.Screen(), 7, 1, "║ JAN 6, 2020 │   0│   0.00│ 0:00:00│     │     │      ", ".");
  // 28 February to 1 March in one week, with the marathon as its longest run.
  ExpectCells(s.Screen(), 14, 1, "║*FEB 24, 2020│   3│  37.22│ 5:06:40│ 8:14│26.22│", ".");
  EXPECT_EQ(s.ColourAt(14, 50), 12);
  EXPECT_EQ(s.ColourAt(14, 21), 12);
  EXPECT_EQ(s.ColourAt(14, 2), 15);

  // 2020 by 4 March: ten weeks counted from the one of 1 January; the four weeks from 10
  // February, whose 40.22 miles average 10.055, shown as 10.06.
  const sys_days today = year{2020} / March / 4;
  const int year_miles = MilesBetween(runs, year{2020} / January / 1, today);
  const int year_weeks =
      static_cast<int>(
          (WeekOf(today, WeekStart::Monday) - WeekOf(year{2020} / January / 1, WeekStart::Monday)).count()) /
          7 +
      1;
  ASSERT_EQ(year_weeks, 10);
  const int recent = MilesBetween(runs, WeekOf(today, WeekStart::Monday) - days{21}, today);
  ASSERT_EQ(recent, 4022);
  const std::string year_line =
      "2020 SO FAR  " + Miles(Average(year_miles, year_weeks)) + " MILES A WEEK (10 WEEKS)";
  EXPECT_EQ(s.Text(41, 2, static_cast<int>(year_line.size()) + 1), year_line + " ");
  EXPECT_EQ(s.Text(42, 2, 33), "LAST 4 WEEKS  10.06 MILES A WEEK ");
  EXPECT_EQ(s.Text(43, 2, 45), "BEST WEEK  37.22 MILES, WEEK OF FEB 24, 2020 ");
}

TEST(WeeksTest, SundayWeeksPutTheLeapDayWithTheWeekBefore) {
  Session s;
  s.device.SetToday({2020, 3, 4});
  s.program.week_start = WeekStart::Sunday;
  const std::vector<TestRun> runs = YearEndAndLeapDay();
  s.Start(runs, "W");
  EXPECT_EQ(s.Text(3, 3, 6), "SUNDAY");
  const auto weeks = WeeksOf(runs, WeekStart::Sunday);
  ASSERT_EQ(weeks.size(), 11u);
  ExpectWeekRows(s, weeks);
  ExpectCells(s.Screen(), 5, 1, "║ DEC 22, 2019│   1│   5.00│", ".");
  ExpectCells(s.Screen(), 6, 1, "║*DEC 29, 2019│   3│  19.30│", ".");
  ExpectCells(s.Screen(), 14, 1, "║*FEB 23, 2020│   2│  34.22│", ".");
  ExpectCells(s.Screen(), 15, 1, "║ MAR 1, 2020 │   2│   6.00│", ".");
  EXPECT_EQ(s.Text(43, 2, 44), "BEST WEEK  34.22 MILES, WEEK OF FEB 23, 2020");
}

TEST(WeeksTest, TheSettingNamesSundayInAnyCase) {
  const std::vector<std::pair<const char*, WeekStart>> cases = {
      {"sunday", WeekStart::Sunday}, {"SUNDAY", WeekStart::Sunday}, {"Sunday", WeekStart::Sunday},
      {"monday", WeekStart::Monday}, {"sun", WeekStart::Monday},    {"", WeekStart::Monday},
      {nullptr, WeekStart::Monday},
  };
  for (const auto& [setting, start] : cases) {
    EXPECT_EQ(WeekStartNamed(setting), start) << (setting == nullptr ? "(unset)" : setting);
  }
}

// 60 weeks, a run on each Wednesday from 2 January 2019: the latest 35 on opening, and the
// paging keys move the window as the race statistics move theirs.
TEST(WeeksTest, PagingKeysAndLeaving) {
  std::vector<TestRun> runs;
  for (sys_days d = year{2019} / January / 2; runs.size() < 60; d += days{7}) {
    const year_month_day ymd{d};
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), 300 + static_cast<int>(runs.size()),
                    1500, ""});
  }
  auto first_week_shown = [](const Session& s) { return s.Text(5, 3, 12); };
  {
    Session s;
    s.Start(runs, "W");
    EXPECT_EQ(first_week_shown(s), "JUN 24, 2019");  // week 25 of 0..59
    EXPECT_EQ(s.Text(39, 3, 12), "FEB 17, 2020");
  }
  {
    Session s;
    s.Start(runs, "W{PgUp}");
    EXPECT_EQ(first_week_shown(s), "DEC 31, 2018");
  }
  {
    Session s;
    s.Start(runs, "W{PgUp}{PgDn}{Up}");
    EXPECT_EQ(first_week_shown(s), "JUN 17, 2019");
  }
  {
    Session s;
    s.Start(runs, "WQ");
    EXPECT_TRUE(ShowsMainScreen(s));
  }
}

// The two averages at each end of what they take in, for a Monday start on Wednesday 4 March
// 2020: this year so far is 1 January (a Wednesday, in the week from 30 December) to today,
// over 10 weeks; the last four weeks are Monday 10 February to today. Each case is one run
// of 1.00 mile on either side of an edge; a run after today (a log may hold one) is in
// neither. Halves of a hundredth round up.
TEST(WeeksTest, TheAveragesTakeInTheirFirstAndLastDaysAndNothingBeyond) {
  struct Case {
    TestRun run;
    const char* year;
    const char* recent;
  } cases[] = {
      {{2019, 12, 31, 100, 600, ""}, "0.00", "0.00"},  // the week of 1 January, but last year
      {{2020, 1, 1, 100, 600, ""}, "0.10", "0.00"},
      {{2020, 2, 9, 100, 600, ""}, "0.10", "0.00"},  // the Sunday before the four weeks
      {{2020, 2, 10, 100, 600, ""}, "0.10", "0.25"},
      {{2020, 3, 4, 100, 600, ""}, "0.10", "0.25"},  // today
      {{2020, 3, 5, 100, 600, ""}, "0.00", "0.00"},  // tomorrow
      {{2020, 3, 2, 6, 600, ""}, "0.01", "0.02"},    // 0.006 and 0.015 a week
      {{2020, 3, 2, 5, 600, ""}, "0.01", "0.01"},    // 0.005 and 0.0125
      {{2020, 3, 2, 4, 600, ""}, "0.00", "0.01"},    // 0.004 and 0.01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LongDay(DayOf(c.run)) + " " + std::to_string(c.run.hundredths));
    Session s;
    s.device.SetToday({2020, 3, 4});
    s.Start({c.run}, "W");
    const std::string year = "2020 SO FAR  " + std::string(c.year) + " MILES A WEEK (10 WEEKS)";
    EXPECT_EQ(s.Text(41, 2, static_cast<int>(year.size()) + 1), year + " ");
    const std::string recent = "LAST 4 WEEKS  " + std::string(c.recent) + " MILES A WEEK";
    EXPECT_EQ(s.Text(42, 2, static_cast<int>(recent.size()) + 1), recent + " ");
  }
}

// The weeks this year counts: the week of 1 January and the current one, on each side of the
// first day of the second week, for either start.
TEST(WeeksTest, TheYearsWeeksCountTheWeekOfNewYearAndTheCurrentOne) {
  struct Case {
    WeekStart start;
    CalendarDate today;
    const char* weeks;
  } cases[] = {
      {WeekStart::Monday, {2020, 1, 1}, "(1 WEEKS)"},    {WeekStart::Monday, {2020, 1, 5}, "(1 WEEKS)"},
      {WeekStart::Monday, {2020, 1, 6}, "(2 WEEKS)"},    {WeekStart::Sunday, {2020, 1, 4}, "(1 WEEKS)"},
      {WeekStart::Sunday, {2020, 1, 5}, "(2 WEEKS)"},    {WeekStart::Monday, {2020, 12, 31}, "(53 WEEKS)"},
      {WeekStart::Sunday, {2020, 12, 31}, "(53 WEEKS)"},
  };
  for (const Case& c : cases) {
    Session s;
    s.device.SetToday(c.today);
    s.program.week_start = c.start;
    s.Start({{2019, 6, 1, 100, 600, ""}}, "W");
    const std::string line = s.Text(41, 2, 60);
    EXPECT_NE(line.find(std::string("MILES A WEEK ") + c.weeks), std::string::npos)
        << line << " " << c.today.month << "/" << c.today.day;
  }
}

// The best week is the earliest of the weeks with the most miles; a hundredth more makes a
// later week the best.
TEST(WeeksTest, TheBestWeekIsTheEarliestOfATie) {
  struct Case {
    int later;  // hundredths of the week of 13 January
    const char* best;
  } cases[] = {
      {500, "BEST WEEK  5.00 MILES, WEEK OF JAN 6, 2020 "},
      {501, "BEST WEEK  5.01 MILES, WEEK OF JAN 13, 2020"},
      {499, "BEST WEEK  5.00 MILES, WEEK OF JAN 6, 2020 "},
  };
  for (const Case& c : cases) {
    Session s;
    s.device.SetToday({2020, 3, 4});
    s.Start({{2020, 1, 6, 500, 2400, ""}, {2020, 1, 14, c.later, 2400, ""}}, "W");
    EXPECT_EQ(s.Text(43, 2, 43), c.best) << c.later;
  }
}

// A run on the first day of a week is in that week, one on the day before in the week
// before, for either start: Monday 6 January and Sunday 5 January 2020.
TEST(WeeksTest, ARunOnTheFirstDayOfAWeekOpensIt) {
  struct Case {
    WeekStart start;
    TestRun run;
    const char* week;
  } cases[] = {
      {WeekStart::Monday, {2020, 1, 6, 100, 600, ""}, "JAN 6, 2020 "},
      {WeekStart::Monday, {2020, 1, 5, 100, 600, ""}, "DEC 30, 2019"},
      {WeekStart::Sunday, {2020, 1, 5, 100, 600, ""}, "JAN 5, 2020 "},
      {WeekStart::Sunday, {2020, 1, 4, 100, 600, ""}, "DEC 29, 2019"},
  };
  for (const Case& c : cases) {
    Session s;
    s.program.week_start = c.start;
    s.Start({c.run}, "W");
    EXPECT_EQ(s.Text(5, 3, 12), c.week) << c.run.day;
    EXPECT_EQ(s.Text(6, 3, 12), std::string(12, ' ')) << c.run.day;
  }
}

// The bars are scaled to the best week of the whole log: 40 weeks, the first (not on the
// opening page) of 20.00 miles and the rest of 10.00, 8.00 and 0.01. A 10-mile week is half
// a bar on every page, Home shows the first weeks and End the last again.
TEST(WeeksTest, ABarKeepsItsLengthOnEveryPage) {
  std::vector<TestRun> runs;
  for (sys_days d = year{2020} / January / 1; runs.size() < 40; d += days{7}) {
    const year_month_day ymd{d};
    const int i = static_cast<int>(runs.size());
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())),
                    i == 0       ? 2000
                    : i == 39    ? 1
                    : i % 2 == 0 ? 1000
                                 : 800,
                    6000, ""});
  }
  const std::string full(30, kFullBlock);
  const std::string half = std::string(15, kFullBlock) + std::string(15, ' ');
  // 8.00 of 20.00 miles is 24 halves; 0.01 mile rounds to no half at all.
  const std::string eight = std::string(12, kFullBlock) + std::string(18, ' ');
  const auto opening = After(runs, "W");
  EXPECT_EQ(opening->Text(5, 3, 12), "FEB 3, 2020 ");  // week 5 of 0..39
  EXPECT_EQ(opening->Text(5, 50, 30), eight);
  EXPECT_EQ(opening->Text(6, 50, 30), half);
  EXPECT_EQ(opening->Text(39, 50, 30), std::string(30, ' '));
  for (const char* keys : {"W{Home}", "W{PgUp}"}) {
    const auto first = After(runs, keys);
    EXPECT_EQ(first->Text(5, 3, 12), "DEC 30, 2019") << keys;
    EXPECT_EQ(first->Text(5, 50, 30), full) << keys;
    EXPECT_EQ(first->Text(7, 50, 30), half) << keys;
  }
  const auto back = After(runs, "W{Home}{End}");
  EXPECT_EQ(back->Text(5, 3, 12), "FEB 3, 2020 ");
  EXPECT_EQ(back->Text(39, 3, 12), "SEP 28, 2020");
  EXPECT_EQ(After(runs, "W{Home}{Home}{Up}")->Text(5, 3, 12), "DEC 30, 2019");
  EXPECT_EQ(After(runs, "W{End}{Down}")->Text(5, 3, 12), "FEB 3, 2020 ");
}

// A bar is drawn in half cells of the best week's 60, rounded to the nearest, halves up:
// against a best week of 120.00 miles, 1.00 mile (half a half) shows one half cell and 0.99
// none; 119.00 (59.5 halves) is a whole bar and 118.99 one half short of it.
TEST(WeeksTest, ABarRoundsToTheNearestHalfCell) {
  struct Case {
    int hundredths;
    std::string bar;
  } cases[] = {
      {100, std::string(1, kHalfBlock)},
      {99, ""},
      {11900, std::string(30, kFullBlock)},
      {11899, std::string(29, kFullBlock) + kHalfBlock},
  };
  for (const Case& c : cases) {
    std::string bar = c.bar;
    bar.resize(30, ' ');
    const auto s = After({{2020, 1, 6, 12000, 60000, ""}, {2020, 1, 13, c.hundredths, 6000, ""}}, "W");
    EXPECT_EQ(s->Text(5, 50, 30), std::string(30, kFullBlock));
    EXPECT_EQ(s->Text(6, 50, 30), bar) << c.hundredths;
  }
}

// The first week the log knows begins on 1 January 1992, a Wednesday: a week that would begin
// before it is shown by that day; from the first Monday on, by its own.
TEST(WeeksTest, AWeekBeforeTheFirstDayIsShownByThatDay) {
  EXPECT_EQ(After({{1992, 1, 5, 100, 600, ""}}, "W")->Text(5, 3, 12), "JAN 1, 1992 ");
  EXPECT_EQ(After({{1992, 1, 1, 100, 600, ""}}, "W")->Text(5, 3, 12), "JAN 1, 1992 ");
  EXPECT_EQ(After({{1992, 1, 6, 100, 600, ""}}, "W")->Text(5, 3, 12), "JAN 6, 1992 ");
}

}  // namespace
}  // namespace pacery
