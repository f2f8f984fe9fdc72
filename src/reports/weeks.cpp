// The weeks: one line per calendar week from the week of the first run to the week of the
// last, weeks without runs included, 35 at a time on rows 5 to 39, with a bar of each week's
// miles against the best week of the whole log, so a bar keeps its length from page to page;
// below the frame the averages of this year and of the last four weeks and the best
// week. Miles are added in whole hundredths and rounded only where an average is shown.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/cp437.h"
#include "display/frame.h"
#include "reports/report_screens.h"
#include "reports/reports.h"
#include "screens/colours.h"
#include "screens/run_list.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

using namespace cp437;

constexpr int kDaysPerWeek = 7;
constexpr int kTitleCentre = 40;
constexpr int kPageWeeks = 35;
constexpr int kFirstListRow = 5;
constexpr int kRecentWeeks = 4;
constexpr int kSummaryColumn = 2;
constexpr int kKeyLegendColumn = 59;
constexpr int kYearAverageRow = 41;
constexpr int kRecentAverageRow = 42;
constexpr int kBestWeekRow = 43;

// The cells of a week's line; the columns between carry the frame.
constexpr int kMarkColumn = 2;
constexpr int kDateColumn = 3;
constexpr int kDateWidth = 12;
constexpr int kRunsColumn = 16;
constexpr int kRunsWidth = 4;
constexpr int kMilesColumn = 21;
constexpr int kMilesWidth = 7;
constexpr int kTimeColumn = 29;
constexpr int kTimeWidth = 8;
constexpr int kPaceColumn = 38;
constexpr int kPaceWidth = 5;
constexpr int kLongestColumn = 44;
constexpr int kLongestWidth = 5;
constexpr int kBarColumn = 50;
constexpr int kBarWidth = 30;
// A bar is drawn in half cells, so a week of a little miles still shows.
constexpr int kBarHalves = 2 * kBarWidth;

struct WeekLine {
  std::int32_t first_day = 0;  // DayNumber
  int runs = 0;
  long long hundredths = 0;
  long long seconds = 0;
  int longest = 0;  // hundredths of a mile
  bool raced = false;
};

struct WeeksScreen : Window {
  std::vector<WeekLine> weeks;
  long long most = 0;  // hundredths of the best week, the length of a full bar

  int LastIndex() const { return static_cast<int>(weeks.size()) - 1; }
};

int WeekIndex(std::int32_t first_week, std::int32_t day, WeekStart start) {
  return (FirstDayOfWeek(day, start) - first_week) / kDaysPerWeek;
}

// The log's runs are in date order, but a foreign file may not be: the weeks reach from the
// earliest run to the latest.
WeeksScreen ListWeeks(const Log& log, WeekStart start) {
  WeeksScreen screen;
  const auto days = log.runs.day.begin();
  const auto [earliest, latest] = std::minmax_element(days, days + log.RunCount());
  const std::int32_t first_week = FirstDayOfWeek(*earliest, start);
  const int count = WeekIndex(first_week, *latest, start) + 1;
  screen.weeks.resize(static_cast<std::size_t>(count));
  for (int w = 0; w < count; ++w)
    screen.weeks[static_cast<std::size_t>(w)].first_day = first_week + kDaysPerWeek * w;
  for (int i = 0; i <= log.LastRun; ++i) {
    WeekLine& week = screen.weeks[static_cast<std::size_t>(WeekIndex(first_week, log.runs.day[i], start))];
    ++week.runs;
    week.hundredths += log.runs.distance[i];
    week.seconds += log.runs.time[i];
    week.longest = std::max<int>(week.longest, log.runs.distance[i]);
  }
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = RaceRun(log, r);
    if (run >= 0)
      screen.weeks[static_cast<std::size_t>(WeekIndex(first_week, log.runs.day[run], start))].raced = true;
  }
  for (const WeekLine& week : screen.weeks) screen.most = std::max(screen.most, week.hundredths);
  ShowNewest(screen, screen.LastIndex(), kPageWeeks);
  return screen;
}

// A week that begins before the first day the log knows (the first days of 1992) is shown
// by that day.
std::int32_t WeekDateCode(std::int32_t first_day) { return DateCodeOfDay(std::max(first_day, 1)); }

std::string RightAligned(const std::string& text, int width) {
  const auto size = static_cast<int>(text.size());
  return size >= width ? text : std::string(static_cast<std::size_t>(width - size), ' ') + text;
}

std::string Bar(long long hundredths, long long most) {
  const long long halves = RoundedQuotient(hundredths * kBarHalves, most);
  std::string bar(static_cast<std::size_t>(halves / 2), kFullBlock);
  if (halves % 2 != 0) bar += kLeftHalfBlock;
  return bar;
}

void DrawWeek(Console& console, int row, const WeekLine& week, long long most, Units units) {
  console.WriteAt(row, kMarkColumn, kBrightColour, week.raced ? "*" : " ");
  const int month = MonthOf(WeekDateCode(week.first_day));
  console.WriteField(row, kDateColumn, TextColour(MonthColour(month)), LongDate(WeekDateCode(week.first_day)),
                     kDateWidth);
  const TextColour colour = week.runs > 0 ? TextColour(DistanceColour(week.longest, units)) : kNormalColour;
  console.WriteField(row, kRunsColumn, kNormalColour, FormatMask("####", week.runs), kRunsWidth);
  console.WriteField(row, kMilesColumn, colour,
                     RightAligned(HundredthsText(week.hundredths, units), kMilesWidth), kMilesWidth);
  console.WriteField(row, kTimeColumn, colour, RightAligned(HoursMinutesSeconds(week.seconds), kTimeWidth),
                     kTimeWidth);
  // A week without runs has no pace and no longest run.
  const bool ran = week.runs > 0;
  const std::string pace = ran ? PaceForm(week.seconds, week.hundredths, units) : "";
  console.WriteField(row, kPaceColumn, colour, pace, kPaceWidth);
  console.WriteField(row, kLongestColumn, colour, ran ? DistanceText(week.longest, units) : "",
                     kLongestWidth);
  const std::string bar = most > 0 && week.hundredths > 0 ? Bar(week.hundredths, most) : "";
  console.WriteField(row, kBarColumn, colour, bar, kBarWidth);
}

void DrawPage(Console& console, const WeeksScreen& screen, Units units) {
  for (int w = screen.top; w <= screen.bottom; ++w) {
    DrawWeek(console, kFirstListRow + w - screen.top, screen.weeks[static_cast<std::size_t>(w)], screen.most,
             units);
  }
}

// The miles run from day `from` to day `to`, both included.
long long MilesBetween(const Log& log, std::int32_t from, std::int32_t to) {
  long long hundredths = 0;
  for (int i = 0; i <= log.LastRun; ++i) {
    if (log.runs.day[i] >= from && log.runs.day[i] <= to) hundredths += log.runs.distance[i];
  }
  return hundredths;
}

std::string MilesPerWeek(long long hundredths, long long weeks, Units units) {
  return DistancePerText(hundredths, weeks, units) + " " + std::string(UnitsName(units)) + " A WEEK";
}

// This calendar year by today's date, over its weeks so far (the one of 1 January and the
// current one among them), and the current week with the three before it.
void DrawAverages(Console& console, const Log& log, CalendarDate today, WeekStart start, Units units) {
  const std::int32_t today_day = DayNumber(MakeDateCode(today.year, today.month, today.day));
  const std::int32_t new_year = DayNumber(MakeDateCode(today.year, 1, 1));
  const std::int32_t this_week = FirstDayOfWeek(today_day, start);
  const long long year_weeks = (this_week - FirstDayOfWeek(new_year, start)) / kDaysPerWeek + 1;
  console.WriteAt(kYearAverageRow, kSummaryColumn, kNormalColour,
                  FormatMask("####", today.year) + " SO FAR  " +
                      MilesPerWeek(MilesBetween(log, new_year, today_day), year_weeks, units) + " (" +
                      std::to_string(year_weeks) + " WEEKS)");
  const std::int32_t recent_start = this_week - (kRecentWeeks - 1) * kDaysPerWeek;
  console.WriteAt(
      kRecentAverageRow, kSummaryColumn, kNormalColour,
      "LAST 4 WEEKS  " + MilesPerWeek(MilesBetween(log, recent_start, today_day), kRecentWeeks, units));
}

// The earliest of the weeks with the most miles.
void DrawBestWeek(Console& console, const WeeksScreen& screen, Units units) {
  const auto best =
      std::max_element(screen.weeks.begin(), screen.weeks.end(),
                       [](const WeekLine& a, const WeekLine& b) { return a.hundredths < b.hundredths; });
  console.WriteAt(kBestWeekRow, kSummaryColumn, kNormalColour,
                  "BEST WEEK  " + HundredthsText(best->hundredths, units) + " " +
                      std::string(UnitsName(units)) + ", WEEK OF " + LongDate(WeekDateCode(best->first_day)));
}

void DrawFixedParts(Console& console, WeekStart start, Units units) {
  const std::string title = units == Units::Miles ? "WEEKLY MILEAGE" : "WEEKLY KM";
  console.WriteAt(1, kTitleCentre - static_cast<int>(title.size()) / 2, kBrightColour, title);
  console.SetColour(kNormalColour);
  DrawTableFrame(console, 1, 2, 40, {4},
                 {13, kRunsWidth, kMilesWidth, kTimeWidth, kPaceWidth, kLongestWidth, kBarWidth});
  console.WriteAt(3, kDateColumn, kNormalColour, start == WeekStart::Sunday ? "SUNDAY" : "MONDAY");
  console.WriteAt(3, kRunsColumn, kNormalColour, "RUNS");
  console.WriteAt(3, kMilesColumn + 1, kNormalColour, UnitsHeading(units));
  console.WriteAt(3, kTimeColumn + 2, kNormalColour, "TIME");
  console.WriteAt(3, kPaceColumn, kNormalColour, "PACE");
  console.WriteAt(3, kLongestColumn, kNormalColour, "LONG");
  console.WriteAt(3, kBarColumn + 1, kNormalColour, std::string(UnitsName(units)) + " OF THE WEEK");
  console.WriteAt(kYearAverageRow, kKeyLegendColumn, kNormalColour, "PgUp PgDn  30 WEEKS");
  console.WriteAt(kRecentAverageRow, kKeyLegendColumn, kNormalColour,
                  std::string(1, kArrowUp) + " " + std::string(1, kArrowDown) + "        ONE WEEK");
  console.WriteAt(kBestWeekRow, kKeyLegendColumn, kNormalColour, "Home End   FIRST/LAST");
}

using Paging = ListPaging<WeeksScreen, kPageWeeks>;

KeyResult FirstWeeks(WeeksScreen& screen) {
  ShowFrom(screen, screen.LastIndex(), 0, kPageWeeks);
  return KeyResult::Redraw;
}
KeyResult LastWeeks(WeeksScreen& screen) {
  ShowNewest(screen, screen.LastIndex(), kPageWeeks);
  return KeyResult::Redraw;
}

constexpr std::array<KeyBinding<WeeksScreen>, 6> kWeekKeys = {{
    Paging::kKeys[0],
    Paging::kKeys[1],
    Paging::kKeys[2],
    Paging::kKeys[3],
    {keys::kHome, Always, FirstWeeks},
    {keys::kEnd, Always, LastWeeks},
}};

}  // namespace

void Weeks(Program& program) {
  if (program.log.LastRun < 0) return;
  Console& console = program.console();
  console.ClearScreen();
  WeeksScreen screen = ListWeeks(program.log, program.week_start);
  DrawFixedParts(console, program.week_start, program.units);
  DrawAverages(console, program.log, program.io.SystemDate(), program.week_start, program.units);
  DrawBestWeek(console, screen, program.units);
  do {
    DrawPage(console, screen, program.units);
  } while (ActOnKey(kWeekKeys, screen, program.keyboard().WaitKey(), KeyResult::Leave) == KeyResult::Redraw);
}

}  // namespace pacery
