// The year chart on the 640 x 350 surface, every figure and word as text in the cells of the
// 43-row mode, so that it reads the same in pixels and in a terminal's cells. Bars narrower
// than their totals keep every total that stands clear of the one drawn before it.
#include "reports/year_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "screens/colours.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

constexpr int kPlotLeft = 48;
constexpr int kPlotRight = 624;
constexpr int kPlotTop = 32;
constexpr int kPlotBottom = 279;
constexpr int kCell = 8;  // pixels of a text cell each way
constexpr int kColumns = 80;
constexpr int kRows = 43;
constexpr int kScaleColumns = 5;                     // the scale's figures end in column 5
constexpr int kFirstPlotColumn = kScaleColumns + 2;  // a blank column after the scale
constexpr int kTitleRow = 1;
constexpr int kKeysColumn = 62;
constexpr int kYearRow = 36;
constexpr int kFirstFigureRow = 39;
constexpr int kFigureColumn = 7;
constexpr std::size_t kFigureLabelWidth = 26;
constexpr int kMaxGridLines = 8;
constexpr int kFourDigitSlot = 5 * kCell;  // a year of this many pixels shows all four digits
constexpr PaletteColour kPastColour = kLightCyan;
constexpr PaletteColour kBestColour = kLightGreen;
constexpr PaletteColour kThisYearColour = kYellow;
constexpr PaletteColour kAheadColour = kBrown;
constexpr PaletteColour kGridColour = kMagenta;
constexpr PaletteColour kStrongColour = kWhite;
constexpr std::string_view kKeys = "TAB: MONTHS";

int DayOfYear(CalendarDate date) {
  int day = date.day;
  for (int m = 1; m < date.month; ++m) day += DaysInMonth(date.year, m);
  return day;
}

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

// The months and days up to which "to date" counts, as month x 100 + day.
int DateOfYear(CalendarDate date) { return date.month * 100 + date.day; }

// A distance of the log in the chart's unit, hundredths.
std::int64_t InUnits(std::int64_t hundredths, Units units) {
  return units == Units::Miles ? hundredths : KilometresOf(hundredths, 2);
}

// Whole units, halves up.
long long WholeUnits(std::int64_t hundredths, Units units) {
  return units == Units::Miles ? RoundedQuotient(hundredths, 100) : KilometresOf(hundredths, 0);
}

// Texts that never touch in their row of cells: a text that would stand in the cell after
// the last one drawn in its row, or over it, is left out.
class ClearTexts {
 public:
  // None stands left of `first_column`.
  ClearTexts(Graphics& graphics, PaletteColour colour, int first_column)
      : graphics_(graphics), colour_(colour), first_column_(first_column) {}
  // The text centred on pixel column `centre` in `row`, kept within the screen.
  void Centred(int row, int centre, const std::string& text) {
    const int length = static_cast<int>(text.size());
    // The nearest cell to where the text's first pixel would stand.
    const int left_pixel = std::max(0, centre - length * kCell / 2);
    const int column = std::min((left_pixel + kCell / 2) / kCell + 1, kColumns - length + 1);
    if (column < first_column_) return;
    int& end = ends_[static_cast<std::size_t>(std::clamp(row, 0, kRows))];
    if (column <= end + 1) return;
    graphics_.WriteText(row, column, colour_, text);
    end = column + length - 1;
  }
  void SetColour(PaletteColour colour) { colour_ = colour; }

 private:
  Graphics& graphics_;
  PaletteColour colour_;
  int first_column_;
  std::array<int, kRows + 1> ends_ = MakeEnds();  // the last column drawn in each row
  static std::array<int, kRows + 1> MakeEnds() {
    std::array<int, kRows + 1> ends{};
    ends.fill(-1);
    return ends;
  }
};

struct Scale {
  std::int64_t top = 100;   // hundredths of the unit at the top of the plot
  std::int64_t step = 100;  // between grid lines
};

Scale ScaleFor(std::int64_t peak) {
  static constexpr std::array<int, 3> kMantissas = {1, 2, 5};
  for (std::int64_t power = 100;; power *= 10) {
    for (int mantissa : kMantissas) {
      const std::int64_t step = mantissa * power;
      const std::int64_t lines = std::max<std::int64_t>(1, (peak + step - 1) / step);
      if (lines <= kMaxGridLines) return {lines * step, step};
    }
  }
}

int YOf(const Scale& scale, std::int64_t value) {
  const double height = static_cast<double>(kPlotBottom - kPlotTop) * static_cast<double>(value) /
                        static_cast<double>(scale.top);
  return kPlotBottom - static_cast<int>(std::floor(height + 0.5));
}

int SlotEdge(int slot, int slots) { return kPlotLeft + slot * (kPlotRight - kPlotLeft) / slots; }

// A year's bar from its slot: a pixel in from each side where there is room, so that
// neighbours stay apart.
std::pair<int, int> BarSides(int slot, int slots) {
  const int left = SlotEdge(slot, slots);
  const int right = SlotEdge(slot + 1, slots);
  const int gap = right - left >= 5 ? std::max(1, (right - left) / 6) : 0;
  return {left + gap + 1, right - gap - 1};
}

void DrawGrid(Graphics& graphics, const Scale& scale) {
  for (std::int64_t v = 0; v <= scale.top; v += scale.step) {
    const int y = YOf(scale, v);
    if (v > 0) graphics.Line(kPlotLeft, y, kPlotRight, y, kGridColour);
    const std::string label = std::to_string(v / 100);
    graphics.WriteText(y / kCell + 1, kScaleColumns - static_cast<int>(label.size()) + 1, kStrongColour,
                       label);
  }
}

// A distance to the tenth without leading blanks, its thousands grouped as in the column beside it.
std::string Tenths(std::int64_t hundredths, Units units) {
  const std::string text = FormatDistance("###,###.#", hundredths, units);
  return text.substr(text.find_first_not_of(' '));
}

std::string Signed(std::int64_t hundredths, Units units) {
  return (hundredths < 0 ? "-" : "+") + Tenths(hundredths < 0 ? -hundredths : hundredths, units);
}

std::string ToDate(int year, CalendarDate today) {
  return std::to_string(year) + " TO " + std::string(MonthName(today.month)) + " " +
         std::to_string(today.day);
}

// A row of the figures: what it tells, then a distance in a column of its own and what
// follows it.
void DrawFigure(Graphics& graphics, int row, PaletteColour colour, std::string label,
                const std::string& rest) {
  label.resize(std::max(label.size(), kFigureLabelWidth), ' ');
  graphics.WriteText(row, kFigureColumn, colour, label + rest);
}

void DrawFigures(Graphics& graphics, const YearFigures& figures, Units units, CalendarDate today) {
  const std::string unit = " " + std::string(UnitsName(units));
  auto distance = [&](std::int64_t hundredths) {
    return FormatDistance("###,###.#", hundredths, units) + unit;
  };
  const std::int64_t so_far = figures.this_year_so_far;
  int row = kFirstFigureRow;
  DrawFigure(graphics, row++, kThisYearColour, "THIS YEAR  " + ToDate(figures.this_year, today),
             distance(so_far));
  DrawFigure(graphics, row++, kPastColour, "LAST YEAR  " + ToDate(figures.this_year - 1, today),
             distance(figures.last_year_so_far) + "  " + Signed(so_far - figures.last_year_so_far, units));
  if (figures.best_year) {
    DrawFigure(graphics, row++, kBestColour, "BEST YEAR  " + ToDate(*figures.best_year, today),
               distance(figures.best_year_so_far) + "  " + Signed(so_far - figures.best_year_so_far, units));
  } else {
    DrawFigure(graphics, row++, kBestColour, "BEST YEAR  NONE BEFORE " + std::to_string(figures.this_year),
               "");
  }
  DrawFigure(
      graphics, row, kAheadColour, "AT THIS PACE " + std::to_string(figures.this_year) + " ENDS AT",
      distance(so_far + figures.still_ahead) + ", " + Tenths(figures.still_ahead, units) + " STILL AHEAD");
}

}  // namespace

YearFigures FiguresOf(const Log& log, CalendarDate today) {
  YearFigures figures;
  int first = YearOf(log.runs.date[0]);
  int last = first;
  for (int i = 1; i <= log.LastRun; ++i) {
    first = std::min(first, YearOf(log.runs.date[i]));
    last = std::max(last, YearOf(log.runs.date[i]));
  }
  figures.first_year = first;
  figures.totals.assign(static_cast<std::size_t>(last - first) + 1, 0);
  figures.this_year = today.year;
  const int to_date = DateOfYear(today);
  std::vector<std::int64_t> so_far(figures.totals.size(), 0);
  for (int i = 0; i <= log.LastRun; ++i) {
    const std::int32_t code = log.runs.date[i];
    const auto slot = static_cast<std::size_t>(YearOf(code) - first);
    figures.totals[slot] += log.runs.distance[i];
    if (MonthOf(code) * 100 + DayOf(code) <= to_date) so_far[slot] += log.runs.distance[i];
  }
  auto so_far_of = [&](int year) {
    return year < first || year > last ? 0 : so_far[static_cast<std::size_t>(year - first)];
  };
  figures.this_year_so_far = so_far_of(today.year);
  figures.last_year_so_far = so_far_of(today.year - 1);
  for (int year = first; year <= std::min(last, today.year - 1); ++year) {
    const std::int64_t total = figures.totals[static_cast<std::size_t>(year - first)];
    if (total > 0 &&
        (!figures.best_year || total > figures.totals[static_cast<std::size_t>(*figures.best_year - first)]))
      figures.best_year = year;
  }
  if (figures.best_year) figures.best_year_so_far = so_far_of(*figures.best_year);
  const int day = DayOfYear(today);
  const int rest = DaysInYear(today.year) - day;
  figures.still_ahead = RoundedQuotient(std::max<std::int64_t>(0, figures.this_year_so_far) * rest, day);
  return figures;
}

void DrawYearChart(const Log& log, Graphics& graphics, Units units, CalendarDate today) {
  const YearFigures figures = FiguresOf(log, today);
  const int slots = static_cast<int>(figures.totals.size());
  const int this_slot = figures.this_year - figures.first_year;
  const bool this_year_shown = this_slot >= 0 && this_slot < slots;
  std::int64_t peak = 0;
  for (std::int64_t total : figures.totals) peak = std::max(peak, InUnits(total, units));
  if (this_year_shown) peak = std::max(peak, InUnits(figures.this_year_so_far + figures.still_ahead, units));
  const Scale scale = ScaleFor(peak);

  const std::string title = std::string(UnitsName(units)) + "/YEAR";
  graphics.WriteText(kTitleRow, kColumns / 2 - static_cast<int>(title.size()) / 2 + 1, kStrongColour, title);
  graphics.WriteText(kTitleRow, kKeysColumn, kStrongColour, kKeys);
  DrawGrid(graphics, scale);

  // The totals keep clear of the scale's figures, which stand in the rows of the grid.
  ClearTexts totals(graphics, kStrongColour, kFirstPlotColumn);
  ClearTexts years(graphics, kStrongColour, 1);
  for (int slot = 0; slot < slots; ++slot) {
    const int year = figures.first_year + slot;
    const std::int64_t total = figures.totals[static_cast<std::size_t>(slot)];
    const auto [left, right] = BarSides(slot, slots);
    const bool current = this_year_shown && slot == this_slot;
    const PaletteColour colour = current                     ? kThisYearColour
                                 : figures.best_year == year ? kBestColour
                                                             : kPastColour;
    int top = YOf(scale, InUnits(total, units));
    if (top < kPlotBottom) graphics.Bar(left, kPlotBottom, right, top, colour, colour, true);
    if (current && figures.still_ahead > 0) {
      const int ahead_top = YOf(scale, InUnits(total + figures.still_ahead, units));
      if (ahead_top < top - 1)
        graphics.Bar(left, top - 1, right, ahead_top, kAheadColour, kAheadColour, true);
      top = std::min(top, ahead_top);
    }
    const int centre = (left + right) / 2;
    totals.SetColour(colour);
    totals.Centred(top / kCell, centre, std::to_string(WholeUnits(total, units)));
    const std::string label = std::to_string(year);
    years.Centred(
        kYearRow, centre,
        SlotEdge(slot + 1, slots) - SlotEdge(slot, slots) >= kFourDigitSlot ? label : label.substr(2));
  }
  graphics.Box(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kStrongColour);
  DrawFigures(graphics, figures, units, today);
}

}  // namespace pacery
