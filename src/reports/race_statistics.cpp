// The race statistics: every race of the log on rows 6 to 40, 35 at a time, with its date
// coloured by year and its distance, time and pace by distance band, the two legends and
// the totals. The window is a pair of indices into the races the screen lists.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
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

constexpr int kPageRaces = 35;
constexpr int kFirstListRow = 6;
constexpr int kYearRangeRow = 4;
constexpr int kFirstDivider = 10;  // the column line right of the dates
constexpr int kTotalsRow = 42;
constexpr int kLegendColumn = 59;
constexpr int kFirstYearLegendRow = 15;
constexpr std::string_view kEarlierYearsNote = "EARLIER YEARS LEFT OUT";

constexpr std::array<Label, 4> kHeadings = {{
    {3, 4, "DATE"},
    {4, 12, "DESCRIPTION"},
    {4, 44, "TIME"},
    {4, 52, "PACE"},
}};
constexpr int kDistanceHeadingRow = 4;
constexpr int kDistanceHeadingColumn = 34;

// One listed race: what the row shows, taken from its run.
struct RaceLine {
  std::int32_t date = 0;
  int distance = 0;  // hundredths of a mile
  int time = 0;      // seconds
  std::string description;
};

// The races, and which of them the window shows.
struct RaceScreen : Window {
  std::vector<RaceLine> races;
  std::int64_t total_miles = 0;  // hundredths
  Units units = Units::Miles;

  int LastIndex() const { return static_cast<int>(races.size()) - 1; }
};

// A race whose run index lies outside the log (only a foreign race file holds one) has no
// date, distance or time to show and is left out.
RaceScreen ListRaces(const Log& log, Units units) {
  RaceScreen screen;
  screen.units = units;
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = RaceRun(log, r);
    if (run < 0) continue;
    screen.races.push_back({log.runs.date[run], log.runs.distance[run], log.runs.time[run],
                            log.races.description[static_cast<std::size_t>(r)]});
    screen.total_miles += log.runs.distance[run];
  }
  ShowNewest(screen, screen.LastIndex(), kPageRaces);
  return screen;
}

void DrawYearLegend(Console& console, const RaceScreen& screen) {
  if (screen.races.empty()) return;
  int first_year = YearOf(screen.races.front().date);
  int last_year = first_year;
  for (const RaceLine& race : screen.races) {
    first_year = std::min(first_year, YearOf(race.date));
    last_year = std::max(last_year, YearOf(race.date));
  }
  // Rows 15 to 43 hold 29 years; a longer log shows its latest ones and says so on the
  // free row above them.
  const int rows = console.Rows() - kFirstYearLegendRow + 1;
  if (last_year - first_year >= rows) {
    console.WriteAt(kFirstYearLegendRow - 1, kLegendColumn, kNormalColour, kEarlierYearsNote);
    first_year = last_year - (rows - 1);
  }
  for (int year = first_year; year <= last_year; ++year) {
    console.WriteAt(kFirstYearLegendRow + year - first_year, kLegendColumn, TextColour(YearColour(year)),
                    FormatMask("####", year) + " RACES");
  }
}

void DrawFixedParts(Console& console, const RaceScreen& screen) {
  console.WriteAt(1, 21, kBrightColour, "RACE STATISTICS");
  console.SetColour(kNormalColour);
  DrawTableFrame(console, 1, 2, 41, {5}, {8, 21, 7, 9, 6});
  DrawLabels(console, kNormalColour, kHeadings);
  console.WriteAt(kDistanceHeadingRow, kDistanceHeadingColumn, kNormalColour, UnitsHeading(screen.units));
  DrawListLegends(console, kLegendColumn, screen.units);
  DrawYearLegend(console, screen);
}

void DrawRaceRow(Console& console, int row, const RaceLine& race, Units units) {
  const TextColour year_colour = TextColour(YearColour(YearOf(race.date)));
  console.WriteAt(row, 3, year_colour, MonthName(MonthOf(race.date)));
  console.WriteField(row, 7, year_colour, ListDay(race.date), 3);
  std::string description = race.description.substr(0, kDescriptionLength);
  description.resize(kDescriptionLength, ' ');
  console.WriteAt(row, 12, kNormalColour, description);
  const TextColour band_colour = TextColour(DistanceColour(race.distance, units));
  console.WriteField(row, 34, band_colour, DistanceText(race.distance, units), 5);
  console.WriteField(row, 42, band_colour, RunListTime(race.time), 7);
  console.WriteField(row, 51, band_colour, PaceForm(race.time, race.distance, units), 5);
}

void DrawPage(Console& console, const RaceScreen& screen) {
  console.WriteAt(kYearRangeRow, 2, kNormalColour, std::string(8, ' '));
  if (screen.bottom >= 0) {
    const int first_year = YearOf(screen.races[static_cast<std::size_t>(screen.top)].date);
    const int last_year = YearOf(screen.races[static_cast<std::size_t>(screen.bottom)].date);
    const int column = first_year == last_year ? 4 : 3;
    console.WriteField(kYearRangeRow, column, kNormalColour, YearRange(first_year, last_year),
                       kFirstDivider - column);
  }
  for (int i = screen.top; i <= screen.bottom; ++i) {
    DrawRaceRow(console, kFirstListRow + i - screen.top, screen.races[static_cast<std::size_t>(i)],
                screen.units);
  }
  const int count = static_cast<int>(screen.races.size());
  const TextColour colour = screen.bottom == screen.LastIndex() ? kBrightColour : kNormalColour;
  console.WriteAt(kTotalsRow, 1, colour, FormatMask("###", count) + " RACES");
  const std::string unit_name(UnitsName(screen.units));
  WriteGrownLeft(console, kTotalsRow, 21, 6, colour,
                 FormatDistance("##,###", screen.total_miles, screen.units), " " + unit_name);
  console.WriteAt(kTotalsRow, 43, colour,
                  WithoutOverflowSign(FormatDistancePer("##.#", screen.total_miles, count, screen.units)) +
                      " " + unit_name + "/RACE");
}

using Paging = ListPaging<RaceScreen, kPageRaces>;

}  // namespace

void RaceStatistics(Program& program) {
  Console& console = program.console();
  console.ClearScreen();
  RaceScreen screen = ListRaces(program.log, program.units);
  DrawFixedParts(console, screen);
  do {
    DrawPage(console, screen);
  } while (ActOnKey(Paging::kKeys, screen, program.keyboard().WaitKey(), KeyResult::Leave) ==
           KeyResult::Redraw);
}

}  // namespace pacery
