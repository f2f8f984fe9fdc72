// The training statistics: one line per exact distance (hundredths of a mile), ascending,
// on rows 5 to 39, for the distances run at least `CountClass` times. The window is a pair
// of indices into the whole summary; only qualifying entries are shown and counted. G groups
// the distances to the nearest tenth of a mile instead, for the runs of a GPS watch, which
// seldom share a hundredth. In kilometres a distance is the tenth of a kilometre it shows
// as, and G groups to the nearest whole kilometre.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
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

constexpr int kPageEntries = 35;
constexpr int kFirstListRow = 5;
constexpr int kLastListRow = 39;
constexpr int kTotalsRow = 41;
constexpr int kTotalsSumColumn = 22;
constexpr int kTotalsSumWidth = 6;
constexpr int kTotalsPerRunColumn = 42;
constexpr int kLegendColumn = 57;
constexpr int kDateWidth = 12;
constexpr int kGroupingKeyRow = 26;
constexpr int kGroupingRow = 27;
constexpr int kGroupingWidth = 24;

enum class Grouping { Exact, Tenths };

constexpr std::array<Label, 5> kHeadings = {{
    {3, 10, "#RUNS"},
    {3, 17, "TOP TIME"},
    {3, 27, "DATE"},
    {3, 43, "PACE"},
    {3, 51, "AVE"},
}};
constexpr int kDistanceHeadingRow = 3;
constexpr int kDistanceHeadingColumn = 3;

struct DistanceSummary {
  int distance = 0;  // hundredths of a mile, or in kilometres tenths of a kilometre
  int count = 0;
  bool raced = false;
  int best_time = 0;  // seconds
  std::int32_t best_date = 0;
  std::int64_t time_sum = 0;  // seconds
  std::int64_t hundredths_sum = 0;
  int best_distance = 0;  // hundredths: a group's best run has a distance of its own
};

// The distance a run is listed under: its own, or its nearest tenth, halves up (4.95 to 5.04
// are 5.0); in kilometres the tenth it shows as, or the nearest whole kilometre of its exact
// distance, rounded once (10.46 km, shown as 10.5, is in 10 km).
int GroupOf(int hundredths, Grouping grouping, Units units) {
  constexpr int kTenthsPerKilometre = 10;
  if (units == Units::Miles) return grouping == Grouping::Exact ? hundredths : (hundredths + 5) / 10 * 10;
  if (grouping == Grouping::Exact) return static_cast<int>(KilometreTenthsOf(hundredths));
  return static_cast<int>(KilometresOf(hundredths, 0)) * kTenthsPerKilometre;
}

struct CountClassKey {
  char digit;
  int count_class;
  int row;
  std::string_view legend;
};

constexpr std::array<CountClassKey, 10> kCountClasses = {{
    {'1', 1, 15, "1  1 OR MORE TIMES RUN"},
    {'2', 2, 16, "2  2 OR MORE TIMES RUN"},
    {'3', 3, 17, "3  3 OR MORE TIMES RUN"},
    {'4', 4, 18, "4  4 OR MORE TIMES RUN"},
    {'5', 5, 19, "5  5 OR MORE TIMES RUN"},
    {'6', 10, 20, "6  10 OR MORE TIMES RUN"},
    {'7', 15, 21, "7  15 OR MORE TIMES RUN"},
    {'8', 25, 22, "8  25 OR MORE TIMES RUN"},
    {'9', 50, 23, "9  50 OR MORE TIMES RUN"},
    {'0', 100, 24, "0  100 OR MORE TIMES RUN"},
}};

// The cells of one list row that hold values; the columns between carry the frame.
struct Field {
  int column;
  std::size_t width;
};
constexpr std::array<Field, 6> kValueFields = {{{2, 6}, {10, 4}, {17, 7}, {27, 12}, {42, 5}, {49, 5}}};

struct TrainingScreen {
  std::vector<DistanceSummary> entries;
  Grouping grouping = Grouping::Exact;
  Units units = Units::Miles;
  std::int64_t total_miles = 0;  // hundredths
  int runs = 0;
  const CountClassKey* count_class = &kCountClasses[0];
  int first = 0;
  int last = -1;  // -1 when no entry qualifies

  int LastIndex() const { return static_cast<int>(entries.size()) - 1; }
  bool Qualifies(int j) const {
    return j >= 0 && j <= LastIndex() &&
           entries[static_cast<std::size_t>(j)].count >= count_class->count_class;
  }
  // Walks from `from` by `step` and returns the `limit`-th qualifying entry met, or the
  // last one met before the end of the list, or `current` when there is none.
  int Reach(int from, int step, int limit, int current) const {
    int met = 0;
    for (int j = from; j >= 0 && j <= LastIndex() && met < limit; j += step) {
      if (!Qualifies(j)) continue;
      current = j;
      ++met;
    }
    return current;
  }
  int QualifyingFrom(int j) const {
    int count = 0;
    for (; j <= LastIndex(); ++j) count += Qualifies(j);
    return count;
  }
};

// Every distinct distance once, in ascending order; on equal best times the older run,
// which comes first, keeps its date.
TrainingScreen Summarise(const Log& log, Grouping grouping, Units units) {
  TrainingScreen screen;
  screen.grouping = grouping;
  screen.units = units;
  std::vector<DistanceSummary>& entries = screen.entries;
  for (int i = 0; i <= log.LastRun; ++i) {
    const int h = log.runs.distance[i];
    const int t = log.runs.time[i];
    const int group = GroupOf(h, grouping, units);
    auto at = std::lower_bound(entries.begin(), entries.end(), group,
                               [](const DistanceSummary& e, int distance) { return e.distance < distance; });
    if (at == entries.end() || at->distance != group) {
      entries.insert(at, {group, 1, false, t, log.runs.date[i], t, h, h});
    } else {
      ++at->count;
      at->time_sum += t;
      at->hundredths_sum += h;
      if (t < at->best_time) {
        at->best_time = t;
        at->best_date = log.runs.date[i];
        at->best_distance = h;
      }
    }
    screen.total_miles += h;
  }
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = RaceRun(log, r);
    if (run < 0) continue;
    const int group = GroupOf(log.runs.distance[run], grouping, units);
    auto at = std::lower_bound(entries.begin(), entries.end(), group,
                               [](const DistanceSummary& e, int distance) { return e.distance < distance; });
    if (at != entries.end() && at->distance == group) at->raced = true;
  }
  screen.runs = log.RunCount();
  screen.last = screen.LastIndex();
  screen.first = std::max(0, screen.last - (kPageEntries - 1));
  return screen;
}

// "MAR 5, 1994 " or "OCT 23, 1993": twelve places either way.
std::string BestDate(std::int32_t code) {
  std::string text = LongDate(code);
  text.resize(kDateWidth, ' ');
  return text;
}

void DrawEntry(Console& console, int row, const DistanceSummary& entry, Grouping grouping, Units units) {
  console.WriteAt(row, 2, kBrightColour, entry.raced ? "*" : " ");
  const bool in_miles = units == Units::Miles;
  const TextColour band_colour = in_miles ? TextColour(DistanceColour(entry.distance))
                                          : TextColour(BandColour(KilometreBand(entry.distance)));
  std::string miles = TenthsText(entry.distance);
  if (in_miles)
    miles = grouping == Grouping::Exact ? DistanceText(entry.distance) : TenthsText(entry.distance / 10);
  console.WriteField(row, 3, band_colour, miles, 5);
  console.WriteField(row, 10, band_colour, FormatMask("####", entry.count), 4);
  console.WriteField(row, 17, band_colour, ElapsedTime(entry.best_time), 7);
  console.WriteField(row, 27, TextColour(YearColour(YearOf(entry.best_date))), BestDate(entry.best_date),
                     kDateWidth);
  console.WriteField(row, 42, band_colour, PaceForm(entry.best_time, entry.best_distance, units), 5);
  // The average pace is the time sum over all the miles of the distance, as one run.
  console.WriteField(row, 49, band_colour, PaceForm(entry.time_sum, entry.hundredths_sum, units), 5);
}

void BlankRow(Console& console, int row) {
  for (const Field& field : kValueFields) {
    console.WriteAt(row, field.column, kNormalColour, std::string(field.width, ' '));
  }
}

void DrawLegendLine(Console& console, const CountClassKey& key, bool marked) {
  if (marked) {
    console.WriteAt(key.row, kLegendColumn - 1, kBrightColour, " " + std::string(key.legend));
  } else {
    console.WriteAt(key.row, kLegendColumn, kNormalColour, key.legend);
  }
}

void DrawPage(Console& console, const TrainingScreen& screen) {
  console.SetColour(kNormalColour);
  int row = kFirstListRow;
  if (screen.last >= 0) {
    for (int j = screen.first; j <= screen.last && row <= kLastListRow; ++j) {
      if (!screen.Qualifies(j)) continue;
      DrawEntry(console, row++, screen.entries[static_cast<std::size_t>(j)], screen.grouping, screen.units);
    }
  }
  for (; row <= kLastListRow; ++row) BlankRow(console, row);
  const bool reaches_end = screen.last >= 0 && screen.QualifyingFrom(screen.last) == 1;
  const TextColour colour = reaches_end ? kBrightColour : kNormalColour;
  console.WriteAt(kTotalsRow, 1, colour, FormatMask("#,###", screen.runs) + " RUNS");
  const std::string unit_name(UnitsName(screen.units));
  // The sum grows to the left into the blanks after the runs; the distance a run grows
  // to the right.
  WriteGrownLeft(console, kTotalsRow, kTotalsSumColumn, kTotalsSumWidth, colour,
                 FormatDistance("##,###", screen.total_miles, screen.units), " " + unit_name);
  console.WriteAt(
      kTotalsRow, kTotalsPerRunColumn, colour,
      WithoutOverflowSign(FormatDistancePer("##.#", screen.total_miles, screen.runs, screen.units)) + " " +
          unit_name + "/RUN  ");
  DrawLegendLine(console, *screen.count_class, true);
}

void DrawGrouping(Console& console, Grouping grouping, Units units) {
  std::string_view shown = grouping == Grouping::Exact ? "   BY EXACT MILES" : "   BY TENTHS OF A MILE";
  if (units == Units::Kilometres) shown = grouping == Grouping::Exact ? "   BY EXACT KM" : "   BY WHOLE KM";
  console.WriteField(kGroupingRow, kLegendColumn, kBrightColour, shown, kGroupingWidth);
}

void DrawFixedParts(Console& console, Units units) {
  console.WriteAt(1, 19, kBrightColour, "TRAINING STATISTICS");
  console.SetColour(kNormalColour);
  DrawTableFrame(console, 1, 2, 40, {4}, {7, 5, 9, 14, 7, 6});
  DrawLabels(console, kNormalColour, kHeadings);
  console.WriteAt(kDistanceHeadingRow, kDistanceHeadingColumn, kNormalColour, UnitsHeading(units));
  DrawListLegends(console, kLegendColumn, units);
  for (const CountClassKey& key : kCountClasses) DrawLegendLine(console, key, false);
  console.WriteAt(kGroupingKeyRow, kLegendColumn, kNormalColour,
                  units == Units::Miles ? "G  EXACT OR TENTHS" : "G  EXACT OR WHOLE KM");
  DrawGrouping(console, Grouping::Exact, units);
}

void ChangeClass(Console& console, TrainingScreen& screen, const CountClassKey& key) {
  DrawLegendLine(console, *screen.count_class, false);
  screen.count_class = &key;
  const int highest = screen.Reach(screen.LastIndex(), -1, 1, -1);
  if (highest < 0) {
    screen.last = -1;
    return;
  }
  screen.last = highest;
  const bool full_page = screen.QualifyingFrom(0) >= kPageEntries;
  screen.first = full_page ? screen.Reach(screen.LastIndex(), -1, kPageEntries, 0) : 0;
}

// Paging counts qualifying entries only; a key that cannot move changes nothing and
// draws nothing.
bool NotAtTop(const TrainingScreen& screen) { return screen.first != 0; }
bool NotAtBottom(const TrainingScreen& screen) { return screen.last < screen.LastIndex(); }
template <int n>
KeyResult Back(TrainingScreen& screen) {
  screen.first = screen.Reach(screen.first - 1, -1, n, screen.first);
  screen.last = screen.Reach(screen.first, 1, kPageEntries, screen.last);
  return KeyResult::Redraw;
}
template <int n>
KeyResult Forward(TrainingScreen& screen) {
  screen.last = screen.Reach(screen.last + 1, 1, n, screen.last);
  screen.first = screen.Reach(screen.last, -1, kPageEntries, screen.first);
  return KeyResult::Redraw;
}

constexpr std::array<KeyBinding<TrainingScreen>, 4> kPagingKeys = {{
    {keys::kPgUp, NotAtTop, Back<kPageStep>},
    {keys::kUp, NotAtTop, Back<1>},
    {keys::kPgDn, NotAtBottom, Forward<kPageStep>},
    {keys::kDown, NotAtBottom, Forward<1>},
}};

// The other grouping, under the same count class, with the window on the end of the list.
void SwitchGrouping(Console& console, const Log& log, TrainingScreen& screen) {
  const Grouping other = screen.grouping == Grouping::Exact ? Grouping::Tenths : Grouping::Exact;
  TrainingScreen regrouped = Summarise(log, other, screen.units);
  regrouped.count_class = screen.count_class;
  screen = std::move(regrouped);
  ChangeClass(console, screen, *screen.count_class);
  DrawGrouping(console, other, screen.units);
}

// The paging keys, then the digits of the count classes and G; any other key leaves.
KeyResult HandleKey(Console& console, const Log& log, TrainingScreen& screen, Key key) {
  const KeyResult paged = ActOnKey(kPagingKeys, screen, key, KeyResult::Leave);
  if (paged != KeyResult::Leave) return paged;
  if (key == Key('G')) {
    SwitchGrouping(console, log, screen);
    return KeyResult::Redraw;
  }
  if (!key.IsExtended()) {
    for (const CountClassKey& entry : kCountClasses) {
      if (entry.digit != key.Character()) continue;
      ChangeClass(console, screen, entry);
      return KeyResult::Redraw;
    }
  }
  return KeyResult::Leave;
}

}  // namespace

void TrainingStatistics(Program& program) {
  Console& console = program.console();
  console.ClearScreen();
  TrainingScreen screen = Summarise(program.log, Grouping::Exact, program.units);
  DrawFixedParts(console, program.units);
  DrawPage(console, screen);
  for (;;) {
    const KeyResult result = HandleKey(console, program.log, screen, UpperCase(program.keyboard().WaitKey()));
    if (result == KeyResult::Leave) break;
    if (result == KeyResult::Redraw) DrawPage(console, screen);
  }
}

}  // namespace pacery
