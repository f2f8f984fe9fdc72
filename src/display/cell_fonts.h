// The character cells of the graphics screens: 256 code page 437 characters, 8 pixels wide,
// one byte per pixel row (top row first, leftmost pixel in bit 7). The tables are made at
// build time from the IBM PC fonts of the fonts-pc package.
#pragma once

#include <cstdint>

namespace pacery {

inline constexpr int kCellWidth = 8;

struct CellFont {
  int height = 0;
  const std::uint8_t* rows = nullptr;  // 256 x height bytes

  std::uint8_t Row(unsigned char code, int row) const { return rows[code * height + row]; }
  bool Lit(unsigned char code, int x, int y) const { return (Row(code, y) >> (7 - x)) & 1; }
};

// Px_IBM_EGA8: the 8 x 14 cells of the 25-row graphics screen.
CellFont Font8x14();
// Px_IBM_CGA: the 8 x 8 cells of the 43-row graphics screen.
CellFont Font8x8();

}  // namespace pacery
