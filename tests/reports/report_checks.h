// Checks the report tests share beyond the readable rows of the screen check: the one colour
// a stretch of cells shares, the main screen standing again after a report, and the bars and
// text rows of a chart on the graphics surface.
#pragma once

#include <string>
#include <vector>

#include "display/graphics.h"
#include "support/session.h"

namespace pacery::testing {

// The colour of `length` cells from a position when they all share one, else -1.
inline int SpanColour(const Session& s, int row, int column, int length) {
  const int colour = s.ColourAt(row, column);
  for (int c = column + 1; c < column + length; ++c) {
    if (s.ColourAt(row, c) != colour) return -1;
  }
  return colour;
}

// The main screen is back: its hot-key box and status box title stand where they belong.
inline bool ShowsMainScreen(const Session& s) {
  return s.Text(20, 59, 8) == "HOT KEYS" && s.Text(34, 52, 27) == "      STATUS/INFO BOX      " &&
         s.Text(2, 4, 4) == "DATE";
}

// The bars of a chart, in the order they were drawn.
inline std::vector<SurfaceShape> ChartBars(const Graphics& g) {
  std::vector<SurfaceShape> bars;
  for (const SurfaceShape& shape : g.Shapes()) {
    if (shape.kind == SurfaceShape::Kind::kArea) bars.push_back(shape);
  }
  return bars;
}

// The characters written in one text row (from 1) of the 43-row graphics mode, blanks where
// none is.
inline std::string TextLine(const Graphics& g, int row) {
  std::string line(80, ' ');
  for (const SurfaceText& t : g.Texts()) {
    if (t.y == 8 * (row - 1) && t.x % 8 == 0)
      line[static_cast<std::size_t>(t.x / 8)] = static_cast<char>(t.code);
  }
  return line;
}

}  // namespace pacery::testing
