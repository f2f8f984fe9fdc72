// Cells of the graphics surface that hold nothing but one-pixel lines on one background (a
// chart's frame, grid, ticks and bar outlines): each is read as the box-drawing character
// whose arms reach the same edges, so a line stays a line in a terminal cell instead of
// becoming a stripe of half blocks. Colours are what the palette shows (ShownColour).
#pragma once

#include <optional>

#include "display/graphics.h"

namespace pacery {

// A rectangle of surface pixels, both edges included.
struct CellPixels {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The pixels a cell of a text mode of `rows` rows covers (from 0); the last row of 43 takes
// the six pixel rows below it.
CellPixels CellOf(int row, int column, int rows);

struct LineCell {
  std::uint8_t code = 0;  // a code page 437 single-line box-drawing character
  int foreground = 0;     // the colour of most of the lines
  int background = 0;     // the colour of most of the cell
};

// None when the cell holds anything but lines: an area, a single dot, or nothing at all.
std::optional<LineCell> ReadLineCell(const Graphics& graphics, const CellPixels& cell);

}  // namespace pacery
