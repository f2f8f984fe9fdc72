/*
 * Keeps the text screen as a grid of cells and writes into it at a cursor that may stand outside
 * the grid. Writing and reading cells share one 1-based bounds check against the rows in use. The
 * write cursor is separate from the typing cursor a frontend shows. Changes to cells or to the
 * typing cursor raise version_, while moving the write cursor or choosing a colour does not.
 */
#include "display/console.h"

#include <algorithm>

namespace pacery {

Console::Console() { ClearScreen(); }

void Console::SetTextMode(int rows) {
  rows_ = rows == kMaxScreenRows ? kMaxScreenRows : 25;
  cursor_ = TypingCursor{};
  ClearScreen();
}

void Console::ClearScreen() {
  for (auto& line : cells_) line.fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Console::SetColour(TextColour colour) { colour_ = colour.Value() & 31; }

void Console::MoveCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Console::MoveCursor(int column) { column_ = column; }

void Console::WriteText(std::string_view text) {
  for (char c : text) {
    // The test is made per character, so text begun at column -1 shows from its third character
    // on; column_ counts the dropped ones too.
    if (row_ >= 1 && row_ <= rows_ && column_ >= 1 && column_ <= kScreenColumns) {
      cells_[row_ - 1][column_ - 1] = Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(colour_)};
    }
    ++column_;
  }
  ++version_;
}

void Console::EndLine() {
  column_ = 1;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // The last row is blanked after the copy, or its text would be lost before it moved up.
  std::copy(cells_.begin() + 1, cells_.begin() + rows_, cells_.begin());
  cells_[rows_ - 1].fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
  row_ = rows_;
  ++version_;
}

void Console::WriteAt(int row, int column, TextColour colour, std::string_view text) {
  SetColour(colour);
  MoveCursor(row, column);
  WriteText(text);
}

void Console::WriteField(int row, int column, TextColour colour, std::string_view text, int width) {
  std::string field(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  field.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  WriteAt(row, column, colour, field);
}

void Console::ShowTypingCursor(int row, int column) {
  const TypingCursor cursor{true, std::clamp(row, 1, rows_), std::clamp(column, 1, kScreenColumns)};
  // Asking again for the same cell leaves version_ alone, so repeated calls give a frontend
  // nothing to redraw.
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ++version_;
}

void Console::HideTypingCursor() {
  if (!cursor_.shown) return;
  cursor_.shown = false;
  ++version_;
}

Cell Console::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > kScreenColumns) return Cell{};
  return cells_[row - 1][column - 1];
}

void Console::Put(int row, int column, Cell cell) {
  if (row < 1 || row > rows_ || column < 1 || column > kScreenColumns) return;
  cells_[row - 1][column - 1] = cell;
  ++version_;
}

std::string Console::TextAt(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(row, column + i).code);
  return text;
}

}  // namespace pacery
