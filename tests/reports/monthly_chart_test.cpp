// The monthly mileage chart through the headless frontend: M on the main screen, then the
// pixels of the surface. Most cases use coded glyphs that tell their meaning by colour
// (digit d is one pixel of colour d + 1, month m two pixels of colours 15 and m), so a
// label reads back from single pixels. Expected positions are worked out from the chart's
// geometry by hand: plot x 30..610, y 9..319, labels at y 323, 332 and 341.
#include "reports/monthly_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/builtin_files.h"
#include "report_checks.h"
#include "store/dates.h"
#include "support/png_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ChartBars;
using testing::Session;
using testing::TempDir;
using testing::TestRun;
using testing::TextLine;

constexpr int kYearRow = 323;
constexpr int kMonthRow = 332;
constexpr int kMilesRow = 341;

std::string Glyph(std::initializer_list<int> colours) {
  std::string glyph = {static_cast<char>(colours.size()), 0, 1, 0, 0, 0, 0, 0};
  int x = 0;
  for (int colour : colours) {
    for (int plane = 0; plane < 4; ++plane) {
      if ((colour >> plane) & 1) glyph[4 + plane] |= static_cast<char>(0x80 >> x);
    }
    ++x;
  }
  glyph.resize(36, '\0');
  return glyph;
}

std::string CodedGlyphs() {
  std::string file;
  for (int d = 0; d < 10; ++d) file += Glyph({d + 1});
  for (int m = 1; m <= 12; ++m) file += Glyph({15, m});
  return file;
}

// The digits that coded glyphs left at these x positions of one row; '.' where none is.
std::string Label(const Graphics& g, int y, std::initializer_list<int> xs) {
  std::string digits;
  for (int x : xs) {
    const int c = g.Pixel(x, y);
    digits += c >= 1 && c <= 10 ? static_cast<char>('0' + c - 1) : '.';
  }
  return digits;
}

// The calendar month a coded month glyph shows at x, or 0.
int MonthAt(const Graphics& g, int x) { return g.Pixel(x, kMonthRow) == 15 ? g.Pixel(x + 1, kMonthRow) : 0; }

int CountInColumn(const Graphics& g, int x, int y0, int y1, int colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += g.Pixel(x, y) == colour;
  return n;
}

int CountInRow(const Graphics& g, int y, int colour) {
  int n = 0;
  for (int x = 0; x < kGraphicsWidth; ++x) n += g.Pixel(x, y) == colour;
  return n;
}

// One run on the first of every month from (year, month) on, `count` months.
std::vector<TestRun> MonthlyRuns(int year, int month, int count, int hundredths) {
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const int m = month - 1 + i;
    runs.push_back({year + m / 12, m % 12 + 1, 1, hundredths, 3600, ""});
  }
  return runs;
}

// The chart of these runs with coded glyphs, as the M key leaves it waiting for a key.
struct ChartSession {
  explicit ChartSession(const std::vector<TestRun>& runs, bool coded = true) {
    WriteLogFiles(*s.dir, runs);
    if (coded) s.dir->Write("GRAPHICS.RUN", CodedGlyphs());
    waiting = !s.Run("M");
  }
  const Graphics& g() const { return s.Surface(); }
  Session s;
  bool waiting = false;
};

TEST(MonthlyChartTest, OneMonthFillsThePlotWithOneBar) {
  // 45 miles in March 1994: TOP 4500 reaches y 9, the grid stands every 5 miles.
  ChartSession c({{1994, 3, 2, 1500, 6000, ""}, {1994, 3, 9, 1500, 6000, ""}, {1994, 3, 20, 1500, 6000, ""}});
  ASSERT_TRUE(c.waiting);
  EXPECT_EQ(c.s.surroundings.display.mode, DisplayMode::Graphics);
  const Graphics& g = c.g();
  EXPECT_EQ(g.Pixel(300, 300), 10);  // March's light green
  EXPECT_EQ(g.Pixel(31, 300), 10);
  EXPECT_EQ(g.Pixel(609, 300), 10);
  EXPECT_EQ(g.Pixel(30, 300), 15);  // the frame
  EXPECT_EQ(g.Pixel(610, 300), 15);
  EXPECT_EQ(g.Pixel(300, 9), 15);
  EXPECT_EQ(g.Pixel(300, 319), 15);
  EXPECT_EQ(g.Pixel(300, 8), 0);
  EXPECT_EQ(CountInColumn(g, 300, 10, 318, 5), 8);   // 5 to 40 miles
  EXPECT_EQ(CountInColumn(g, 300, 10, 318, 15), 0);  // no 50-mile line, no month boundary
  EXPECT_EQ(MonthAt(g, 317), 3);
  EXPECT_EQ(Label(g, kYearRow, {306, 314, 322, 330}), "1994");
  EXPECT_EQ(Label(g, kMilesRow, {314, 322}), "45");
  EXPECT_EQ(Label(g, 5, {0, 8, 16, 616, 624, 632}), ".4545.");
  EXPECT_EQ(Label(g, 315, {8, 16}), ".0");
  EXPECT_EQ(g.Pixel(30, 325), 15);  // the ticks under both ends
  EXPECT_EQ(g.Pixel(610, 325), 15);
}

TEST(MonthlyChartTest, AllTotalsZeroGiveFlatOutlinesOnAFiveMileScale) {
  ChartSession c({{1995, 1, 3, 0, 600, ""}, {1995, 2, 3, 0, 600, ""}});
  const Graphics& g = c.g();
  EXPECT_EQ(g.Pixel(100, 300), 0);  // not filled
  EXPECT_EQ(g.Pixel(100, 319), 15);
  EXPECT_EQ(CountInColumn(g, 320, 10, 318, 5), 309);  // February's boundary, magenta
  EXPECT_EQ(g.Pixel(320, 325), 0);                    // and no January tick
  EXPECT_EQ(MonthAt(g, 172), 1);
  EXPECT_EQ(MonthAt(g, 462), 2);
  EXPECT_EQ(Label(g, kYearRow, {306, 314, 322, 330}), "1995");
  EXPECT_EQ(Label(g, kMilesRow, {318}), "0");
  // A 5-mile label high in the chart: 5 on the left, 0 and 5 on the right.
  EXPECT_EQ(Label(g, 5, {8, 16, 616, 624}), ".505");
  EXPECT_EQ(Label(g, 315, {16}), "0");
}

TEST(MonthlyChartTest, OneHundredMilesKeepsTheFiveMileGridAndAHundredthMoreDoesNot) {
  struct Case {
    int hundredths;
    int magenta_lines;
    int white_lines;
    const char* top_label;
  } cases[] = {
      {10000, 18, 1, "100100"},  // TOP 100 miles, lines every 5
      {10001, 8, 2, "110110"},   // TOP 110 miles, lines every 10
  };
  for (const Case& k : cases) {
    std::vector<TestRun> runs = {{1996, 5, 1, k.hundredths / 2, 20000, ""},
                                 {1996, 5, 2, k.hundredths - k.hundredths / 2, 20000, ""}};
    ChartSession c(runs);
    EXPECT_EQ(CountInColumn(c.g(), 300, 10, 318, 5), k.magenta_lines) << k.hundredths;
    EXPECT_EQ(CountInColumn(c.g(), 300, 10, 318, 15), k.white_lines) << k.hundredths;
    EXPECT_EQ(Label(c.g(), 5, {0, 8, 16, 616, 624, 632}), k.top_label) << k.hundredths;
  }
}

TEST(MonthlyChartTest, SeventyTwoMonthsHaveMonthGlyphsAndSeventyThreeNone) {
  ChartSession narrow(MonthlyRuns(1993, 1, 72, 500));
  EXPECT_EQ(MonthAt(narrow.g(), 31), 1);  // (1 / (2 x 72 / 580)) + 27 = 31.03
  EXPECT_EQ(CountInRow(narrow.g(), kMonthRow, 15), 72);
  EXPECT_EQ(narrow.g().Pixel(32, 300), 14);  // bars of 8 pixels are filled
  ChartSession narrower(MonthlyRuns(1993, 1, 73, 500));
  EXPECT_EQ(CountInRow(narrower.g(), kMonthRow, 0), kGraphicsWidth);
  EXPECT_EQ(narrower.g().Pixel(32, 300), 14);
}

TEST(MonthlyChartTest, NarrowBarsAndLowBarsAreOutlinesOnly) {
  // 290 months: bars exactly 2 pixels wide.
  ChartSession thin({{1992, 1, 1, 9000, 30000, ""}, {2016, 2, 1, 9000, 30000, ""}});
  EXPECT_EQ(thin.g().Pixel(31, 300), 0);
  // Two months, the second 2 pixels high: 100 and 0.62 miles on a 100-mile scale.
  ChartSession low({{1994, 6, 1, 5000, 20000, ""}, {1994, 6, 2, 5000, 20000, ""}, {1994, 7, 1, 62, 300, ""}});
  EXPECT_EQ(low.g().Pixel(100, 300), 12);  // June, light red
  EXPECT_EQ(low.g().Pixel(400, 318), 0);   // July stays an outline
  EXPECT_EQ(low.g().Pixel(400, 317), 5);
}

TEST(MonthlyChartTest, YearBoundariesTicksAndLabelsFollowTheStretches) {
  // November 1993 to March 1994: five bars of 116 pixels, 10 miles each.
  ChartSession c(MonthlyRuns(1993, 11, 5, 1000));
  const Graphics& g = c.g();
  EXPECT_EQ(CountInColumn(g, 146, 10, 318, 5), 309);  // December's boundary, magenta
  EXPECT_EQ(CountInColumn(g, 146, 320, 330, 15), 0);
  EXPECT_EQ(CountInColumn(g, 262, 10, 318, 15), 308);  // January's, white but for the 5-mile line
  EXPECT_EQ(CountInColumn(g, 262, 320, 330, 15), 11);  // with its tick
  EXPECT_EQ(CountInColumn(g, 378, 10, 318, 5), 309);
  EXPECT_EQ(CountInColumn(g, 494, 10, 318, 5), 309);
  // 1993 runs from 30 to 262 (232 pixels), 1994 from 262 to 610 (348 pixels).
  EXPECT_EQ(Label(g, kYearRow, {132, 140, 148, 156}), "1993");
  EXPECT_EQ(Label(g, kYearRow, {422, 430, 438, 446}), "1994");
  EXPECT_EQ(Label(g, kMilesRow, {140, 148}), "20");
  EXPECT_EQ(Label(g, kMilesRow, {430, 438}), "30");
  EXPECT_EQ(MonthAt(g, 85), 11);
  EXPECT_EQ(MonthAt(g, 201), 12);
  EXPECT_EQ(MonthAt(g, 317), 1);
  EXPECT_EQ(MonthAt(g, 433), 2);
  EXPECT_EQ(MonthAt(g, 549), 3);
  EXPECT_EQ(g.Pixel(100, 300), 13);  // November, light magenta
  EXPECT_EQ(g.Pixel(200, 300), 12);  // December, light red
  EXPECT_EQ(g.Pixel(300, 300), 14);  // January, yellow
  EXPECT_EQ(g.Pixel(400, 300), 11);  // February, light cyan
  EXPECT_EQ(g.Pixel(550, 300), 10);  // March, light green
}

TEST(MonthlyChartTest, ShortStretchesGetTwoDigitsOrOnlyTheirMiles) {
  // December 1993 and 31 more months: a bar is 18.1 pixels, so 1993 gets "93".
  ChartSession two(MonthlyRuns(1993, 12, 32, 700));
  EXPECT_EQ(Label(two.g(), kYearRow, {33, 41}), "93");
  EXPECT_EQ(Label(two.g(), kMilesRow, {37}), "7");
  // December 1993 and 39 more: 14.5 pixels, no year, its miles from x 31.
  ChartSession none(MonthlyRuns(1993, 12, 40, 1000));
  for (int x = 31; x < 44; ++x) EXPECT_EQ(none.g().Pixel(x, kYearRow), 0) << x;
  EXPECT_EQ(Label(none.g(), kMilesRow, {31, 39}), "10");
}

TEST(MonthlyChartTest, LabelsCombineWithTheTicksByExclusiveOr) {
  // December 1994 and 35 more months with the shipped glyphs: 1994 is 16 pixels wide, and
  // the "4" of its label at x 40 crosses January's tick at x 46.
  ChartSession c(MonthlyRuns(1994, 12, 36, 700), false);
  Graphics four;
  four.DrawImage(0, 0, BuiltinCopy(kGlyphFile)->substr(4 * 36, 36));
  int gaps = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int tick = x == 6 ? 15 : 0;
      EXPECT_EQ(c.g().Pixel(40 + x, kYearRow + y), four.Pixel(x, y) ^ tick) << x << "," << y;
    }
    gaps += four.Pixel(6, y) != 0;
  }
  EXPECT_GT(gaps, 0);
}

TEST(MonthlyChartTest, MonthTotalsAndYearLabelsGoBeyondSixteenBits) {
  // Twenty runs of 50 miles in each month of 1994: 1000 miles a month, 12000 in the year.
  std::vector<TestRun> runs;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 20; ++day) runs.push_back({1994, month, day, 5000, 30000, ""});
  }
  ChartSession c(runs);
  EXPECT_EQ(Label(c.g(), kMilesRow, {302, 310, 318, 326, 334}), "12000");
  EXPECT_EQ(c.g().Pixel(40, 100), 14);  // January's bar reaches high up
  EXPECT_EQ(Label(c.g(), 5, {8, 16}), "00");
}

TEST(MonthlyChartTest, TheLegendNamesEachMonthInItsBarsColour) {
  ChartSession c(MonthlyRuns(1995, 4, 3, 800));
  const Graphics& g = c.g();
  for (int m = 1; m <= 12; ++m) {
    const int want = std::vector<int>{14, 11, 10, 9, 13, 12}[(m - 1) % 6];
    int lit = 0;
    for (int y = 8 * (m + 27); y < 8 * (m + 28); ++y) {
      for (int x = 616; x < 640; ++x) {
        const int p = g.Pixel(x, y);
        if (p == 0) continue;
        ++lit;
        EXPECT_EQ(p, want) << "month " << m;
      }
    }
    EXPECT_GT(lit, 20) << "month " << m;
  }
  EXPECT_EQ(g.Pixel(100, 300), 9);  // April's bar in April's colour
  // The title in white at row 1, column 34.
  int title = 0;
  for (int x = 264; x < 352; ++x) title += CountInColumn(g, x, 0, 7, 15);
  EXPECT_GT(title, 60);
}

// The surface's text whose top is at y, left to right, as "x:c" entries with the colour
// after a slash when `with_colour`.
std::string TextRow(const Graphics& g, int y, bool with_colour = false) {
  std::vector<SurfaceText> row;
  for (const SurfaceText& t : g.Texts()) {
    if (t.y == y) row.push_back(t);
  }
  std::sort(row.begin(), row.end(), [](const SurfaceText& a, const SurfaceText& b) { return a.x < b.x; });
  std::string text;
  for (const SurfaceText& t : row) {
    if (!text.empty()) text += ' ';
    text += std::to_string(t.x) + ":" + static_cast<char>(t.code);
    if (with_colour) text += "/" + std::to_string(t.colour);
  }
  return text;
}

TEST(MonthlyChartTest, EveryFigureAndWordIsKeptAsTextWhereItIsDrawn) {
  // 45 miles in March 1994, with the shipped glyphs: digits white, initials in their month's colour.
  ChartSession c({{1994, 3, 2, 1500, 6000, ""}, {1994, 3, 9, 1500, 6000, ""}, {1994, 3, 20, 1500, 6000, ""}},
                 false);
  const Graphics& g = c.g();
  EXPECT_EQ(
      TextRow(g, 0, true),
      "264:M/15 272:I/15 280:L/15 288:E/15 296:S/15 304://15 312:M/15 320:O/15 328:N/15 336:T/15 344:H/15");
  EXPECT_EQ(TextRow(g, kYearRow, true), "306:1/15 314:9/15 322:9/15 330:4/15");
  EXPECT_EQ(TextRow(g, kMonthRow, true), "317:M/10");
  EXPECT_EQ(TextRow(g, kMilesRow), "314:4 322:5");
  // The scale every 5 miles, the labels centred on their lines: 45 at the top on both
  // sides, 0 at the bottom on the left only.
  EXPECT_EQ(TextRow(g, 5), "8:4 16:5 616:4 624:5");
  EXPECT_EQ(TextRow(g, 315), "16:0");
  // The legend, each month in its colour at column 78.
  for (int m = 1; m <= 12; ++m) {
    const std::string colour = std::to_string(std::vector<int>{14, 11, 10, 9, 13, 12}[(m - 1) % 6]);
    const std::string name(MonthNames[m]);
    EXPECT_EQ(TextRow(g, 8 * (m + 27), true), "616:" + name.substr(0, 1) + "/" + colour +
                                                  " 624:" + name.substr(1, 1) + "/" + colour +
                                                  " 632:" + name.substr(2, 1) + "/" + colour);
  }
  // Nothing else is text.
  int rows_with_text = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) rows_with_text += !TextRow(g, y).empty();
  EXPECT_EQ(rows_with_text, 1 + 3 + 10 + 12) << "title, year, month and miles labels, ten scale rows, legend";
}

TEST(MonthlyChartTest, YearTotalsOfALongLogStandClearOfEachOther) {
  // 30 years of a run a month, year k's runs 90.00 + 0.30 k miles: every year's total has
  // four digits (1080 + 3.6 k, halves up) over a stretch of 19 pixels, too narrow for them.
  std::vector<TestRun> runs;
  std::vector<std::string> totals;
  for (int k = 0; k < 30; ++k) {
    for (int month = 1; month <= 12; ++month) runs.push_back({1994 + k, month, 1, 9000 + 30 * k, 30000, ""});
    totals.push_back(std::to_string((12 * (9000 + 30 * k) + 50) / 100));
  }
  // The whole log at once: the M screen shows it ten years at a time.
  TempDir dir;
  WriteLogFiles(dir, runs);
  const Log log = testing::LogOnDisk(dir);
  DiskFileSystem files(dir.Path());
  Graphics g;
  g.SetTextRows(43);
  DrawMonthlyChart(log, files, g, Units::Miles, LogMonths(log));
  std::vector<SurfaceText> digits;
  for (const SurfaceText& t : g.Texts()) {
    if (t.y == kMilesRow) digits.push_back(t);
  }
  std::sort(digits.begin(), digits.end(),
            [](const SurfaceText& a, const SurfaceText& b) { return a.x < b.x; });
  // Digits 8 pixels apart make one label; between labels a blank column at least.
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i == 0 || digits[i].x - digits[i - 1].x != 8) {
      if (i > 0) {
        EXPECT_GT(digits[i].x, digits[i - 1].x + 8) << digits[i].x;
      }
      labels.emplace_back();
    }
    labels.back() += static_cast<char>(digits[i].code);
  }
  // What is drawn are whole totals of the years in order, at least every second one.
  EXPECT_GE(labels.size(), totals.size() / 2);
  auto next = totals.begin();
  for (const std::string& label : labels) {
    next = std::find(next, totals.end(), label);
    ASSERT_NE(next, totals.end()) << label;
    ++next;
  }
  EXPECT_EQ(labels.front(), "1080");
}

TEST(MonthlyChartTest, UnsoundGlyphsStayBlankAndAMissingFileUsesTheBuiltInOnes) {
  std::string glyphs = CodedGlyphs();
  glyphs[36] = 9;               // digit 1: nine pixels wide
  glyphs.resize(36 * 12 + 20);  // March and later cut off
  Session s;
  WriteLogFiles(*s.dir, {{1994, 3, 2, 4500, 20000, ""}});
  s.dir->Write("GRAPHICS.RUN", glyphs);
  s.Run("M");
  EXPECT_EQ(Label(s.Surface(), kYearRow, {306, 314, 322, 330}), ".994");
  EXPECT_EQ(s.Surface().Pixel(317, kMonthRow), 0);

  Session builtin;
  WriteLogFiles(*builtin.dir, {{1994, 3, 2, 4500, 20000, ""}});
  builtin.Run("M");
  Graphics one;
  one.DrawImage(0, 0, BuiltinCopy(kGlyphFile)->substr(36, 36));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(builtin.Surface().Pixel(306 + x, kYearRow + y), one.Pixel(x, y));
  }
  EXPECT_FALSE(builtin.dir->Exists("GRAPHICS.RUN"));

  Session unreadable;
  WriteLogFiles(*unreadable.dir, {{1994, 3, 2, 4500, 20000, ""}});
  std::filesystem::create_directory(unreadable.dir->Path() + "/GRAPHICS.RUN");
  EXPECT_FALSE(unreadable.Run("M"));
  EXPECT_EQ(Label(unreadable.Surface(), kYearRow, {306, 314, 322, 330}), "....");
  EXPECT_EQ(unreadable.Surface().Pixel(300, 300), 10);
}

TEST(MonthlyChartTest, AnyWholeKeyLeavesToTheMainScreen) {
  for (const char* keys : {"M{Esc}", "M{Right}", "M{Down}", "Mx"}) {
    Session s;
    WriteLogFiles(*s.dir, MonthlyRuns(1994, 1, 3, 500));
    EXPECT_FALSE(s.Run(keys)) << keys;
    EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Text) << keys;
    EXPECT_EQ(s.Screen().Rows(), 43) << keys;
    EXPECT_EQ(s.Text(20, 59, 8), "HOT KEYS") << keys;
    EXPECT_EQ(s.Text(5, 3, 3), "JAN") << keys;
  }
}

TEST(MonthlyChartTest, ForeignDatesSpanningAllYearsDrawWithoutHarm) {
  // Out of order, the first year and the last one the file can hold.
  Session s;
  WriteLogFiles(*s.dir,
                {{2097, 6, 1, 1200, 3000, ""}, {1992, 1, 1, 9999, 30000, ""}, {2050, 7, 4, 1, 60, ""}});
  EXPECT_FALSE(s.Run("M"));
  EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Graphics);
  EXPECT_EQ(CountInColumn(s.Surface(), 30, 9, 319, 15), 311);
}

TEST(ChartExportTest, ThePictureIsTheChartOfTheMScreen) {
  const std::vector<TestRun> runs = MonthlyRuns(1993, 11, 30, 2345);
  Session screen;
  WriteLogFiles(*screen.dir, runs);
  screen.Run("M");

  TempDir dir;
  WriteLogFiles(dir, runs);
  DiskFileSystem files(dir.Path());
  const std::string path = dir.Path() + "/chart.png";
  EXPECT_EQ(ExportMonthlyChart(files, path).Reason(), "");

  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const testing::PngPicture picture = testing::ReadPng(bytes);
  ASSERT_TRUE(picture.read);
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.height, 350u);
  EXPECT_EQ(testing::PixelsUnlikeSurface(picture, screen.Surface()), 0);
}

TEST(ChartExportTest, AnEmptyLogHasNothingToChart) {
  TempDir dir;
  DiskFileSystem files(dir.Path());
  const std::string path = dir.Path() + "/chart.png";
  EXPECT_NE(ExportMonthlyChart(files, path).Reason().find("nothing to chart"), std::string::npos);
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  EXPECT_FALSE(dir.Exists("chart.png"));
  WriteLogFiles(dir, {});
  EXPECT_NE(ExportMonthlyChart(files, path).Reason().find("nothing to chart"), std::string::npos);
  EXPECT_FALSE(dir.Exists("chart.png"));
}

// In kilometres the totals are hundredths of a kilometre, converted once per month, and the
// scale is chosen for them as for miles: 62.14 miles are 100.00 km and keep the 5 km grid,
// 62.15 miles are 100.02 km and take lines every 10 km.
TEST(MonthlyChartTest, InKilometresTheScaleIsChosenForKilometres) {
  struct Case {
    int hundredths;
    int magenta_lines;
    int white_lines;
    const char* top_label;
  } cases[] = {
      {4500, 14, 1, ".7575."},  // 72.42 km: TOP 75 km, lines every 5, and the bar's top
      {6214, 18, 1, "100100"},  // 100.00 km: TOP 100 km, lines every 5
      {6215, 8, 2, "110110"},   // 100.02 km: TOP 110 km, lines every 10
  };
  for (const Case& k : cases) {
    Session s;
    s.program.units = Units::Kilometres;
    WriteLogFiles(*s.dir, {{1996, 5, 1, k.hundredths / 2, 20000, ""},
                           {1996, 5, 2, k.hundredths - k.hundredths / 2, 20000, ""}});
    s.dir->Write("GRAPHICS.RUN", CodedGlyphs());
    s.Run("M");
    const Graphics& g = s.Surface();
    EXPECT_EQ(CountInColumn(g, 300, 10, 318, 5), k.magenta_lines) << k.hundredths;
    EXPECT_EQ(CountInColumn(g, 300, 10, 318, 15), k.white_lines) << k.hundredths;
    EXPECT_EQ(Label(g, 5, {0, 8, 16, 616, 624, 632}), k.top_label) << k.hundredths;
  }
}

TEST(MonthlyChartTest, InKilometresTheTitleAndTheYearsTotalSayKilometres) {
  // 45 miles in March 1994 are 72.42 km.
  Session s;
  s.program.units = Units::Kilometres;
  WriteLogFiles(*s.dir,
                {{1994, 3, 2, 1500, 6000, ""}, {1994, 3, 9, 1500, 6000, ""}, {1994, 3, 20, 1500, 6000, ""}});
  s.Run("M");
  const Graphics& g = s.Surface();
  EXPECT_EQ(TextRow(g, 0), "272:K 280:M 288:/ 296:M 304:O 312:N 320:T 328:H");
  EXPECT_EQ(TextRow(g, kMilesRow), "314:7 322:2");
  EXPECT_EQ(TextRow(g, 5), "8:7 16:5 616:7 624:5");
  EXPECT_EQ(TextRow(g, 315), "16:0");
}

}  // namespace
}  // namespace pacery

namespace pacery {
namespace {

using testing::Session;
using testing::TempDir;
using testing::TestRun;

// Month k of the log (from 0) runs 10.00 + k / 100 miles, so each bar tells its month.
std::vector<TestRun> CountedMonths(int year, int month, int count) {
  std::vector<TestRun> runs;
  for (int k = 0; k < count; ++k) {
    const int m = month - 1 + k;
    runs.push_back({year + m / 12, m % 12 + 1, 1, 1000 + k, 3600, ""});
  }
  return runs;
}

TEST(ChartWindowTest, TwoHundredMonthsAreChartedWholeAndTwoHundredAndOneTenYearsAtATime) {
  struct Case {
    int months;
    std::size_t bars;
    int first_month;  // of the log, the first bar's
    const char* years;
  } cases[] = {
      {200, 200, 0, "         "},
      {201, 120, 81, "2002-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.months);
    // From May 1995: 201 months end in January 2012, the latest 120 begin in February 2002.
    const std::vector<TestRun> runs = CountedMonths(1995, 5, c.months);
    Session s;
    WriteLogFiles(*s.dir, runs);
    EXPECT_FALSE(s.Run("M"));
    const std::vector<SurfaceShape> bars = ChartBars(s.Surface());
    ASSERT_EQ(bars.size(), c.bars);
    EXPECT_EQ(bars.front().x0, 30);
    EXPECT_EQ(bars.back().x1, 610);
    EXPECT_EQ(TextLine(s.Surface(), 1).substr(4, 9), c.years);
    // The scale is that of the months shown: the tallest is the last, 10.00 + (months - 1) / 100.
    EXPECT_EQ(bars.back().y0,
              NearestEven(319 - static_cast<float>(1000 + c.months - 1) / (1500.0f / 310.0f)));
    // The first bar is the month the window begins with, at its own height.
    EXPECT_EQ(bars.front().y0,
              NearestEven(319 - static_cast<float>(1000 + c.first_month) / (1500.0f / 310.0f)));
  }
  // The chart of 200 months is the one every chart was: a window key leaves it as any key does.
  Session s;
  WriteLogFiles(*s.dir, CountedMonths(1995, 5, 200));
  EXPECT_FALSE(s.Run("M{PgUp}"));
  EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Text);
}

TEST(ChartWindowTest, TheKeysMoveTheWindowAYearToTheFirstMonthAndBack) {
  // 30 years from March 1993 to February 2023: the latest window is March 2013 on.
  const std::vector<TestRun> runs = CountedMonths(1993, 3, 360);
  struct Case {
    const char* keys;
    const char* years;
    int first_month;
  } cases[] = {
      {"M", "2013-2023", 240},
      {"M{PgUp}", "2012-2022", 228},
      {"M{Left}", "2012-2022", 228},
      {"M{Up}{Up}", "2011-2021", 216},
      // Twenty moves back reach the first month and stay there.
      {"M{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{"
       "PgUp}{PgUp}{PgUp}{PgUp}",
       "1993-2003", 0},
      {"M{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{"
       "PgUp}{PgUp}{PgUp}{PgUp}{PgDn}",
       "1994-2004", 12},
      {"M{PgUp}{PgUp}{Right}", "2012-2022", 228},
      {"M{PgUp}{Down}", "2013-2023", 240},
      // Later than the latest there is nothing.
      {"M{PgDn}", "2013-2023", 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    WriteLogFiles(*s.dir, runs);
    EXPECT_FALSE(s.Run(c.keys));
    ASSERT_EQ(s.surroundings.display.mode, DisplayMode::Graphics);
    EXPECT_EQ(TextLine(s.Surface(), 1).substr(4, 9), c.years);
    const std::vector<SurfaceShape> bars = ChartBars(s.Surface());
    ASSERT_EQ(bars.size(), 120u);
    // The tallest month shown is the window's last: the scale is that of the months shown.
    const float yscale = 1500.0f / 310.0f;
    EXPECT_EQ(bars.front().y0, NearestEven(319 - static_cast<float>(1000 + c.first_month) / yscale));
    EXPECT_EQ(bars.back().y0, NearestEven(319 - static_cast<float>(1000 + c.first_month + 119) / yscale));
  }
  Session s;
  WriteLogFiles(*s.dir, runs);
  EXPECT_FALSE(s.Run("M{PgUp}{Esc}"));
  EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Text);
  EXPECT_EQ(s.Text(20, 59, 8), "HOT KEYS");
}

TEST(ChartWindowTest, TheYearlyTotalsAreThoseOfTheMonthsShown) {
  // 17 years of 30.00 miles a month from July 2000 to June 2017: the latest window begins in
  // July 2007, so 2007 shows 6 months of its 12 (180 miles), and 2017 has only 6.
  std::vector<TestRun> runs;
  for (int k = 0; k < 204; ++k) runs.push_back({2000 + (6 + k) / 12, (6 + k) % 12 + 1, 1, 3000, 3600, ""});
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.Run("M");
  std::string digits;
  for (const SurfaceText& t : s.Surface().Texts()) {
    if (t.y == kMilesRow) digits += static_cast<char>(t.code);
  }
  EXPECT_EQ(digits, "180360360360360360360360360360180");
}

TEST(ChartExportTest, ThePictureIsTheLatestWindowOrTheOneFromTheYearAsked) {
  // January 1993 to December 2022: the latest window begins in January 2013.
  const std::vector<TestRun> runs = CountedMonths(1993, 1, 360);
  struct Case {
    std::optional<int> year;
    const char* keys;
  } cases[] = {
      {std::nullopt, "M"},
      {2012, "M{PgUp}"},
      {1990,
       "M{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{"
       "PgUp}{PgUp}{PgUp}{PgUp}"},
      {2030, "M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session screen;
    WriteLogFiles(*screen.dir, runs);
    screen.Run(c.keys);
    TempDir dir;
    WriteLogFiles(dir, runs);
    DiskFileSystem files(dir.Path());
    const std::string path = dir.Path() + "/chart.png";
    ASSERT_EQ(ExportMonthlyChart(files, path, Units::Miles, c.year).Reason(), "");
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const testing::PngPicture picture = testing::ReadPng(bytes);
    ASSERT_TRUE(picture.read);
    EXPECT_EQ(testing::PixelsUnlikeSurface(picture, screen.Surface()), 0);
  }
}

}  // namespace
}  // namespace pacery
