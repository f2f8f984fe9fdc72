// The graphics surface on a text terminal, one cell for each cell of its text mode (8 x 8
// pixels on 43 rows, the last row taking the six below; 8 x 14 on 25). Text drawn on the
// surface shows as its characters in its colour; cells of nothing but one-pixel lines as
// box-drawing characters; every other cell as one block element (half blocks and
// quadrants, U+2580..U+259F) in one foreground and one background colour, picked by chafa
// from the 16 colours. A surface drawn as nothing but shapes and text (a chart) is drawn
// from its shapes instead (shape_cells.h). Colours are DOS numbers 0..15, as the palette
// shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "display/graphics.h"

namespace pacery {

struct SymbolCell {
  char32_t code = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  // The code is a code page 437 character (text, or a line) rather than a block element.
  bool character = false;
  bool operator==(const SymbolCell&) const = default;
};

// The block elements the character forms are drawn with.
inline constexpr char32_t kLowerBlocks = U'\u2580';  // plus n: the lower n eighths of a cell
inline constexpr char32_t kLeftBlocks = U'\u2590';   // less n: the left n eighths of a cell
inline constexpr char32_t kFullBlock = U'\u2588';

// The colour a cell can show behind its symbol: without bright backgrounds (terminals of 8
// colours) a bright colour stands behind as its dark half.
inline std::uint8_t BehindColour(int colour, bool bright_backgrounds) {
  return static_cast<std::uint8_t>(bright_backgrounds ? colour : colour & 7);
}

// The surface as its mode's text rows of 80 cells, row by row. Without bright backgrounds
// (terminals of 8 colours) only the dark eight stand behind a symbol or a character.
std::vector<SymbolCell> SymbolCells(const Graphics& graphics, bool bright_backgrounds);

// Text over all, these of the surface's texts: each character in the cell that holds the
// middle of where it was drawn, on the colour the cell has without it.
void PlaceTexts(const Graphics& graphics, const std::vector<SurfaceText>& texts, bool bright_backgrounds,
                std::vector<SymbolCell>& cells);
// The same with the surface as it is without its text already at hand, for these of its texts.
void PlaceTexts(const Graphics& graphics, const std::vector<SurfaceText>& texts, const Graphics& without_text,
                bool bright_backgrounds, std::vector<SymbolCell>& cells);
// The row of cells that shows a text drawn at pixel row y.
int TextRowAt(int y, int rows);

// A block element as a blank in the colour that covers most of it, for terminals without
// Unicode.
SymbolCell AsBlank(const SymbolCell& cell);

}  // namespace pacery
