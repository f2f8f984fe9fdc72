/*
 * Fills the fixed array of terminal cells from either the text console or a picture of symbols,
 * and words the notice for a terminal that is too small. Both fillers blank the whole array first,
 * so cells their source does not reach hold nothing from an earlier screen. SizeNotice is
 * independent of the cells.
 */
#include "display/terminal/screen_cells.h"

#include "display/pc_colours.h"
#include "display/terminal/cp437_unicode.h"

namespace pacery {

void TextCells(const Console& console, bool unicode, ScreenCells& cells) {
  BlankCells(cells);
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = console.At(row, column);
      // Console positions count from 1 and cells from 0: row 2, column 5 is cell 84. The
      // background is fixed at 0, whatever the console cell's colour.
      cells[(row - 1) * kScreenColumns + column - 1] = {
          unicode ? Cp437ToUnicode(cell.code) : static_cast<char32_t>(Cp437ToAscii(cell.code)),
          static_cast<std::uint8_t>(ForegroundOf(cell.colour).Index()), 0, Blinks(cell.colour)};
    }
  }
}

void PictureCells(const std::vector<SymbolCell>& symbols, bool unicode, ScreenCells& cells) {
  BlankCells(cells);
  for (std::size_t i = 0; i < symbols.size() && i < cells.size(); ++i) {
    const SymbolCell& symbol = symbols[i];
    if (symbol.character) {
      // A character's code is a code page 437 byte and needs translating; other symbols already
      // carry the code point to show.
      const auto code = static_cast<std::uint8_t>(symbol.code);
      cells[i] = {unicode ? Cp437ToUnicode(code) : static_cast<char32_t>(Cp437ToAscii(code)),
                  symbol.foreground, symbol.background, false};
      continue;
    }
    const SymbolCell shown = unicode ? symbol : AsBlank(symbol);
    cells[i] = {shown.code, shown.foreground, shown.background, false};
  }
}

void BlankCells(ScreenCells& cells) { cells.fill(ScreenCell{}); }

namespace {

// Compares bytes with columns, which holds as long as the notices are plain ASCII.
bool Fits(const std::vector<std::string>& lines, int columns, int rows) {
  if (static_cast<int>(lines.size()) > rows) return false;
  for (const std::string& line : lines) {
    if (static_cast<int>(line.size()) > columns) return false;
  }
  return true;
}

}  // namespace

// Takes the first form that fits: for 80 x 25 needed on 40 x 2, the opening line of 46 characters
// is too wide, the third form has three lines, and the fourth fits.
std::vector<std::string> SizeNotice(int columns_needed, int rows_needed, int columns, int rows) {
  const std::string needed = std::to_string(columns_needed) + " x " + std::to_string(rows_needed);
  const std::string there = std::to_string(columns) + " x " + std::to_string(rows);
  const std::string needed_short = std::to_string(columns_needed) + "x" + std::to_string(rows_needed);
  const std::string there_short = std::to_string(columns) + "x" + std::to_string(rows);
  // From the fullest to the shortest: the way out goes first, then the words, and the size
  // needed is given up last.
  const std::vector<std::vector<std::string>> forms = {
      {"Pacery needs a terminal of " + needed + " characters.", "This one is " + there + ".",
       "Please make it larger, or press Esc to quit."},
      {"Pacery needs a terminal of " + needed + " characters.", "This one is " + there + "."},
      {"Pacery needs " + needed + ".", "This one is " + there + ".", "Make it larger or press Esc."},
      {"Pacery needs " + needed + ".", "This one is " + there + "."},
      {"Pacery needs " + needed + "; this one is " + there + "."},
      {"Need " + needed_short, "Now " + there_short, "Esc quits"},
      {"Need " + needed_short, "Now " + there_short},
      {"Need " + needed_short + ", now " + there_short},
      {needed_short, "now", there_short},
      {"Need " + needed_short},
      {needed_short},
  };
  for (const std::vector<std::string>& form : forms) {
    if (Fits(form, columns, rows)) return form;
  }
  // Reached when not even the bare size fits, so the result is never empty but may be wider than
  // the terminal.
  return forms.back();
}

}  // namespace pacery
