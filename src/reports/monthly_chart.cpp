// The monthly mileage chart: one bar per calendar month from the first run's month to the
// last run's, on the 640 x 350 surface (x to the right, y downwards, the zero line at
// y = 319). Month totals are hundredths of a mile; the scales are single-precision reals,
// and a real becomes a pixel by rounding to the nearest, halves to even. In kilometres the
// totals are hundredths of a kilometre, each converted once from its exact sum, and the
// scales are chosen for them as for miles.
#include "reports/monthly_chart.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/png_image.h"
#include "display/screen_modes.h"
#include "platform/builtin_files.h"
#include "reports/reports.h"
#include "reports/year_chart.h"
#include "screens/colours.h"
#include "screens/run_list.h"
#include "store/datafiles.h"
#include "store/dates.h"
#include "store/units.h"

namespace pacery {

namespace {

constexpr int kPlotLeft = 30;
constexpr int kPlotRight = 610;
constexpr int kPlotBottom = 319;
constexpr int kPlotTop = 9;
constexpr float kPlotWidth = 580.0f;
constexpr float kPlotHeight = 310.0f;
constexpr int kYearLabelTop = 323;
constexpr int kMonthGlyphTop = 332;
constexpr int kYearMilesTop = 341;
constexpr int kTickTop = 320;
constexpr int kTickBottom = 330;
constexpr int kScaleLabelAbove = 4;  // a scale label's top lies this far above its line
constexpr std::array<int, 3> kLeftLabelX = {0, 8, 16};
constexpr std::array<int, 3> kRightLabelX = {616, 624, 632};
constexpr int kRightLabelsEnd = 215;  // the legend holds the right margin below
constexpr PaletteColour kOutlineColour = kMagenta;
constexpr PaletteColour kStrongColour = kWhite;
constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 34;
constexpr int kLegendRow = 28;  // month m at row 28 + m
constexpr int kLegendColumn = 78;
constexpr int kTextRows = 43;
constexpr std::string_view kTitle = "MILES/MONTH";
constexpr std::string_view kKilometreTitle = "KM/MONTH";
// A window of a long log names its years at the top left and its keys at the top right.
constexpr int kWindowYearsColumn = 5;
constexpr int kWindowKeysColumn = 60;
constexpr std::string_view kWindowKeys = "PGUP/PGDN: A YEAR";

constexpr int kGlyphBytes = 36;
constexpr int kDigitGlyphs = 10;
constexpr int kGlyphCount = kDigitGlyphs + 12;
constexpr int kGlyphSide = 8;
constexpr int kGlyphFileBytes = kGlyphBytes * kGlyphCount;
constexpr int kGlyphStep = 8;  // digits of a label stand 8 pixels apart

using GlyphTable = std::array<std::string, kGlyphCount>;  // an empty picture is blank

// The working tables of one opening of the chart.
struct ChartTables {
  int first = 0;                          // months since January 1992 of the chart's first month
  int span = 0;                           // the chart shows span + 1 months
  std::vector<std::int32_t> MonthTotals;  // hundredths of the unit, month t at index t
  std::vector<std::int64_t> YearTotals;   // hundredths of a mile, the year of month t at t's year index
  GlyphTable ChartGlyphs;
  Units units = Units::Miles;
};

struct Scales {
  float xscale = 1.0f;  // months per pixel
  float yscale = 1.0f;  // hundredths of a mile per pixel
  int step = 500;       // of the grid, in hundredths
  int top = 500;        // the total that reaches the top of the plot
};

int Pixel(float value) { return NearestEven(value); }

int FloorDiv(int value, int divisor) { return value / divisor - (value % divisor < 0 ? 1 : 0); }

int AbsoluteMonth(std::int32_t code) { return YearIndex(code) * 12 + MonthOf(code) - 1; }

int YearSlot(const ChartTables& tables, int t) {
  return FloorDiv(tables.first + t, 12) - FloorDiv(tables.first, 12);
}

// The sound glyphs of the file, each at its own place; a glyph that is cut short by the end
// of the file or larger than 8 x 8 stays blank.
GlyphTable LoadGlyphs(FileSystem& files) {
  GlyphTable glyphs;
  WithBuiltinFiles data(files);
  Result<std::string> read = ReadFromFile(data, kGlyphFile, 0, kGlyphFileBytes);
  const std::string bytes = read.ok() ? std::move(*read) : std::string();
  for (int g = 0; g < kGlyphCount; ++g) {
    const std::size_t at = static_cast<std::size_t>(g) * kGlyphBytes;
    if (at + kGlyphBytes > bytes.size()) break;
    const std::string glyph = bytes.substr(at, kGlyphBytes);
    const std::optional<PlanarSize> size = ReadPlanarSize(glyph);
    if (size && size->width <= kGlyphSide && size->height <= kGlyphSide) glyphs[g] = glyph;
  }
  return glyphs;
}

ChartTables BuildTables(const Log& log, FileSystem& files, Units units, const ChartMonths& shown) {
  ChartTables tables;
  tables.first = shown.first;
  tables.span = shown.last - shown.first;
  tables.MonthTotals.assign(static_cast<std::size_t>(tables.span) + 1, 0);
  tables.YearTotals.assign(static_cast<std::size_t>(YearSlot(tables, tables.span)) + 1, 0);
  for (int i = 0; i <= log.LastRun; ++i) {
    const int t = AbsoluteMonth(log.runs.date[i]) - tables.first;
    if (t < 0 || t > tables.span) continue;
    tables.MonthTotals[static_cast<std::size_t>(t)] += log.runs.distance[i];
    tables.YearTotals[static_cast<std::size_t>(YearSlot(tables, t))] += log.runs.distance[i];
  }
  if (units == Units::Kilometres) {
    for (std::int32_t& total : tables.MonthTotals) total = static_cast<std::int32_t>(KilometresOf(total, 2));
  }
  tables.ChartGlyphs = LoadGlyphs(files);
  tables.units = units;
  return tables;
}

Scales ComputeScales(const ChartTables& tables) {
  Scales scales;
  scales.xscale = static_cast<float>(tables.span + 1) / kPlotWidth;
  const std::int32_t peak =
      std::max(0, *std::max_element(tables.MonthTotals.begin(), tables.MonthTotals.end()));
  scales.step = peak > 20000 ? 2000 : peak > 10000 ? 1000 : 500;
  // Rounded up to a whole step; division toward zero makes a peak of 0 one step too.
  scales.top = scales.step * ((peak - 1) / scales.step + 1);
  scales.yscale = static_cast<float>(scales.top) / kPlotHeight;
  return scales;
}

float MonthLeft(const Scales& scales, int t) { return static_cast<float>(t) / scales.xscale + kPlotLeft; }
float Height(const Scales& scales, std::int32_t hundredths) {
  return static_cast<float>(hundredths) / scales.yscale;
}
// 1 for January.
int CalendarMonth(const ChartTables& tables, int t) {
  return tables.first + t - 12 * FloorDiv(tables.first + t, 12) + 1;
}

// The character a glyph stands for: its digit, or its month's initial.
std::uint8_t GlyphCharacter(int index) {
  if (index < kDigitGlyphs) return static_cast<std::uint8_t>('0' + index);
  return static_cast<std::uint8_t>(MonthNames[static_cast<std::size_t>(index - kDigitGlyphs) + 1][0]);
}

void DrawGlyph(Graphics& graphics, const GlyphTable& glyphs, int index, int x, int y) {
  if (index < 0 || index >= kGlyphCount) return;
  graphics.DrawImage(x, y, glyphs[static_cast<std::size_t>(index)], GlyphCharacter(index));
}

void DrawDigit(Graphics& graphics, const GlyphTable& glyphs, long long value, int x, int y) {
  DrawGlyph(graphics, glyphs, static_cast<int>(value % 10), x, y);
}

int DigitCount(long long value) {
  int n = 1;
  for (long long rest = value; rest >= 10; rest /= 10) ++n;
  return n;
}

// Where the first of n digits centred on the stretch of `width` pixels from `left` stands;
// a label wider than its stretch reaches out on both sides.
int CentredLabelLeft(int n, int left, int width) { return left + FloorDiv(width - kGlyphStep * n + 4, 2); }

// The last n digits of a value centred on the stretch of `width` pixels from `left`.
void DrawCentredLabel(Graphics& graphics, const GlyphTable& glyphs, long long value, int n, int left,
                      int width, int y) {
  long long power = 1;
  for (int k = 1; k < n; ++k) power *= 10;
  const int first_x = CentredLabelLeft(n, left, width);
  for (int k = 0; k < n; ++k, power /= 10)
    DrawDigit(graphics, glyphs, value / power, first_x + kGlyphStep * k, y);
}

void DrawBars(Graphics& graphics, const ChartTables& tables, const Scales& scales) {
  const float bar_width = 1.0f / scales.xscale;
  for (int t = 0; t <= tables.span; ++t) {
    const std::int32_t total = tables.MonthTotals[static_cast<std::size_t>(t)];
    const float height = Height(scales, total);
    const int left = Pixel(MonthLeft(scales, t));
    const int right = Pixel(MonthLeft(scales, t + 1));
    const int top = Pixel(kPlotBottom - height);
    // The fill starts two pixels in from the bottom left corner and paints the inside only
    // when that point lies within the outline.
    const int fill_x = Pixel(static_cast<float>(t) / scales.xscale + (kPlotLeft + 2));
    const int fill_y = kPlotBottom - 2;
    const bool filled = bar_width > 2.0f && height > 2.0f && fill_x > left && fill_x < right && fill_y > top;
    const PaletteColour colour = MonthColour(CalendarMonth(tables, t));
    graphics.Bar(left, kPlotBottom, right, top, kOutlineColour, colour, filled);
    if (bar_width > 8.0f) {
      const float centre = static_cast<float>(2 * t + 1) / (2.0f * scales.xscale);
      DrawGlyph(graphics, tables.ChartGlyphs, kDigitGlyphs + CalendarMonth(tables, t) - 1,
                Pixel(centre + (kPlotLeft - 3)), kMonthGlyphTop);
    }
  }
}

void DrawMonthBoundaries(Graphics& graphics, const ChartTables& tables, const Scales& scales) {
  for (int t = 1; t <= tables.span; ++t) {
    const int x = Pixel(MonthLeft(scales, t));
    const bool january = CalendarMonth(tables, t) == 1;
    graphics.Line(x, kPlotTop, x, kPlotBottom, january ? kStrongColour : kOutlineColour);
    if (january) graphics.Line(x, kTickTop, x, kTickBottom, kStrongColour);
  }
}

// Under each year's stretch of months: the year, when there is room, and its miles. When
// the stretches are narrower than their totals (a log of many years), a total that would
// touch the one drawn before it is left out, so every second one or so stands clear.
void DrawYearLabels(Graphics& graphics, const ChartTables& tables, const Scales& scales) {
  int last_x = kPlotLeft;
  int miles_end = kPlotLeft - 2 * kGlyphStep;  // the first pixel right of the last total drawn
  for (int w = 0; w <= tables.span; ++w) {
    if (CalendarMonth(tables, w) != 12 && w != tables.span) continue;
    const int end_x = Pixel(MonthLeft(scales, w + 1));
    const int year = FloorDiv(tables.first + w, 12) + kFirstYear;
    const int width = end_x - last_x;
    if (width > 31) {
      DrawCentredLabel(graphics, tables.ChartGlyphs, year, 4, last_x, width, kYearLabelTop);
    } else if (width >= 16) {
      DrawCentredLabel(graphics, tables.ChartGlyphs, year % 100, 2, last_x, width, kYearLabelTop);
    }
    const std::int64_t hundredths = tables.YearTotals[static_cast<std::size_t>(YearSlot(tables, w))];
    // Whole miles or kilometres, halves up.
    const long long rounded = std::max<long long>(
        0, tables.units == Units::Miles ? (hundredths + 50) / 100 : KilometresOf(hundredths, 0));
    const int digits = DigitCount(rounded);
    const int miles_left = CentredLabelLeft(digits, last_x, width);
    if (miles_left > miles_end) {
      DrawCentredLabel(graphics, tables.ChartGlyphs, rounded, digits, last_x, width, kYearMilesTop);
      miles_end = miles_left + kGlyphStep * digits;
    }
    last_x = end_x;
  }
}

// The grid every STEP hundredths, with whole miles on both sides of the plot.
void DrawGrid(Graphics& graphics, const ChartTables& tables, const Scales& scales) {
  const GlyphTable& glyphs = tables.ChartGlyphs;
  for (std::int32_t v = 0; v <= scales.top; v += scales.step) {
    const int y = Pixel(kPlotBottom - Height(scales, v));
    graphics.Line(kPlotLeft, y, kPlotRight, y, v % 5000 == 0 ? kStrongColour : kOutlineColour);
    const int label_top = Pixel(kPlotBottom - kScaleLabelAbove - Height(scales, v));
    const long long hundreds = v / 10000;
    const long long tens = (v % 10000) / 1000;
    const long long units = (v % 1000) / 100;
    if (v >= 10000) DrawDigit(graphics, glyphs, hundreds, kLeftLabelX[0], label_top);
    if (v >= 1000) DrawDigit(graphics, glyphs, tens, kLeftLabelX[1], label_top);
    DrawDigit(graphics, glyphs, units, kLeftLabelX[2], label_top);
    if (label_top >= kRightLabelsEnd) continue;
    if (v >= 10000) {
      DrawDigit(graphics, glyphs, hundreds, kRightLabelX[0], label_top);
      DrawDigit(graphics, glyphs, tens, kRightLabelX[1], label_top);
      DrawDigit(graphics, glyphs, units, kRightLabelX[2], label_top);
    } else {
      DrawDigit(graphics, glyphs, tens, kRightLabelX[0], label_top);
      DrawDigit(graphics, glyphs, units, kRightLabelX[1], label_top);
    }
  }
}

}  // namespace

ChartMonths LogMonths(const Log& log) {
  // Whatever order a foreign file keeps the runs in.
  ChartMonths months;
  months.first = AbsoluteMonth(log.runs.date[0]);
  months.last = months.first;
  for (int i = 1; i <= log.LastRun; ++i) {
    const int month = AbsoluteMonth(log.runs.date[i]);
    months.first = std::min(months.first, month);
    months.last = std::max(months.last, month);
  }
  return months;
}

ChartMonths ChartWindow(const ChartMonths& log_months, int first) {
  if (log_months.last - log_months.first + 1 <= kWholeChartMonths) return log_months;
  const int start = std::clamp(first, log_months.first, log_months.last - kWindowMonths + 1);
  return {start, start + kWindowMonths - 1, true};
}

ChartMonths LatestMonths(const Log& log) {
  const ChartMonths months = LogMonths(log);
  return ChartWindow(months, months.last);
}

ChartMonths MonthsFromYear(const Log& log, int year) {
  return ChartWindow(LogMonths(log), (year - kFirstYear) * 12);
}

void DrawMonthlyChart(const Log& log, FileSystem& files, Graphics& graphics, Units units,
                      std::optional<ChartMonths> shown) {
  const ChartMonths months = shown ? *shown : LatestMonths(log);
  const ChartTables tables = BuildTables(log, files, units, months);
  if (units == Units::Miles) {
    graphics.WriteText(kTitleRow, kTitleColumn, kStrongColour, kTitle);
  } else {
    // Centred where the miles' title stands.
    const int column = kTitleColumn + static_cast<int>(kTitle.size() - kKilometreTitle.size()) / 2;
    graphics.WriteText(kTitleRow, column, kStrongColour, kKilometreTitle);
  }
  if (months.windowed) {
    const int first_year = FloorDiv(months.first, 12) + kFirstYear;
    const int last_year = FloorDiv(months.last, 12) + kFirstYear;
    graphics.WriteText(kTitleRow, kWindowYearsColumn, kStrongColour,
                       std::to_string(first_year) + "-" + std::to_string(last_year));
    graphics.WriteText(kTitleRow, kWindowKeysColumn, kStrongColour, kWindowKeys);
  }
  const Scales scales = ComputeScales(tables);
  DrawBars(graphics, tables, scales);
  if (tables.span > 0) DrawMonthBoundaries(graphics, tables, scales);
  DrawYearLabels(graphics, tables, scales);
  graphics.Line(kPlotLeft, kTickTop, kPlotLeft, kTickBottom, kStrongColour);
  graphics.Line(kPlotRight, kTickTop, kPlotRight, kTickBottom, kStrongColour);
  DrawGrid(graphics, tables, scales);
  graphics.Box(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kStrongColour);
  for (int m = 1; m <= 12; ++m)
    graphics.WriteText(kLegendRow + m, kLegendColumn, MonthColour(m), MonthNames[m]);
}

Status ExportMonthlyChart(FileSystem& files, const std::string& png_path, Units units,
                          std::optional<int> from_year) {
  Log log;
  if (const LoadResult read = ReadLogAsItStands(log, files); !read.Clean())
    return Status::Failure(read.Message());
  if (log.LastRun < 0)
    return Status::Failure("the log in this folder holds no runs, so there is nothing to chart");
  Display display;
  EnterGraphicsMode(display, kTextRows);
  DrawMonthlyChart(log, files, display.graphics, units,
                   from_year ? MonthsFromYear(log, *from_year) : LatestMonths(log));
  return WritePngFile(display.graphics, png_path);
}

namespace {

enum class ChartView { kMonths, kYears };

// Tab goes from either chart to the other, and so does the other chart's own letter.
bool SwitchesView(Key key, ChartView view) {
  return key == Key(keys::kTab) || UpperCase(key) == Key(view == ChartView::kMonths ? 'Y' : 'M');
}

// The months a window key moves the window by: a year earlier or later; 0 for any other key.
int WindowMove(Key key) {
  if (key == keys::kLeft || key == keys::kUp || key == keys::kPgUp) return -kWindowStep;
  if (key == keys::kRight || key == keys::kDown || key == keys::kPgDn) return kWindowStep;
  return 0;
}

// The monthly chart and the year chart, one at a time, until a key that is neither a move of
// the window nor a switch of chart; then back to the main screen.
void ShowCharts(Program& program, ChartView view) {
  if (program.log.LastRun < 0) return;
  Display& display = program.io.display;
  const ChartMonths log_months = LogMonths(program.log);
  ChartMonths shown = ChartWindow(log_months, log_months.last);
  for (;;) {
    EnterGraphicsMode(display, kTextRows);
    if (view == ChartView::kMonths) {
      DrawMonthlyChart(program.log, program.io.files, display.graphics, program.units, shown);
    } else {
      DrawYearChart(program.log, display.graphics, program.units, program.io.SystemDate());
    }
    // The whole key: the scan code of an arrow must not act as a hot key once the chart is gone.
    const Key key = program.keyboard().WaitKey();
    if (SwitchesView(key, view)) {
      view = view == ChartView::kMonths ? ChartView::kYears : ChartView::kMonths;
      continue;
    }
    const int move = view == ChartView::kMonths && shown.windowed ? WindowMove(key) : 0;
    if (move == 0) break;
    shown = ChartWindow(log_months, shown.first + move);
  }
}

}  // namespace

void MonthlyChart(Program& program) { ShowCharts(program, ChartView::kMonths); }

void YearChart(Program& program) { ShowCharts(program, ChartView::kYears); }

}  // namespace pacery
