// The virtual text screen: 80 columns by 25 or 43 rows of cells, each a code page 437
// code (0..255) and a colour 0..31 (16 and up blinks). Rows and columns count from 1,
// top left. Every screen draws here; only a frontend turns cells into terminal output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/pc_colours.h"

namespace pacery {

inline constexpr int kScreenColumns = 80;
inline constexpr int kMaxScreenRows = 43;
// The colour a cell is written in: a PC colour (0..15), plus kBlinking to blink. It is a type
// of its own so that a call cannot take a row or a column for the colour, nor the other way.
class TextColour {
 public:
  // A cell's colour as it is stored, 0..31.
  constexpr explicit TextColour(int value) : value_(value) {}
  // A palette colour on black, steady.
  constexpr explicit TextColour(PaletteColour foreground) : value_(foreground.Index()) {}
  static constexpr TextColour Blinking(PaletteColour foreground) {
    return TextColour{kBlinking + foreground.Index()};
  }
  constexpr int Value() const { return value_; }
  bool operator==(const TextColour&) const = default;

 private:
  int value_;
};

inline constexpr TextColour kNormalColour{kLightGrey};
inline constexpr TextColour kBrightColour{kWhite};
inline constexpr TextColour kBlinkingTitleColour = TextColour::Blinking(kWhite);

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t colour = kNormalColour.Value();
  bool operator==(const Cell&) const = default;
};

// The cursor the runner sees: shown only while a field or prompt waits for typing, at the
// cell where the next character goes. It is not the place where the program writes.
struct TypingCursor {
  bool shown = false;
  int row = 1;
  int column = 1;
  bool operator==(const TypingCursor&) const = default;
};

class Console {
 public:
  Console();

  // Switches to an 80-column screen of 25 or 43 rows (any other count is taken as 25) and clears it.
  void SetTextMode(int rows);
  // Blanks every cell and puts the cursor at row 1, column 1.
  void ClearScreen();
  // Colour of what is written next: 0..15, plus 16 to blink.
  void SetColour(TextColour colour);
  void MoveCursor(int row, int column);
  // Moves along the current row only.
  void MoveCursor(int column);
  // Writes code page 437 text from the cursor and leaves the cursor behind it. Characters
  // beyond column 80 or below the last row are dropped, never written elsewhere.
  void WriteText(std::string_view text);
  // Column 1 of the next row; on the last row the screen scrolls up by one row.
  void EndLine();

  // The usual pair of calls: position, colour and text in one.
  void WriteAt(int row, int column, TextColour colour, std::string_view text);
  // The cursor the runner sees, at a cell of the screen, or none.
  void ShowTypingCursor(int row, int column);
  void HideTypingCursor();
  TypingCursor Cursor() const { return cursor_; }

  // Text in a field of exactly `width` cells: a longer text (an overflow marked by its "%")
  // is cut at the field's edge so it never breaks the frame beside it, and a shorter one is
  // filled with blanks so it leaves no trace of a longer one written there before.
  void WriteField(int row, int column, TextColour colour, std::string_view text, int width);

  int Rows() const { return rows_; }
  TextColour Colour() const { return TextColour{colour_}; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // The cell at a 1-based position; outside the screen, a blank cell.
  Cell At(int row, int column) const;
  // Puts one cell back as it was, leaving the cursor and the colour where they are.
  void Put(int row, int column, Cell cell);
  // The codes of `length` cells from a position, as text (for tests and checks).
  std::string TextAt(int row, int column, int length) const;
  // Bumped by every change, so a frontend can tell whether anything needs drawing.
  std::uint64_t Version() const { return version_; }

 private:
  std::array<std::array<Cell, kScreenColumns>, kMaxScreenRows> cells_{};
  int rows_ = 25;
  int colour_ = kNormalColour.Value();
  int row_ = 1;
  int column_ = 1;
  TypingCursor cursor_{};
  std::uint64_t version_ = 0;
};

}  // namespace pacery
