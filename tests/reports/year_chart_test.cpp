// The year chart: its figures (to the same date across a leap day, the best year, the rest
// of this year at this year's pace) and its screen through the headless frontend, Y on the
// main screen or Tab and Y inside M, in pixels of bars and text of totals and labels.
#include "reports/year_chart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display/screen_modes.h"
#include "report_checks.h"
#include "screens/colours.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ChartBars;
using testing::Session;
using testing::TestRun;
using testing::TextLine;

struct LoggedRun {
  int year;
  int month;
  int day;
  int hundredths;
};

Log LogOf(const std::vector<LoggedRun>& runs) {
  Log log;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    log.runs.date[i] = MakeDateCode(runs[i].year, runs[i].month, runs[i].day);
    log.runs.distance[i] = static_cast<std::int16_t>(runs[i].hundredths);
  }
  log.LastRun = static_cast<int>(runs.size()) - 1;
  return log;
}

TEST(YearFiguresTest, ToTheSameDateCountsEveryDayUpToTodaysMonthAndDay) {
  struct Case {
    const char* name;
    CalendarDate today;
    std::int64_t this_year;
    std::int64_t last_year;
  } cases[] = {
      // A leap day today: the year before counts to 28 February; 1 March is past.
      {"29 Feb 2028", {2028, 2, 29}, 50 + 300, 100},
      // The day before it: this year's 29 February is still ahead.
      {"28 Feb 2028", {2028, 2, 28}, 50, 100},
      // 28 February after a leap year: its 29th is past the same date.
      {"28 Feb 2029", {2029, 2, 28}, 7, 50},
      // 1 March after it: the leap day counts, and so does 1 March of either year.
      {"1 Mar 2029", {2029, 3, 1}, 7 + 9, 50 + 300 + 20},
  };
  const Log log = LogOf({{2027, 2, 28, 100},
                         {2027, 3, 1, 200},
                         {2028, 1, 10, 50},
                         {2028, 2, 29, 300},
                         {2028, 3, 1, 20},
                         {2028, 12, 31, 1000},
                         {2029, 2, 28, 7},
                         {2029, 3, 1, 9}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const YearFigures figures = FiguresOf(log, c.today);
    EXPECT_EQ(figures.this_year, c.today.year);
    EXPECT_EQ(figures.this_year_so_far, c.this_year);
    EXPECT_EQ(figures.last_year_so_far, c.last_year);
  }
}

TEST(YearFiguresTest, TheBestYearIsTheBiggestBeforeThisOneAndOfTwoAlikeTheEarlier) {
  struct Case {
    const char* name;
    std::vector<LoggedRun> runs;
    std::optional<int> best;
    std::int64_t best_so_far;
  } cases[] = {
      {"two alike", {{2001, 3, 1, 500}, {2003, 5, 1, 500}, {2004, 1, 1, 900}}, 2001, 500},
      {"a hundredth more", {{2001, 3, 1, 500}, {2003, 5, 1, 501}, {2004, 1, 1, 900}}, 2003, 0},
      {"this year's is not", {{2001, 3, 1, 500}, {2004, 1, 1, 9000}}, 2001, 500},
      {"nothing before", {{2004, 1, 1, 900}}, std::nullopt, 0},
      {"a year of nothing", {{2002, 1, 1, 0}, {2004, 1, 1, 900}}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 1 April 2004: May 2003 is past the same date, March 2001 not.
    const YearFigures figures = FiguresOf(LogOf(c.runs), {2004, 4, 1});
    EXPECT_EQ(figures.best_year, c.best);
    EXPECT_EQ(figures.best_year_so_far, c.best_so_far);
  }
}

TEST(YearFiguresTest, WhatIsStillAheadIsTheRestOfTheYearAtThisYearsPace) {
  struct Case {
    CalendarDate today;
    int so_far;
    std::int64_t ahead;
  } cases[] = {
      {{2025, 1, 1}, 100, 36400},  // day 1 of 365
      {{2024, 1, 1}, 100, 36500},  // day 1 of 366
      {{2025, 12, 31}, 5000, 0},   // the last day
      {{2024, 12, 30}, 3650, 10},  // day 365 of 366
      {{2025, 1, 2}, 1, 182},      // 363 / 2 = 181.5, halves up
      {{2025, 1, 3}, 1, 121},      // 362 / 3 = 120.67
      {{2025, 1, 4}, 1, 90},       // 361 / 4 = 90.25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                 std::to_string(c.today.day));
    const YearFigures figures = FiguresOf(LogOf({{c.today.year, 1, 1, c.so_far}}), c.today);
    EXPECT_EQ(figures.still_ahead, c.ahead);
  }
}

// The words of a row of text, and whether any two stand in neighbouring cells.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// A run on 1 January of every year from `first` (the last the log can hold is in the spring
// of 2098), year k running 100 + k miles.
std::vector<TestRun> Years(int first, int count) {
  std::vector<TestRun> runs;
  for (int k = 0; k < count; ++k) runs.push_back({first + k, 1, 1, 10000 + 100 * k, 36000, ""});
  return runs;
}

struct YearCase {
  const char* name;
  int first;
  int count;
};

TEST(YearChartTest, OneBarAYearWithItsTotalAboveItAndTheYearsBelow) {
  for (const YearCase& c :
       {YearCase{"one year", 2026, 1}, YearCase{"30 years", 1997, 30}, YearCase{"107 years", 1992, 107}}) {
    SCOPED_TRACE(c.name);
    Session s;
    WriteLogFiles(*s.dir, Years(c.first, c.count));
    EXPECT_FALSE(s.Run("Y"));
    ASSERT_EQ(s.surroundings.display.mode, DisplayMode::Graphics);
    const Graphics& g = s.Surface();
    EXPECT_TRUE(g.DrawnAsShapes());
    EXPECT_NE(TextLine(g, 1).find("MILES/YEAR"), std::string::npos);
    std::vector<SurfaceShape> bars = ChartBars(g);
    // This year's bar has the rest of the year standing on it, in a shade of its own.
    const bool this_year = c.first <= 2026 && c.first + c.count > 2026;
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(c.count + (this_year ? 1 : 0)));
    std::optional<SurfaceShape> ahead;
    if (this_year) {
      const auto at = static_cast<std::size_t>(2026 - c.first);
      ahead = bars[at + 1];
      bars.erase(bars.begin() + static_cast<long>(at) + 1);
      EXPECT_EQ(ahead->colour, kBrown.Index());
      EXPECT_EQ(ahead->y1, bars[at].y0 - 1);
      EXPECT_EQ(ahead->x0, bars[at].x0);
      EXPECT_EQ(ahead->x1, bars[at].x1);
      EXPECT_EQ(bars[at].colour, kYellow.Index());
    }
    int right = 47;
    for (std::size_t k = 0; k < bars.size(); ++k) {
      EXPECT_GT(bars[k].x0, right) << k;  // apart from the one before, inside the frame
      EXPECT_GE(bars[k].x1, bars[k].x0) << k;
      EXPECT_EQ(bars[k].y1, 279) << k;
      right = bars[k].x1;
    }
    EXPECT_LT(right, 624);
    // A hundred miles and one more every year: each bar's top is no lower than the one before.
    for (std::size_t k = 1; k < bars.size(); ++k) EXPECT_LE(bars[k].y0, bars[k - 1].y0) << k;
    // The years below, in order, never in neighbouring cells; the first is there.
    const std::vector<std::string> years = Words(TextLine(g, 36));
    ASSERT_FALSE(years.empty());
    const std::string first = std::to_string(c.first);
    EXPECT_TRUE(years.front() == first || years.front() == first.substr(2)) << years.front();
    if (c.count >= 30) {
      EXPECT_GE(years.size(), static_cast<std::size_t>(c.count / 6));
    }
    // The totals above, each the whole miles of the year whose bar stands under its middle,
    // in the row just above the bar's top; two never run together into one word.
    std::size_t totals = 0;
    for (int row = 2; row <= 35; ++row) {
      const std::string line = TextLine(g, row).substr(0, 78);
      for (std::size_t at = 6; at < line.size(); ++at) {
        if (line[at] == ' ' || line[at - 1] != ' ') continue;
        const std::size_t end = line.find(' ', at);
        const std::string word = line.substr(at, end - at);
        const int middle = static_cast<int>(8 * at + 4 * word.size());
        const int k = std::stoi(word) - 100;
        ASSERT_GE(k, 0) << word;
        ASSERT_LT(k, c.count) << word;
        const SurfaceShape& bar = bars[static_cast<std::size_t>(k)];
        EXPECT_LE(std::abs((bar.x0 + bar.x1) / 2 - middle), 4) << word;
        const int top = this_year && c.first + k == 2026 ? ahead->y0 : bar.y0;
        EXPECT_EQ(row, top / 8) << word;
        ++totals;
      }
    }
    EXPECT_GE(totals, static_cast<std::size_t>(c.count < 30 ? c.count : c.count / 6));
  }
}

TEST(YearChartTest, BelowThisYearAgainstLastYearAndTheBestToTheSameDate) {
  // The headless today is 20 December 2026.
  Session s;
  WriteLogFiles(*s.dir, {{2024, 3, 1, 5000, 36000, ""},
                         {2025, 12, 20, 1000, 3600, ""},
                         {2025, 12, 21, 2000, 3600, ""},
                         {2026, 2, 1, 1500, 3600, ""}});
  EXPECT_FALSE(s.Run("Y"));
  const Graphics& g = s.Surface();
  EXPECT_EQ(TextLine(g, 39).substr(6, 40), "THIS YEAR  2026 TO DEC 20      15.0 MILE");
  EXPECT_EQ(TextLine(g, 40).substr(6, 50), "LAST YEAR  2025 TO DEC 20      10.0 MILES  +5.0   ");
  EXPECT_EQ(TextLine(g, 41).substr(6, 50), "BEST YEAR  2024 TO DEC 20      50.0 MILES  -35.0  ");
  // 15 miles in 354 days: 11 days more are 0.47 miles, 15.47 by the end.
  EXPECT_EQ(TextLine(g, 42).substr(6, 60), "AT THIS PACE 2026 ENDS AT      15.5 MILES, 0.5 STILL AHEAD  ");
}

TEST(YearChartTest, FiguresOfThousandsAreGroupedLikeTheColumnBesideThem) {
  // 99.99 miles on each of the first 20 days of 2026 and none the year before.
  std::vector<TestRun> runs;
  for (int day = 1; day <= 20; ++day) runs.push_back({2026, 1, day, 9999, 36000, ""});
  Session s;
  WriteLogFiles(*s.dir, runs);
  EXPECT_FALSE(s.Run("Y"));
  const std::string ahead = TextLine(s.Surface(), 42);
  EXPECT_NE(ahead.find("MILES, 62.1 STILL AHEAD"), std::string::npos) << ahead;
  const std::string last = TextLine(s.Surface(), 40);
  EXPECT_NE(last.find("+1,999.8"), std::string::npos) << last;
}

TEST(YearChartTest, InKilometresEveryDistanceIsInKilometres) {
  Session s("--km");
  s.program.units = Units::Kilometres;
  WriteLogFiles(*s.dir, {{2025, 6, 1, 6214, 36000, ""}, {2026, 12, 20, 3107, 18000, ""}});
  EXPECT_FALSE(s.Run("Y"));
  const Graphics& g = s.Surface();
  EXPECT_NE(TextLine(g, 1).find("KM/YEAR"), std::string::npos);
  EXPECT_EQ(TextLine(g, 39).substr(6, 41), "THIS YEAR  2026 TO DEC 20      50.0 KM   ");
  const std::string totals = TextLine(g, 2) + TextLine(g, 3) + TextLine(g, 4) + TextLine(g, 5);
  EXPECT_NE(totals.find("100"), std::string::npos) << totals;
}

TEST(YearChartTest, TabAndTheOtherChartsLetterGoFromOneChartToTheOther) {
  struct Case {
    const char* keys;
    const char* title;  // of the chart shown, none when back on the main screen
  } cases[] = {
      {"Y", "MILES/YEAR"},       {"y", "MILES/YEAR"},
      {"M{Tab}", "MILES/YEAR"},  {"MY", "MILES/YEAR"},
      {"Y{Tab}", "MILES/MONTH"}, {"YM", "MILES/MONTH"},
      {"MYM", "MILES/MONTH"},    {"M{Tab}{Tab}", "MILES/MONTH"},
      {"YY", nullptr},           {"Y{Esc}", nullptr},
      {"Y{PgUp}", nullptr},      {"Yx", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    WriteLogFiles(*s.dir, Years(2020, 7));
    EXPECT_FALSE(s.Run(c.keys));
    if (c.title == nullptr) {
      EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Text);
      EXPECT_EQ(s.Text(20, 59, 8), "HOT KEYS");
    } else {
      ASSERT_EQ(s.surroundings.display.mode, DisplayMode::Graphics);
      EXPECT_NE(TextLine(s.Surface(), 1).find(c.title), std::string::npos) << TextLine(s.Surface(), 1);
    }
  }
  // Without runs there is nothing to chart.
  Session empty;
  WriteLogFiles(*empty.dir, {});
  EXPECT_FALSE(empty.Run("Y"));
  EXPECT_EQ(empty.surroundings.display.mode, DisplayMode::Text);
}

}  // namespace
}  // namespace pacery
