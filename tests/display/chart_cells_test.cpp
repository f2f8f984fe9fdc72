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
#include "mainscreen/colours.h"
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
      EXPECT_EQ(cell.foreground, ShownColour(g, texts[i].colour)) << at;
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
