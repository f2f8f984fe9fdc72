// The values of the main screen, drawn in place over the frame from the tables: every field
// is written at its fixed width (cut there, blank-filled), so a redraw leaves nothing of
// the page before and never writes on a frame column.
#include "screens/run_list.h"

#include <algorithm>
#include <array>
#include <string>

#include "screens/colours.h"
#include "screens/main_frame.h"
#include "store/bests.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

struct Field {
  int column;
  int width;
};

// The six value fields of a list row: day, distance, time, pace, 7-day and 30-day totals.
constexpr std::array<Field, 6> kValueFields = {{{2, 7}, {12, 5}, {20, 7}, {29, 5}, {36, 5}, {44, 5}}};
constexpr int kYearHeaderRow = 3;
constexpr int kTotalsRow = 41;
constexpr int kTotalsLabelRow = 42;
constexpr int kBestColumn = 67;
constexpr int kBestWidth = 12;
// The lifetime total has a digit more than the year's, from column 43, and grows to the
// right up to column 50 before the frame of the bests box, then to the left: 999,800 and
// 1,609,022 (9,999 runs of 99.99 miles, in km) are shown in full. The year's total ends at
// column 40 and grows to the left, always a blank or more short of the lifetime total,
// into the empty stretch right of the race count. Neither shows the overflow sign.
constexpr int kTotalColumn = 43;
constexpr int kTotalLastColumn = 50;
constexpr int kYearLastColumn = 40;
constexpr int kMileageFirstColumn = 17;
constexpr std::array<int, 4> kBestRows = {4, 5, 7, 8};
constexpr float kNearBest = 0.75f;

// The window as drawn: inside the log and at most one page, whatever a caller left there.
Window PageOf(const Window& window, int last_run) {
  Window page;
  page.top = std::clamp(window.top, 0, last_run);
  page.bottom = std::clamp(window.bottom, page.top, std::min(last_run, page.top + kListRows - 1));
  return page;
}

int Width(const std::string& text) { return static_cast<int>(text.size()); }

void BlankValueRow(Console& console, int row) {
  for (const Field& field : kValueFields) {
    console.WriteAt(row, field.column, kNormalColour,
                    std::string(static_cast<std::size_t>(field.width), ' '));
  }
}

// A span total to the tenth while it fits `width`, else in whole miles or km: from 1,000 on
// (runs of a day add up, 30 days of long runs reach 2,999.7) it is shown without the tenth.
std::string SpanText(long long hundredths, Units units, int width) {
  std::string tenths = WithoutOverflowSign(SpanTotalText(hundredths, units));
  if (Width(tenths) <= width) return tenths;
  return WithoutOverflowSign(
      FormatDistance(std::string(static_cast<std::size_t>(width), '#'), hundredths, units));
}

TextColour SpanColour(std::int32_t total, std::int32_t best) {
  if (best <= 0) return kNormalColour;
  return static_cast<float>(total) / static_cast<float>(best) >= kNearBest ? kBrightColour : kNormalColour;
}

void DrawYearHeader(Console& console, const Log& log, const Window& window) {
  console.WriteAt(kYearHeaderRow, 2, kNormalColour, std::string(8, ' '));
  if (log.LastRun < 0) return;
  const int first = YearOf(log.runs.date[window.top]);
  const int last = YearOf(log.runs.date[window.bottom]);
  if (first == last) {
    console.WriteField(kYearHeaderRow, 4, kNormalColour, FormatMask("####", first), 6);
  } else {
    console.WriteField(kYearHeaderRow, 3, kNormalColour, YearRange(first, last), 7);
  }
}

void DrawRunRow(Console& console, const Log& log, int i, int row, bool is_race, Units units) {
  const RunTable& runs = log.runs;
  console.WriteAt(row, 2, kBrightColour, is_race ? "*" : " ");
  const int month = MonthOf(runs.date[i]);
  console.WriteAt(row, 3, TextColour(MonthColour(month)), MonthName(month));
  console.WriteField(row, 7, TextColour(MonthColour(month)), ListDay(runs.date[i]), 3);
  const TextColour band_colour = TextColour(DistanceColour(runs.distance[i], units));
  console.WriteField(row, 12, band_colour, DistanceText(runs.distance[i], units), 5);
  console.WriteField(row, 20, band_colour, RunListTime(runs.time[i]), 7);
  console.WriteField(row, 29, band_colour, PaceForm(runs.time[i], runs.distance[i], units), 5);
  const SpanTotal span = SpanTotals(log, i);
  // A span of six places (runs of one day add up) takes the blank after its field.
  constexpr int kSpanWidth = 5;
  console.WriteField(row, 36, SpanColour(span.seven, log.bests.Best7),
                     SpanText(span.seven, units, kSpanWidth), kSpanWidth + 1);
  console.WriteField(row, 44, SpanColour(span.thirty, log.bests.Best30),
                     SpanText(span.thirty, units, kSpanWidth), kSpanWidth + 1);
}

void DrawRows(Console& console, const Log& log, const Window& window, Units units) {
  int c = 0;
  for (int i = window.top; i <= window.bottom; ++i) {
    while (c <= log.LastRace && log.races.run[c] < i) ++c;
    const bool is_race = c <= log.LastRace && log.races.run[c] == i;
    if (is_race) ++c;
    DrawRunRow(console, log, i, ListRowOf(window, i), is_race, units);
  }
}

void DrawMileageTotals(Console& console, const Log& log, TextColour colour, Units units) {
  const std::string year = WithoutOverflowSign(MileageText(log.YearHundredths, units));
  const std::string total = WithoutOverflowSign(FormatDistance("##,###", log.TotalHundredths, units));
  const int total_column = std::min(kTotalColumn, kTotalLastColumn + 1 - Width(total));
  const int year_column = std::min(kYearLastColumn, total_column - 2) + 1 - Width(year);
  console.WriteField(kTotalsRow, kMileageFirstColumn, colour, "", kTotalLastColumn + 1 - kMileageFirstColumn);
  console.WriteAt(kTotalsRow, year_column, colour, year);
  console.WriteAt(kTotalsRow, total_column, colour, total);
}

void DrawTotals(Console& console, const Log& log, const Window& window, Units units) {
  const TextColour colour = window.bottom == log.LastRun ? kBrightColour : kNormalColour;
  console.WriteField(kTotalsRow, 3, colour, FormatMask("#,###", log.RunCount()), 5);
  console.WriteField(kTotalsRow, 12, colour, FormatMask("####", log.RaceCount()), 4);
  DrawMileageTotals(console, log, colour, units);
  console.WriteAt(kTotalsLabelRow, 4, colour, "RUNS");
  console.WriteAt(kTotalsLabelRow, 12, colour, "RACES");
  console.WriteAt(kTotalsLabelRow, 37, colour, "YEAR");
  console.WriteAt(kTotalsLabelRow, 45, colour, "TOTAL");
  console.SetColour(kNormalColour);
}

void DrawBests(Console& console, const Log& log, Units units) {
  const PersonalBests& bests = log.bests;
  const auto write = [&](int row, const std::string& text) {
    console.WriteField(row, kBestColumn, kNormalColour, text, kBestWidth);
  };
  write(kBestRows[0], LongDate(log.runs.date[bests.Best7End]));
  const std::string unit_name = " " + std::string(UnitsName(units));
  const int figure_width = kBestWidth - Width(unit_name);
  write(kBestRows[1], SpanText(bests.Best7, units, figure_width) + unit_name);
  write(kBestRows[2], LongDate(log.runs.date[bests.Best30End]));
  write(kBestRows[3], SpanText(bests.Best30, units, figure_width) + unit_name);
}

}  // namespace

std::string WithoutOverflowSign(std::string masked) {
  constexpr char kOverflowSign = '%';
  if (const std::size_t at = masked.find(kOverflowSign); at != std::string::npos) masked.erase(at, 1);
  return masked;
}

void WriteGrownLeft(Console& console, int row, int column, int width, TextColour colour,
                    const std::string& masked, const std::string& after) {
  const std::string figure = WithoutOverflowSign(masked);
  console.WriteAt(row, column + width - Width(figure), colour, figure + after);
}

void DrawRunList(Program& program) {
  Console& console = program.console();
  const Log& log = program.log;
  console.SetColour(kNormalColour);
  if (log.LastRun < 0) {
    for (int row = kFirstListRow; row < kFirstListRow + kListRows; ++row) BlankValueRow(console, row);
    for (int row : kBestRows) console.WriteAt(row, kBestColumn, kNormalColour, std::string(kBestWidth, ' '));
    DrawYearHeader(console, log, program.ListWindow);
    DrawTotals(console, log, program.ListWindow, program.units);
    return;
  }
  const Window page = PageOf(program.ListWindow, log.LastRun);
  DrawYearHeader(console, log, page);
  DrawRows(console, log, page, program.units);
  for (int row = ListRowOf(page, page.bottom) + 1; row < kFirstListRow + kListRows; ++row) {
    BlankValueRow(console, row);
  }
  DrawTotals(console, log, page, program.units);
  DrawBests(console, log, program.units);
}

}  // namespace pacery
