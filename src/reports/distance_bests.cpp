// The bests by distance: for the mile, the common road distances and the longest run, the
// best of all time with its pace, date and race mark, the best of this year and of the year
// before, and how many runs counted. A run counts for a distance when it is from 1 % under
// to 3 % over it, for a watch reads long and a typed 5K is 3.10 miles.
#include <array>
#include <string>
#include <string_view>

#include "display/frame.h"
#include "reports/report_screens.h"
#include "reports/reports.h"
#include "screens/colours.h"
#include "screens/run_list.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

// A run's hundredths times kKilometreE8PerHundredth (a hundredth of a mile in hundredths of a
// millimetre, 16093.44 mm) is 100 x its millimetres, so the window's edges compare in whole
// numbers.
constexpr long long kPercentBelow = 1;
constexpr long long kPercentAbove = 3;

struct NamedDistance {
  std::string_view name;
  long long millimetres;
};

constexpr std::array<NamedDistance, 9> kDistances = {{
    {"MILE", kMillimetresPerMile},
    {"5K", 5000000},
    {"5 MILES", 5 * kMillimetresPerMile},
    {"10K", 10000000},
    {"15K", 15000000},
    {"10 MILES", 10 * kMillimetresPerMile},
    {"HALF MARATHON", 21097500},
    {"MARATHON", 42195000},
    {"50K", 50000000},
}};
constexpr std::string_view kLongestName = "LONGEST RUN";

constexpr int kFirstRow = 6;
constexpr int kNameColumn = 3;
constexpr int kTimeColumn = 17;
constexpr int kPaceColumn = 25;
constexpr int kDateColumn = 31;
constexpr int kThisYearColumn = 44;
constexpr int kLastYearColumn = 59;
constexpr int kYearDateOffset = 8;  // from a year's time to its date
constexpr int kRunsColumn = 74;
constexpr int kTimeWidth = 7;
constexpr int kPaceWidth = 5;
constexpr int kDateWidth = 12;
constexpr int kYearDateWidth = 6;
constexpr int kRunsWidth = 4;

bool CountsFor(int hundredths, long long millimetres) {
  const long long scaled = static_cast<long long>(hundredths) * kKilometreE8PerHundredth;
  return scaled >= (100 - kPercentBelow) * millimetres && scaled <= (100 + kPercentAbove) * millimetres;
}

// The run index of each best, -1 for none, and the runs that counted.
struct BestRow {
  std::string_view name;
  int all_time = -1;
  int this_year = -1;
  int last_year = -1;
  int counted = 0;
  bool by_distance = false;  // the longest run: the best is the most miles, not the least time
};

// On equal times (or miles) the older run, met first, stays the best.
bool Beats(const Log& log, const BestRow& row, int run, int best) {
  if (best < 0) return true;
  if (row.by_distance) return log.runs.distance[run] > log.runs.distance[best];
  return log.runs.time[run] < log.runs.time[best];
}

void Consider(const Log& log, BestRow& row, int run, int this_year) {
  ++row.counted;
  if (Beats(log, row, run, row.all_time)) row.all_time = run;
  const int year = YearOf(log.runs.date[run]);
  if (year == this_year && Beats(log, row, run, row.this_year)) row.this_year = run;
  if (year == this_year - 1 && Beats(log, row, run, row.last_year)) row.last_year = run;
}

std::array<BestRow, kDistances.size() + 1> FindBests(const Log& log, int this_year) {
  std::array<BestRow, kDistances.size() + 1> rows;
  for (std::size_t d = 0; d < kDistances.size(); ++d) rows[d].name = kDistances[d].name;
  BestRow& longest = rows.back();
  longest.name = kLongestName;
  longest.by_distance = true;
  for (int i = 0; i <= log.LastRun; ++i) {
    for (std::size_t d = 0; d < kDistances.size(); ++d) {
      if (CountsFor(log.runs.distance[i], kDistances[d].millimetres)) Consider(log, rows[d], i, this_year);
    }
    Consider(log, longest, i, this_year);
  }
  return rows;
}

// What a best shows in its first place: the time, or for the longest run its miles.
std::string BestFigure(const Log& log, const BestRow& row, int run, Units units) {
  if (row.by_distance)
    return std::string(kTimeWidth - kPaceWidth, ' ') + DistanceText(log.runs.distance[run], units);
  return ElapsedTime(log.runs.time[run]);
}

std::string YearDate(std::int32_t code) {
  return std::string(MonthName(MonthOf(code))) + " " + ShortNumber(DayOf(code));
}

void DrawYearBest(Console& console, const Log& log, int row, int column, const BestRow& best, int run,
                  Units units) {
  if (run < 0) {
    console.WriteField(row, column, kNormalColour, "", kTimeWidth);
    console.WriteField(row, column + kYearDateOffset, kNormalColour, "", kYearDateWidth);
    return;
  }
  const std::int32_t date = log.runs.date[run];
  console.WriteField(row, column, TextColour(DistanceColour(log.runs.distance[run], units)),
                     BestFigure(log, best, run, units), kTimeWidth);
  console.WriteField(row, column + kYearDateOffset, TextColour(YearColour(YearOf(date))), YearDate(date),
                     kYearDateWidth);
}

// In kilometres the distances in miles are named short, as the pace chart's splits are.
std::string ShownName(std::string_view name, Units units) {
  if (units == Units::Miles || !(name.ends_with("MILE") || name.ends_with("MILES"))) return std::string(name);
  const std::size_t blank = name.find(' ');
  return (blank == std::string_view::npos ? "1" : std::string(name.substr(0, blank))) + " MI";
}

void DrawBestRow(Console& console, const Log& log, int row, const BestRow& best, Units units) {
  console.WriteAt(row, kNameColumn, kNormalColour, ShownName(best.name, units));
  console.WriteField(row, kRunsColumn, kNormalColour, FormatMask("####", best.counted), kRunsWidth);
  DrawYearBest(console, log, row, kThisYearColumn, best, best.this_year, units);
  DrawYearBest(console, log, row, kLastYearColumn, best, best.last_year, units);
  const int run = best.all_time;
  if (run < 0) return;
  const TextColour colour = TextColour(DistanceColour(log.runs.distance[run], units));
  console.WriteAt(row, 2, kBrightColour, RaceOfRun(log, run) >= 0 ? "*" : " ");
  console.WriteField(row, kTimeColumn, colour, BestFigure(log, best, run, units), kTimeWidth);
  console.WriteField(row, kPaceColumn, colour, PaceForm(log.runs.time[run], log.runs.distance[run], units),
                     kPaceWidth);
  const std::int32_t date = log.runs.date[run];
  console.WriteField(row, kDateColumn, TextColour(YearColour(YearOf(date))), LongDate(date), kDateWidth);
}

void DrawFixedParts(Console& console, int this_year, Units units) {
  console.WriteAt(1, 31, kBrightColour, "BESTS BY DISTANCE");
  console.SetColour(kNormalColour);
  const int bottom = kFirstRow + static_cast<int>(kDistances.size()) + 1;
  DrawTableFrame(console, 1, 2, bottom, {5},
                 {14, kTimeWidth, kPaceWidth, kDateWidth, kTimeWidth, kYearDateWidth, kTimeWidth,
                  kYearDateWidth, kRunsWidth});
  console.WriteAt(3, kTimeColumn + 2, kNormalColour, "BEST");
  console.WriteAt(3, kThisYearColumn + 2, TextColour(YearColour(this_year)), FormatMask("####", this_year));
  console.WriteAt(3, kLastYearColumn + 2, TextColour(YearColour(this_year - 1)),
                  FormatMask("####", this_year - 1));
  console.WriteAt(4, kNameColumn, kNormalColour, "DISTANCE");
  for (const int column : {kTimeColumn, kThisYearColumn, kLastYearColumn}) {
    console.WriteAt(4, column + 2, kNormalColour, "TIME");
  }
  for (const int column :
       {kDateColumn, kThisYearColumn + kYearDateOffset, kLastYearColumn + kYearDateOffset}) {
    console.WriteAt(4, column + 1, kNormalColour, "DATE");
  }
  console.WriteAt(4, kPaceColumn, kNormalColour, "PACE");
  console.WriteAt(4, kRunsColumn, kNormalColour, "RUNS");
  console.WriteAt(bottom + 2, 2, kNormalColour, "A RUN COUNTS FROM 1% UNDER TO 3% OVER THE DISTANCE.");
  console.WriteAt(
      bottom + 3, 2, kNormalColour,
      "THE LONGEST RUN SHOWS ITS " + std::string(UnitsName(units)) + " WHERE THE OTHERS SHOW THE TIME.");
  console.WriteAt(bottom + 4, 2, kBrightColour, "*");
  console.WriteAt(bottom + 4, 4, kNormalColour,
                  "THE BEST OF ALL TIME WAS A RACE.  DATES ARE COLOURED BY YEAR.");
  console.WriteAt(bottom + 6, 2, kNormalColour, "ANY KEY RETURNS TO THE MAIN SCREEN.");
}

}  // namespace

void DistanceBests(Program& program) {
  Console& console = program.console();
  console.ClearScreen();
  const int this_year = program.io.SystemDate().year;
  DrawFixedParts(console, this_year, program.units);
  const auto rows = FindBests(program.log, this_year);
  for (std::size_t r = 0; r < rows.size(); ++r)
    DrawBestRow(console, program.log, kFirstRow + static_cast<int>(r), rows[r], program.units);
  program.keyboard().WaitKey();
}

}  // namespace pacery
