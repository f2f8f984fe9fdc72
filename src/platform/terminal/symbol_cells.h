// The graphics surface on a text terminal: each cell of 8 x 8 surface pixels becomes one
// block element (half blocks and quadrants, U+2580..U+259F) in one foreground and one
// background colour, picked by chafa from the 16 colours. Colours are DOS numbers 0..15.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace pacery {

struct SymbolCell {
  char32_t code = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  bool operator==(const SymbolCell&) const = default;
};

// The surface, through its palette, as `rows` rows of `columns` cells, row by row. Without
// bright backgrounds (terminals of 8 colours) only the dark eight stand behind a symbol.
std::vector<SymbolCell> SymbolCells(const Graphics& graphics, int columns, int rows, bool bright_backgrounds);

// A cell as a blank in the colour that covers most of it, for terminals without Unicode.
SymbolCell AsBlank(const SymbolCell& cell);

}  // namespace pacery
