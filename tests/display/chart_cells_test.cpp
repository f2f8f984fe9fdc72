// The monthly chart in the cells of a terminal without pixels, read against the shapes the
// chart left on the surface: every bar in its colour from its base to a top block of its
// height, lines as box drawing, and every label as text in its place. The logs run through
// the headless frontend (M on the main screen) with the built-in glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/cp437.h"
#include "display/graphics.h"
#include "display/terminal/line_cells.h"
#include "display/terminal/symbol_cells.h"
#include "screens/colours.h"
#include "store/dates.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

constexpr int kColumns = 80;
constexpr int kRows = 43;
constexpr int kMonthLetterRow = 41;  // cells of the month glyphs at y 332

// A bar as the shapes give it, and the pixel columns that are its own: up to where the next
// bar, drawn over the shared edge, begins.
struct ChartBar {
  SurfaceShape shape;
  int own_right = 0;
};

std::vector<ChartBar> BarsOf(const Graphics& g) {
  std::vector<ChartBar> bars;
  for (const SurfaceShape& shape : g.Shapes()) {
    if (shape.kind != SurfaceShape::Kind::kArea) continue;
    if (!bars.empty()) bars.back().own_right = shape.x0 - 1;
    bars.push_back({shape, shape.x1});
  }
  return bars;
}

int OwnPixelsIn(const ChartBar& bar, int column) {
  const int left = std::max(bar.shape.x0, column * kCellWidth);
  const int right = std::min(bar.own_right, column * kCellWidth + kCellWidth - 1);
  return std::max(0, right - left + 1);
}

// The bar each cell column belongs to: the one that covers most of it (of two as much, the
// later drawn); -1 for a column no bar covers as much as it leaves bare.
std::vector<int> ColumnOwners(const std::vector<ChartBar>& bars) {
  std::vector<int> owners(kColumns, -1);
  for (int column = 0; column < kColumns; ++column) {
    int best = 0;
    int covered = 0;
    for (std::size_t b = 0; b < bars.size(); ++b) {
      const int pixels = OwnPixelsIn(bars[b], column);
      covered += pixels;
      if (pixels > 0 && pixels >= best) {
        best = pixels;
        owners[column] = static_cast<int>(b);
      }
    }
    if (best < kCellWidth - covered) owners[column] = -1;
  }
  return owners;
}

bool IsLineCharacter(const SymbolCell& cell) {
  static const std::string lines = {cp437::kHorizontal,  cp437::kVertical, cp437::kCross,
                                    cp437::kTopLeft,     cp437::kTopRight, cp437::kBottomLeft,
                                    cp437::kBottomRight, cp437::kTopTee,   cp437::kBottomTee,
                                    cp437::kLeftTee,     cp437::kRightTee};
  return cell.character && lines.find(static_cast<char>(cell.code)) != std::string::npos;
}

// The code page 437 code a cell shows as a character, or 0 for a block element.
char CharacterOf(const SymbolCell& cell) { return cell.character ? static_cast<char>(cell.code) : '\0'; }

// The eighths a lower block fills, 0 for anything else.
int LowerEighths(const SymbolCell& cell) {
  if (cell.character || cell.code < U'\u2581' || cell.code > U'\u2588') return 0;
  return static_cast<int>(cell.code - U'\u2580');
}

struct ChartCells {
  explicit ChartCells(const std::vector<TestRun>& runs) {
    waiting = !session.Start(runs, "M");
    cells = SymbolCells(session.Surface(), true);
  }
  const SymbolCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * kColumns + column];
  }
  Session session;
  bool waiting = false;
  std::vector<SymbolCell> cells;
};

// One run on the first of every month from (year, month) on, a month's miles from `miles`.
template <typename Miles>
std::vector<TestRun> Months(int year, int month, int count, Miles miles) {
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const int m = month - 1 + i;
    runs.push_back({year + m / 12, m % 12 + 1, 1, miles(i), 3600, ""});
  }
  return runs;
}

struct ChartCase {
  const char* name;
  std::vector<TestRun> runs;
};

std::vector<ChartCase> ChartCases() {
  return {
      {"one month", Months(1994, 3, 1, [](int) { return 4321; })},
      {"24 months", Months(2001, 5, 24, [](int i) { return 300 + (i * 733) % 3900; })},
      {"72 months", Months(1996, 1, 72, [](int i) { return 100 + (i * 611) % 4200; })},
      // A peak of 20 miles makes the grid every 5: 10 and 15 miles stand on grid lines.
      {"bars on grid lines", Months(2004, 11, 5,
                                    [](int i) {
                                      return std::vector{1000, 2000, 1500, 500, 1000}[i];
                                    })},
      // On the scale to 45 miles a pixel is 14.5 hundredths: 15 of them rise one pixel.
      {"a bar one pixel high", Months(2006, 2, 4,
                                      [](int i) {
                                        return std::vector{4400, 15, 2200, 30}[i];
                                      })},
      {"neighbouring equal months", Months(2008, 6, 9, [](int) { return 2500; })},
  };
}

TEST(ChartCellsTest, EveryBarShowsInItsColourFromItsBaseToATopOfItsHeight) {
  for (const ChartCase& c : ChartCases()) {
    SCOPED_TRACE(c.name);
    const ChartCells chart(c.runs);
    ASSERT_TRUE(chart.waiting);
    const Graphics& g = chart.session.Surface();
    ASSERT_TRUE(g.DrawnAsShapes());
    const std::vector<ChartBar> bars = BarsOf(g);
    ASSERT_EQ(bars.size(), c.runs.size());
    const std::vector<int> owners = ColumnOwners(bars);
    std::vector<int> columns_owned(bars.size(), 0);
    for (int column = 0; column < kColumns; ++column) {
      if (owners[column] < 0) continue;
      const SurfaceShape& bar = bars[static_cast<std::size_t>(owners[column])].shape;
      ++columns_owned[static_cast<std::size_t>(owners[column])];
      const auto colour = static_cast<std::uint8_t>(bar.colour);
      const int top_row = bar.y0 / kCellWidth;
      const int base_row = bar.y1 / kCellWidth;
      // The top: a lower block in the bar's colour of the pixels it covers in that cell.
      const int top_pixels = (top_row + 1) * kCellWidth - bar.y0;
      const SymbolCell& top = chart.At(top_row, column);
      if (top_pixels < kCellWidth) {
        EXPECT_EQ(top.foreground, colour) << column;
        EXPECT_LE(std::abs(LowerEighths(top) - top_pixels), 1) << column << " " << std::hex << int(top.code);
        EXPECT_NE(chart.At(top_row - 1, column).background, colour) << column;
      }
      // Below it, down to the base: the bar's colour, with a line over it where one crosses.
      for (int row = top_pixels < kCellWidth ? top_row + 1 : top_row; row <= base_row; ++row) {
        const SymbolCell& cell = chart.At(row, column);
        if (cell.character) {
          EXPECT_TRUE(IsLineCharacter(cell)) << row << "," << column;
          EXPECT_NE(cell.foreground, colour) << row << "," << column;
          EXPECT_EQ(cell.background, colour) << row << "," << column;
          // The month's sides are its edges, not lines: in the outline's colour only a grid
          // line crosses it.
          if (cell.foreground == bar.edge_colour) {
            EXPECT_NE(CharacterOf(cell), cp437::kVertical) << row << "," << column;
          }
        } else if (cell.code == U' ') {
          EXPECT_EQ(cell.background, colour) << row << "," << column;
        } else {
          // A side: a left block of this bar's colour and its neighbour's, in a column this
          // bar mostly covers.
          EXPECT_GE(cell.code, U'\u2589') << row << "," << column;
          EXPECT_LE(cell.code, U'\u258F') << row << "," << column;
          EXPECT_TRUE(cell.foreground == colour || cell.background == colour) << row << "," << column;
        }
      }
    }
    for (std::size_t b = 0; b < bars.size(); ++b) {
      const int width = bars[b].own_right - bars[b].shape.x0 + 1;
      if (width >= kCellWidth) {
        EXPECT_GT(columns_owned[b], 0) << "bar " << b;
      }
    }
  }
}

TEST(ChartCellsTest, TheGridTheFrameAndTheTicksAreBoxDrawingUnderTheBarsTops) {
  for (const ChartCase& c : ChartCases()) {
    SCOPED_TRACE(c.name);
    const ChartCells chart(c.runs);
    const Graphics& g = chart.session.Surface();
    const std::vector<ChartBar> bars = BarsOf(g);
    const std::vector<int> owners = ColumnOwners(bars);
    EXPECT_EQ(CharacterOf(chart.At(1, 3)), cp437::kTopLeft);
    EXPECT_EQ(CharacterOf(chart.At(1, 76)), cp437::kTopRight);
    EXPECT_EQ(chart.At(1, 3).foreground, 15);
    for (const SurfaceShape& line : g.Shapes()) {
      if (line.kind != SurfaceShape::Kind::kLine) continue;
      if (line.y0 == line.y1 && line.x0 == 30 && line.x1 == 610) {
        // A grid line across the plot: box drawing all the way, but where a bar's top wins,
        // as a lower block or, where it fills the cell, in the bar's colour.
        const int row = line.y0 / kCellWidth;
        for (int column = 4; column <= 75; ++column) {
          const SymbolCell& cell = chart.At(row, column);
          const int owner = owners[static_cast<std::size_t>(column)];
          const bool full_top = owner >= 0 && bars[static_cast<std::size_t>(owner)].shape.y0 == line.y0 &&
                                line.y0 % kCellWidth == 0 && cell.code == U' ' &&
                                cell.background == bars[static_cast<std::size_t>(owner)].shape.colour;
          EXPECT_TRUE(IsLineCharacter(cell) || LowerEighths(cell) > 0 || full_top) << row << "," << column;
        }
      } else if (line.x0 == line.x1 && line.y0 == 320) {
        // A tick under the plot, down through the year labels' row, where no label stands.
        const SymbolCell& cell = chart.At(line.y0 / kCellWidth, line.x0 / kCellWidth);
        EXPECT_TRUE(cell.code == static_cast<std::uint8_t>(cp437::kVertical) || std::isdigit(int(cell.code)))
            << line.x0;
        EXPECT_TRUE(cell.character);
        EXPECT_EQ(cell.foreground, 15);
      }
    }
  }
}

TEST(ChartCellsTest, EveryLabelIsTextInItsCellAndEveryMonthHasItsLetter) {
  for (const ChartCase& c : ChartCases()) {
    SCOPED_TRACE(c.name);
    const ChartCells chart(c.runs);
    const Graphics& g = chart.session.Surface();
    const std::vector<SurfaceText>& texts = g.Texts();
    auto cell_of = [](const SurfaceText& text) {
      const int row = std::min((text.y + (text.height - 1) / 2) / kCellWidth, kRows - 1);
      return row * kColumns + (text.x + (text.width - 1) / 2) / kCellWidth;
    };
    int month_letters = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int at = cell_of(texts[i]);
      // Yearly miles of short stretches may overlap: there the last drawn stands.
      const bool covered = std::any_of(texts.begin() + static_cast<long>(i) + 1, texts.end(),
                                       [&](const SurfaceText& later) { return cell_of(later) == at; });
      if (covered) continue;
      const SymbolCell& cell = chart.cells[static_cast<std::size_t>(at)];
      EXPECT_TRUE(cell.character) << at;
      EXPECT_EQ(cell.code, texts[i].code) << at;
      EXPECT_EQ(cell.foreground, ShownColour(g, PaletteColour{texts[i].colour}).Index()) << at;
      month_letters += at / kColumns == kMonthLetterRow && std::isalpha(texts[i].code);
    }
    const int months = static_cast<int>(c.runs.size());
    EXPECT_EQ(month_letters, months);
    // Each month's letter, in turn from the left, stands under its own bar.
    const std::vector<ChartBar> bars = BarsOf(g);
    std::vector<int> letter_columns;
    for (int column = 0; column < kColumns; ++column) {
      if (std::isalpha(static_cast<int>(chart.At(kMonthLetterRow, column).code)))
        letter_columns.push_back(column);
    }
    ASSERT_EQ(static_cast<int>(letter_columns.size()), months);
    for (int t = 0; t < months; ++t) {
      const SurfaceShape& bar = bars[static_cast<std::size_t>(t)].shape;
      const int column = letter_columns[static_cast<std::size_t>(t)];
      const auto letter = static_cast<char32_t>(MonthNames[static_cast<std::size_t>(c.runs[t].month)][0]);
      EXPECT_EQ(chart.At(kMonthLetterRow, column).code, letter) << "month " << t;
      EXPECT_GE(column, bar.x0 / kCellWidth) << "month " << t;
      EXPECT_LE(column, bar.x1 / kCellWidth) << "month " << t;
    }
  }
}

}  // namespace
}  // namespace pacery

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

constexpr int kZeroLine = 319;

// A surface of nothing but the bars and lines a case draws, as a chart leaves it.
struct Shapes {
  Shapes() { g.SetTextRows(kRows); }
  Shapes& Bar(int x0, int x1, int top, PaletteColour colour, int bottom = kZeroLine) {
    g.Bar(x0, bottom, x1, top, kMagenta, colour, true);
    return *this;
  }
  SymbolCell At(int row, int column) const {
    return SymbolCells(g, true)[static_cast<std::size_t>(row * kColumns + column)];
  }
  Graphics g;
};

constexpr SymbolCell Blank(PaletteColour colour) {
  return {U' ', static_cast<std::uint8_t>(colour.Index()), static_cast<std::uint8_t>(colour.Index()), false};
}
constexpr SymbolCell Block(char32_t code, PaletteColour foreground, PaletteColour background) {
  return {code, static_cast<std::uint8_t>(foreground.Index()), static_cast<std::uint8_t>(background.Index()),
          false};
}

// Where a shape starts to show in a cell, on each side of each edge: a top of one pixel row
// is an eighth, a cell it fills is the colour itself; in the last row of 14 pixels the
// eighths round to the nearest (2 rows are 1.1 eighths, 3 are 1.7); beside a bar's top its
// neighbour shows from half the cell's height; where a month narrower than a cell shares a
// column the tallest owns it, from 8 pixels of its own the one most of it shows.
TEST(ChartCellsTest, EachFractionOfACellWhereAShapeStartsToShow) {
  struct Case {
    const char* name;
    Shapes shapes;
    int row;
    int column;
    SymbolCell cell;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"one pixel row", Shapes().Bar(0, 39, 87, kYellow), 10, 2, Block(U'\u2581', kYellow, kBlack)});
  cases.push_back({"no pixel row", Shapes().Bar(0, 39, 88, kYellow), 10, 2, Blank(kBlack)});
  cases.push_back(
      {"seven pixel rows", Shapes().Bar(0, 39, 81, kYellow), 10, 2, Block(U'\u2587', kYellow, kBlack)});
  cases.push_back({"the whole cell", Shapes().Bar(0, 39, 80, kYellow), 10, 2, Blank(kYellow)});
  cases.push_back({"2 of 14 rows", Shapes().Bar(0, 39, 348, kLightCyan, 349), 42, 2,
                   Block(U'\u2581', kLightCyan, kBlack)});
  cases.push_back({"3 of 14 rows", Shapes().Bar(0, 39, 347, kLightCyan, 349), 42, 2,
                   Block(U'\u2582', kLightCyan, kBlack)});
  cases.push_back({"13 of 14 rows", Shapes().Bar(0, 39, 337, kLightCyan, 349), 42, 2,
                   Block(U'\u2587', kLightCyan, kBlack)});
  cases.push_back({"14 of 14 rows", Shapes().Bar(0, 39, 336, kLightCyan, 349), 42, 2, Blank(kLightCyan)});
  // Column 1 is five pixels of the tall bar and three of its neighbour, whose top is in row 20.
  cases.push_back({"half the height beside", Shapes().Bar(0, 13, 40, kYellow).Bar(13, 40, 164, kLightGreen),
                   20, 1, Block(U'\u258B', kYellow, kLightGreen)});
  cases.push_back({"under half beside", Shapes().Bar(0, 13, 40, kYellow).Bar(13, 40, 165, kLightGreen), 20, 1,
                   Block(U'\u258B', kYellow, kBlack)});
  // Where any month is narrower than a cell, each column shows the tallest month it covers:
  // the top of a month of 7 pixels of its own shows in column 2, where its shorter
  // neighbour has 5; with 8 of its own (and every month as wide) the one most of the column
  // shows owns it, of two as many the later drawn.
  cases.push_back({"a month narrower than a cell",
                   Shapes().Bar(0, 12, 100, kLightRed).Bar(12, 19, 150, kYellow).Bar(19, 40, 200, kLightCyan),
                   18, 2, Block(U'\u2582', kYellow, kBlack)});
  cases.push_back({"every month a cell or more",
                   Shapes().Bar(0, 12, 100, kLightRed).Bar(12, 20, 150, kYellow).Bar(20, 40, 200, kLightCyan),
                   18, 2, Blank(kBlack)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SymbolCell cell = c.shapes.At(c.row, c.column);
    EXPECT_EQ(cell.code, c.cell.code) << std::hex << static_cast<int>(cell.code);
    EXPECT_EQ(cell.foreground, c.cell.foreground);
    EXPECT_EQ(cell.background, c.cell.background);
    EXPECT_EQ(cell.character, c.cell.character);
  }
}

// A line down the side of a month narrower than a cell, in its outline's colour, would
// stand in nearly every column: it is left out. At a month of a cell or more it stays.
TEST(ChartCellsTest, MonthLinesAreLeftOutWhereMonthsAreNarrowerThanACell) {
  for (const int right : {7, 8}) {
    SCOPED_TRACE(right);
    Shapes shapes;
    shapes.Bar(0, right, 200, kYellow).Bar(right, 40, 200, kLightCyan);
    shapes.g.Line(right, 9, right, kZeroLine, kMagenta);
    const SymbolCell cell = shapes.At(5, right / kCellWidth);
    if (right == 7) {
      EXPECT_EQ(cell, Blank(kBlack));
    } else {
      EXPECT_TRUE(IsLineCharacter(cell));
      EXPECT_EQ(CharacterOf(cell), cp437::kVertical);
    }
  }
}

// A picture of 8 x 1 lit pixels standing for a character, as the chart's glyphs do.
std::string LitGlyph() { return std::string{8, 0, 1, 0, '\xFF', 0, 0, 0}; }

// Figures in a row of cells never touch: from the left, one that would stand next to the
// one kept before it is left out; letters may stand together.
TEST(ChartCellsTest, FiguresThatWouldTouchInCellsLeaveOutEverySecondFromTheLeft) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, char>> glyphs;  // x and character, drawn in this order
    const char* row;                           // columns 12 to 19
  } cases[] = {
      {"a blank cell between", {{94, '1'}, {102, '2'}, {119, '3'}, {127, '4'}}, "12 34   "},
      // A pixel apart, in neighbouring cells.
      {"neighbouring cells", {{94, '1'}, {102, '2'}, {111, '3'}, {119, '4'}}, "12      "},
      {"every second", {{94, '1'}, {102, '2'}, {111, '3'}, {119, '4'}, {128, '5'}, {136, '6'}}, "12  56  "},
      {"over the one before", {{100, '1'}, {108, '2'}, {104, '9'}}, "12      "},
      {"letters", {{100, 'J'}, {108, 'F'}, {116, 'M'}}, "JFM     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shapes shapes;
    for (const auto& [x, code] : c.glyphs)
      shapes.g.DrawImage(x, 341, LitGlyph(), static_cast<std::uint8_t>(code));
    const std::vector<SymbolCell> cells = SymbolCells(shapes.g, true);
    std::string row;
    for (int column = 12; column < 20; ++column) {
      const SymbolCell& cell = cells[static_cast<std::size_t>(kMonthLetterRow + 1) * kColumns + column];
      row += cell.character ? static_cast<char>(cell.code) : ' ';
    }
    EXPECT_EQ(row, c.row);
  }
}

// 17 years of a run or two a month, a few tall months among them: in every window of the
// chart each cell column shows the tallest month it covers, at its height.
TEST(ChartCellsTest, EveryColumnShowsTheTallestMonthItCoversOnASparseLongLog) {
  std::vector<TestRun> runs;
  for (int k = 0; k < 205; ++k) {
    const int year = 2009 + k / 12;
    const int month = k % 12 + 1;
    if (k % 7 == 3) continue;  // a month without a run
    runs.push_back({year, month, 2, 150 + (k * 37) % 300, 3600, ""});
    if (k % 5 == 0) runs.push_back({year, month, 20, 200, 3600, ""});
    if (k == 30 || k == 117 || k == 204) runs.push_back({year, month, 25, k == 117 ? 3871 : 3206, 30000, ""});
  }
  for (const char* keys : {"M", "M{PgUp}{PgUp}{PgUp}", "M{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}"}) {
    SCOPED_TRACE(keys);
    Session session;
    EXPECT_FALSE(session.Start(runs, keys));
    const Graphics& g = session.Surface();
    const std::vector<SymbolCell> cells = SymbolCells(g, true);
    // The bars with something in them, each to its right edge or to where the next such
    // begins, drawn over the shared edge; a month without a run has no pixels of its own.
    std::vector<ChartBar> bars;
    for (const ChartBar& bar : BarsOf(g)) {
      if (bar.shape.y0 == bar.shape.y1) continue;
      if (!bars.empty()) bars.back().own_right = std::min(bars.back().shape.x1, bar.shape.x0 - 1);
      bars.push_back({bar.shape, bar.shape.x1});
    }
    int tall_months = 0;
    for (int column = 4; column <= 75; ++column) {
      const ChartBar* tallest = nullptr;
      for (const ChartBar& bar : bars) {
        if (OwnPixelsIn(bar, column) == 0) continue;
        if (tallest == nullptr || bar.shape.y0 < tallest->shape.y0) tallest = &bar;
      }
      if (tallest == nullptr) continue;
      const int top_row = tallest->shape.y0 / kCellWidth;
      const int top_pixels = (top_row + 1) * kCellWidth - tallest->shape.y0;
      const SymbolCell& top = cells[static_cast<std::size_t>(top_row * kColumns + column)];
      const auto colour = static_cast<std::uint8_t>(tallest->shape.colour);
      if (top_pixels < kCellWidth) {
        EXPECT_EQ(LowerEighths(top), top_pixels) << column;
        EXPECT_EQ(top.foreground, colour) << column;
      } else {
        // A whole cell: the month's colour there (beside another's where it ends in the
        // column), and none of it above.
        EXPECT_TRUE(top.background == colour || top.foreground == colour) << column;
        const SymbolCell& above = cells[static_cast<std::size_t>((top_row - 1) * kColumns + column)];
        EXPECT_NE(above.background, colour) << column;
      }
      tall_months += tallest->shape.y1 - tallest->shape.y0 > 200;
    }
    EXPECT_GT(tall_months, 0);
  }
}

// Year labels and yearly totals of a whole log of 200 months stand a pixel or three apart:
// in cells no two run together, and at least every second one is there.
TEST(ChartCellsTest, YearLabelsAndTotalsNeverTouchInCells) {
  std::vector<TestRun> runs;
  for (int k = 0; k < 200; ++k) runs.push_back({2001 + k / 12, k % 12 + 1, 1, 9000 + 7 * k, 30000, ""});
  std::vector<std::string> years;
  std::vector<std::string> totals;
  for (int year = 2001; year <= 2017; ++year) {
    years.push_back(std::to_string(year));
    years.push_back(std::to_string(year % 100));
    int hundredths = 0;
    for (int k = (year - 2001) * 12; k < std::min(200, (year - 2000) * 12); ++k) hundredths += 9000 + 7 * k;
    totals.push_back(std::to_string((hundredths + 50) / 100));
  }
  const ChartCells chart(runs);
  for (const auto& [row, labels] :
       {std::pair{kMonthLetterRow - 1, years}, std::pair{kMonthLetterRow + 1, totals}}) {
    SCOPED_TRACE(row);
    std::vector<std::string> figures;
    std::string figure;
    for (int column = 0; column <= kColumns; ++column) {
      const char c = column < kColumns ? CharacterOf(chart.At(row, column)) : ' ';
      if (c >= '0' && c <= '9') {
        figure += c;
      } else if (!figure.empty()) {
        figures.push_back(figure);
        figure.clear();
      }
    }
    ASSERT_GE(figures.size(), 17u / 2);
    // Each is one label whole ("2014", never "20142015"), in the order of the years.
    auto next = labels.begin();
    for (const std::string& f : figures) {
      next = std::find(next, labels.end(), f);
      ASSERT_NE(next, labels.end()) << f;
    }
  }
}

// The year chart in cells: this year's bar with the rest of the year standing on it shows,
// where they meet, this year's top on the shade of what is still ahead.
TEST(ChartCellsTest, TheRestOfTheYearStandsOnThisYearsBar) {
  Session session;
  // The headless today is 20 December 2026; half the year ahead is not.
  EXPECT_FALSE(session.Start({{2025, 3, 1, 9000, 36000, ""}, {2026, 1, 3, 3000, 36000, ""}}, "Y"));
  const Graphics& g = session.Surface();
  const std::vector<SymbolCell> cells = SymbolCells(g, true);
  const std::vector<ChartBar> bars = BarsOf(g);
  ASSERT_EQ(bars.size(), 3u);
  const SurfaceShape& this_year = bars[1].shape;
  const SurfaceShape& ahead = bars[2].shape;
  const int column = (this_year.x0 + this_year.x1) / 2 / kCellWidth;
  const int meet_row = this_year.y0 / kCellWidth;
  const SymbolCell& meet = cells[static_cast<std::size_t>(meet_row * kColumns + column)];
  if (this_year.y0 % kCellWidth != 0) {
    EXPECT_EQ(LowerEighths(meet), (meet_row + 1) * kCellWidth - this_year.y0);
    EXPECT_EQ(meet.foreground, kYellow.Index());
    EXPECT_EQ(meet.background, kBrown.Index());
  }
  EXPECT_EQ(cells[static_cast<std::size_t>((meet_row + 1) * kColumns + column)].background, kYellow.Index());
  const int ahead_row = ahead.y0 / kCellWidth;
  const SymbolCell& ahead_top = cells[static_cast<std::size_t>(ahead_row * kColumns + column)];
  EXPECT_TRUE(ahead_top.foreground == kBrown.Index() || ahead_top.background == kBrown.Index());
  // Last year's bar in its colour under its total, which stands as text above it.
  const SurfaceShape& last_year = bars[0].shape;
  const int last_column = (last_year.x0 + last_year.x1) / 2 / kCellWidth;
  EXPECT_EQ(
      cells[static_cast<std::size_t>((last_year.y0 / kCellWidth + 1) * kColumns + last_column)].background,
      kLightGreen.Index());
  std::string total;
  for (int c = last_column - 2; c <= last_column + 2; ++c) {
    const SymbolCell& cell = cells[static_cast<std::size_t>((last_year.y0 / kCellWidth - 1) * kColumns + c)];
    if (cell.character) total += static_cast<char>(cell.code);
  }
  EXPECT_EQ(total, "90");
}

}  // namespace
}  // namespace pacery
