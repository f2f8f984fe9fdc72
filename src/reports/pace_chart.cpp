// The pace chart: a distance in hundredths of a mile, a pace predicted from the log's own
// averages, 105 paces two seconds per mile apart in three columns of 35 rows and the splits
// of the marked one. Reals are single precision and become integers rounding halves to even.
// In kilometres the paces are two seconds per kilometre apart, the times are over the
// kilometres typed and the splits are kilometre marks.
#include "reports/pace_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "display/cp437.h"
#include "display/frame.h"
#include "reports/report_screens.h"
#include "reports/reports.h"
#include "screens/colours.h"
#include "screens/distance_typing.h"
#include "screens/run_list.h"
#include "store/format.h"
#include "store/units.h"

namespace pacery {

namespace {

using namespace cp437;

constexpr int kRowCount = 105;
constexpr int kRowsPerGroup = 35;
constexpr int kFirstChartRow = 8;
constexpr int kGroupWidth = 18;
constexpr int kPaceColumn = 6;
constexpr int kTimeColumn = 14;
constexpr int kPaceStep = 2;
constexpr int kFirstMark = 52;
constexpr int kHeadStart = 180;  // the first row is three minutes per mile faster
constexpr int kFastestStart = 240;
// The same per kilometre: 112 s is three minutes a mile, 2:30 the first even pace slower
// than 4:00 a mile.
constexpr int kKilometreHeadStart = 112;
constexpr int kKilometreFastestStart = 150;
constexpr float kDefaultKilometrePace = 298.0f;  // 8:00 a mile
// Keeps the 105 paces and their products in range whatever a foreign log averages.
constexpr float kSlowestPrediction = 30000.0f;

constexpr int kPromptRow = 3;
constexpr int kPromptColumn = 5;
constexpr int kTypedColumn = 21;
constexpr int kArrowsColumn = 49;
// Why a distance is refused stands on the prompt's line, right of the figures typed.
constexpr int kPromptRefusalColumn = kTypedColumn + 7;
constexpr int kPromptRefusalWidth = 20;
constexpr int kLargestFirstDigit = 7;

constexpr float kKilometreTenthsPerHundredth = static_cast<float>(kMillimetresPerMile) / 1e7f;
// The miles line's tenths of a kilometre are rounded after this much more, 0.4 of a hundredth.
constexpr float kMilesLineOffset = 0.4f * kKilometreTenthsPerHundredth;
// The splits' kilometres, in hundredths of a mile by the typed kilometres' factor.
constexpr float kFiveKilometres = 500 * kMilesPerKilometre;
constexpr float kTenKilometres = 1000 * kMilesPerKilometre;

constexpr TextColour kFinishColour{kLightMagenta};
constexpr TextColour kMileColour{kLightGreen};
constexpr TextColour kKilometreColour{kLightRed};
constexpr int kSplitDistanceColumn = 60;
constexpr int kSplitKilometreColumn = 59;
constexpr int kSplitTimeColumn = 68;

// A computed time: nine hours or more is judged before it is rounded.
std::string ChartTime(float seconds) {
  if (seconds >= static_cast<float>(kNineHours)) return "> 9 HRS";
  return ElapsedTime(NearestEven(seconds));
}

struct Averages {
  float miles = 3.0f;
  float pace = 480.0f;  // seconds per mile, or per kilometre
};

Averages LogAverages(const Log& log, Units units) {
  // Exact sums, divided once: a long log's averages carry no rounding of each run added.
  std::int64_t hundredths = 0;
  std::int64_t seconds = 0;
  for (int i = 0; i <= log.LastRun; ++i) {
    hundredths += log.runs.distance[i];
    seconds += log.runs.time[i];
  }
  Averages averages;
  if (units == Units::Kilometres) averages.pace = kDefaultKilometrePace;
  if (hundredths > 0) {
    averages.miles = static_cast<float>(static_cast<double>(hundredths) / 100.0 / log.RunCount());
    const double per_hundredth = static_cast<double>(seconds) / static_cast<double>(hundredths);
    averages.pace = static_cast<float>(
        units == Units::Miles ? per_hundredth * 100.0
                              : per_hundredth * 1e8 / static_cast<double>(kKilometreE8PerHundredth));
  }
  return averages;
}

void DrawChartFrame(Console& console) {
  struct Rule {
    int row;
    char outer_left, fill, divider, group_end, outer_right;
  };
  constexpr std::array<Rule, 3> kRules = {{
      {5, kDoubleTopLeft, kDoubleHorizontal, kDoubleTopTee, kDoubleDownTee, kDoubleTopRight},
      {7, kDoubleLeftTee, kHorizontal, kCross, kDoubleVerticalCross, kDoubleRightTee},
      {43, kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomTee, kDoubleUpTee, kDoubleBottomRight},
  }};
  console.SetColour(kNormalColour);
  DrawVerticals(console, 6, 42, kDoubleVertical, {4, 22, 40, 58, 76});
  DrawVerticals(console, 6, 42, kVertical, {12, 30, 48, 66});
  for (const Rule& rule : kRules) {
    for (int group = 0; group < 4; ++group) {
      const char left = group == 0 ? rule.outer_left : rule.group_end;
      const char right = group == 3 ? rule.outer_right : rule.group_end;
      DrawRule(console, rule.row, 4 + kGroupWidth * group, {left, rule.fill, rule.divider, right}, {7, 9});
    }
  }
  for (int column : {7, 25, 43}) console.WriteAt(6, column, kNormalColour, "PACE");
  for (int column : {16, 34, 52, 70}) console.WriteAt(6, column, kNormalColour, "TIME");
  console.WriteAt(6, 61, kNormalColour, "MARK");
}

// Asks for the distance; 0 when the runner leaves with Esc.
int AskDistance(Program& program) {
  Console& console = program.console();
  console.WriteAt(kPromptRow, kPromptColumn, kNormalColour,
                  "HOW MANY " + std::string(UnitsName(program.units)) + "?");
  // The chart starts at 0 whole miles and has no default; a second whole-mile digit only
  // after 0..7, so the chart's distances stay below 80 miles. Kilometres reach as far as
  // the log's distances.
  DistanceTyping typing({.starts_empty = false,
                         .fallback = 0,
                         .largest_first_digit = kLargestFirstDigit,
                         .units = program.units});
  for (;;) {
    const std::string typed = typing.Shown();
    console.WriteAt(kPromptRow, kTypedColumn, kBrightColour, typed);
    // The cursor stands right behind the last figure shown.
    const int cursor_column = kTypedColumn + static_cast<int>(typed.find_last_not_of(' ') + 1);
    const KeyResult result = typing.Type(UpperCase(program.keyboard().WaitKeyAt(kPromptRow, cursor_column)));
    if (result == KeyResult::Accept) return typing.Distance();
    if (result == KeyResult::Leave) return 0;
    if (!typing.Refusal().ok()) {
      program.keyboard().ShowUntilNextKey(kPromptRow, kPromptRefusalColumn, kBrightColour,
                                          typing.Refusal().Reason(), kPromptRefusalWidth);
    }
  }
}

void DrawMilesLine(Console& console, int d) {
  const int km10 = NearestEven(static_cast<float>(d) * kKilometreTenthsPerHundredth + kMilesLineOffset);
  const std::string_view km_mask = km10 < 100 ? "#.#" : km10 < 1000 ? "##.#" : "###.#";
  console.WriteAt(
      kPromptRow, kPromptColumn, kBrightColour,
      DistanceText(d) + " MILES (" + FormatMask(km_mask, static_cast<float>(km10) / 10.0f) + " KILOMETERS)");
}

void DrawDistanceLine(Console& console, int d, Units units) {
  console.WriteAt(kPromptRow, 1, kBrightColour, std::string(25, ' '));
  if (units == Units::Kilometres) {
    console.WriteAt(kPromptRow, kPromptColumn, kBrightColour,
                    DistanceText(d, units) + " KM (" + ShortDistanceText(d, Units::Miles) + " MI)");
  } else {
    DrawMilesLine(console, d);
  }
  const std::string arrows = {kArrowLeft, kArrowRight, kArrowUp, kArrowDown};
  console.WriteAt(kPromptRow, kArrowsColumn, kBrightColour, arrows + " to scroll, ESC to exit");
}

// The chart's distance in its unit: miles, or the kilometres typed.
float ChartDistance(int d, Units units) {
  if (units == Units::Miles) return static_cast<float>(d) / 100.0f;
  return static_cast<float>(KilometreTenthsOf(d)) / 10.0f;
}

// The pace of the first row: the average pace at the average distance, 10 % slower for
// every doubling of the distance, less three minutes, never faster than 4:00 per mile (or
// the same per kilometre).
int FirstPace(int d, const Averages& averages, Units units) {
  const float ratio = static_cast<float>(d) / (averages.miles * 100.0f) * 2.0f;
  float predicted = (std::log(ratio) / std::log(2.0f) / 10.0f + 0.9f) * averages.pace;
  predicted = std::clamp(predicted, 0.0f, kSlowestPrediction);
  const bool miles = units == Units::Miles;
  const int start =
      kPaceStep * (NearestEven(predicted) / kPaceStep) - (miles ? kHeadStart : kKilometreHeadStart);
  return std::max(start, miles ? kFastestStart : kKilometreFastestStart);
}

struct SplitUnits {
  int step;          // hundredths of a mile between mile marks
  float kilometres;  // hundredths of a mile between kilometre marks
};

SplitUnits UnitsFor(int d) {
  if (d <= 2500) return {100, kFiveKilometres};
  if (d <= 4000) return {200, kFiveKilometres};
  return {500, kTenKilometres};
}

// The mark after h: from a mile mark the next mile mark, unless a kilometre mark comes
// first; from a kilometre mark the next mile mark.
int NextSplit(int h, const SplitUnits& units) {
  if (h % 100 != 0) return (h + units.step) / units.step * units.step;
  h += units.step;
  const float q = static_cast<float>(h) / units.kilometres;
  if (q - std::floor(q) < static_cast<float>(units.step) / units.kilometres) {
    h = NearestEven(units.kilometres * std::floor(q + 0.03f));
  }
  return h;
}

void MoveMark(Console& console, int d, int start, int mark, int old_mark, Units units) {
  DrawPaceRow(console, d, start, old_mark, false, units);
  DrawPaceRow(console, d, start, mark, true, units);
  DrawSplits(console, d, start, mark, units);
}

// Tenths of a kilometre between the kilometre marks of a distance of `tenths`: every
// kilometre, every second one or every fifth, so the marks fit the rows.
int KilometreStep(long long tenths) {
  if (tenths <= 300) return 10;
  if (tenths <= 600) return 20;
  return 50;
}

// The kilometre marks and the finish, as the miles' splits are drawn.
void DrawKilometreSplits(Console& console, int d, float pace) {
  const long long finish = KilometreTenthsOf(d);
  const int step = KilometreStep(finish);
  long long k = 0;
  for (int row = kFirstChartRow; k != finish && row <= console.Rows(); ++row) {
    k += step;
    TextColour colour = kMileColour;
    if (finish < k) {
      k = finish;
      colour = kFinishColour;
      console.WriteAt(row, kSplitDistanceColumn, colour, DistanceText(d, Units::Kilometres));
    } else {
      console.WriteAt(row, kSplitKilometreColumn, colour, FormatMask("### KM", k / 10));
    }
    console.WriteAt(row, kSplitTimeColumn, colour, ChartTime(pace * static_cast<float>(k) / 10.0f));
  }
}

// The marked row of the chart for distance d, whose first row has the pace `start`.
struct ChartMark {
  Console& console;
  int d;
  int start;
  int mark;
  Units units;
};

// The arrow keys move the mark within a column of 35 rows or across the three columns.
int GroupBase(int mark) { return mark / kRowsPerGroup * kRowsPerGroup; }
int MarkUp(int mark) { return (mark + kRowsPerGroup - 1) % kRowsPerGroup + GroupBase(mark); }
int MarkDown(int mark) { return (mark + 1) % kRowsPerGroup + GroupBase(mark); }
int MarkRight(int mark) { return (mark + kRowsPerGroup) % kRowCount; }
int MarkLeft(int mark) { return (mark + 2 * kRowsPerGroup) % kRowCount; }

template <int (*moved)(int)>
KeyResult Move(ChartMark& m) {
  const int mark = moved(m.mark);
  MoveMark(m.console, m.d, m.start, mark, m.mark, m.units);
  m.mark = mark;
  return KeyResult::Stay;
}
KeyResult Leave(ChartMark&) { return KeyResult::Leave; }

constexpr std::array<KeyBinding<ChartMark>, 5> kMarkKeys = {{
    {keys::kUp, Always, Move<MarkUp>},
    {keys::kDown, Always, Move<MarkDown>},
    {keys::kRight, Always, Move<MarkRight>},
    {keys::kLeft, Always, Move<MarkLeft>},
    {keys::kEsc, Always, Leave},
}};

void RunChart(Program& program, int d) {
  Console& console = program.console();
  const Units units = program.units;
  DrawDistanceLine(console, d, units);
  const int start = FirstPace(d, LogAverages(program.log, units), units);
  for (int i = 0; i < kRowCount; ++i) DrawPaceRow(console, d, start, i, false, units);
  ChartMark chart{console, d, start, kFirstMark, units};
  MoveMark(console, d, start, chart.mark, chart.mark, units);
  while (ActOnKey(kMarkKeys, chart, program.keyboard().WaitKey(), KeyResult::Stay) != KeyResult::Leave) {
  }
}

}  // namespace

void DrawPaceRow(Console& console, int d, int start, int i, bool marked, Units units) {
  const int p = start + kPaceStep * i;
  const TextColour colour = marked ? kBlinkingTitleColour : TextColour(PaceBandColour(p));
  const int row = kFirstChartRow + i % kRowsPerGroup;
  const int offset = kGroupWidth * (i / kRowsPerGroup);
  console.WriteAt(row, kPaceColumn + offset, colour, PaceText(p));
  console.WriteAt(row, kTimeColumn + offset, colour,
                  ChartTime(static_cast<float>(p) * ChartDistance(d, units)));
}

void DrawSplits(Console& console, int d, int start, int mark, Units shown) {
  const float pace = static_cast<float>(start + kPaceStep * mark);
  if (shown == Units::Kilometres) {
    DrawKilometreSplits(console, d, pace);
    return;
  }
  const SplitUnits units = UnitsFor(d);
  int h = 0;
  for (int row = kFirstChartRow; h != d && row <= console.Rows(); ++row) {
    h = NextSplit(h, units);
    TextColour colour = kMileColour;
    if (d < h) {
      h = d;
      colour = kFinishColour;
      console.WriteAt(row, kSplitDistanceColumn, colour, DistanceText(d));
    } else if (h % 100 == 0) {
      console.WriteAt(row, kSplitDistanceColumn, colour, FormatMask("## MI", h / 100));
    } else {
      colour = kKilometreColour;
      const float km = static_cast<float>(h) * 5.0f / kFiveKilometres;
      console.WriteAt(row, kSplitKilometreColumn, colour, FormatMask("### KM", km));
    }
    console.WriteAt(row, kSplitTimeColumn, colour, ChartTime(pace * static_cast<float>(h) / 100.0f));
  }
}

void PaceChart(Program& program) {
  Console& console = program.console();
  console.ClearScreen();
  console.WriteAt(1, 35, kBrightColour, "PACE CHART");
  DrawChartFrame(console);
  const int d = AskDistance(program);
  if (d > 0) RunChart(program, d);
}

}  // namespace pacery
