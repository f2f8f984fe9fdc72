/*
 * Fills the terminal's cell grid from either the text console or a picture's symbols, blanking it
 * first so that cells without a source keep nothing from the last screen. Without Unicode,
 * characters fall back to ASCII and picture blocks to coloured spaces.
 */
#include "platform/terminal/screen_cells.h"

#include "platform/terminal/cp437_unicode.h"

namespace pacery {

namespace {
constexpr int kBlinkBit = 16;
}  // namespace

void TextCells(const Console& console, bool unicode, ScreenCells& cells) {
  BlankCells(cells);
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = console.At(row, column);
      // Rows and columns count from 1, cells from 0, row by row. A colour of 30 is 16 + 14:
      // foreground 14, blinking.
      cells[(row - 1) * kScreenColumns + column - 1] = {
          unicode ? Cp437ToUnicode(cell.code) : static_cast<char32_t>(Cp437ToAscii(cell.code)),
          static_cast<std::uint8_t>(cell.colour & 15), 0, (cell.colour & kBlinkBit) != 0};
    }
  }
}

void PictureCells(const std::vector<SymbolCell>& symbols, bool unicode, ScreenCells& cells) {
  BlankCells(cells);
  for (std::size_t i = 0; i < symbols.size() && i < cells.size(); ++i) {
    const SymbolCell& symbol = symbols[i];
    if (symbol.character) {
      const auto code = static_cast<std::uint8_t>(symbol.code);
      cells[i] = {unicode ? Cp437ToUnicode(code) : static_cast<char32_t>(Cp437ToAscii(code)), symbol.foreground,
                  symbol.background, false};
      continue;
    }
    // AsBlank keeps the colour covering more of the cell: a full block becomes a space on its
    // foreground, a half block one on its background.
    const SymbolCell shown = unicode ? symbol : AsBlank(symbol);
    cells[i] = {shown.code, shown.foreground, shown.background, false};
  }
}

void BlankCells(ScreenCells& cells) { cells.fill(ScreenCell{}); }

std::vector<std::string> SizeNotice(int columns_needed, int rows_needed, int columns, int rows) {
  return {
      "Pacery needs a terminal of " + std::to_string(columns_needed) + " x " + std::to_string(rows_needed) +
          " characters.",
      "This one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
      "Please make it larger, or press Esc to quit.",
  };
}

}  // namespace pacery
