// What the terminal is to show, cell by cell: 80 columns by up to 43 rows of the virtual
// screen, each a character, its DOS foreground and background and whether it blinks. Rows
// below a 25-row screen are blank. Building these cells needs no terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/terminal/symbol_cells.h"

namespace pacery {

struct ScreenCell {
  char32_t code = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  bool blink = false;
  bool operator==(const ScreenCell&) const = default;
};

inline constexpr int kScreenCells = kScreenColumns * kMaxScreenRows;
using ScreenCells = std::array<ScreenCell, kScreenCells>;

// The text console, through code page 437 (Unicode, or ASCII stand-ins), on black.
void TextCells(const Console& console, bool unicode, ScreenCells& cells);
// A picture of symbol cells, 80 a row.
void PictureCells(const std::vector<SymbolCell>& symbols, bool unicode, ScreenCells& cells);
// Every cell blank.
void BlankCells(ScreenCells& cells);

// The lines of the notice shown while the terminal is smaller than the screen it must hold,
// as many and as long as fit in it: the size needed and the size there is, and how to go
// on, in fewer words as the terminal shrinks, down to the size needed alone.
std::vector<std::string> SizeNotice(int columns_needed, int rows_needed, int columns, int rows);

}  // namespace pacery
