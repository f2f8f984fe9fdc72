// A small model of an xterm-like terminal for the frontend's tests: it reads the bytes the
// frontend wrote and keeps the grid of cells a real terminal would then show, each with its
// character, colours (terminal numbers, -1 for the terminal's own default) and attributes.
// It knows what ncurses sends for the xterm, screen and vt100 types; anything else is kept
// in `unknown` so a test can tell.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pacery::testing {

// The default values describe an empty cell and also the pen after a reset, so changing one
// changes both.
struct EmulatedCell {
  char32_t code = U' ';
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// Bytes go through a small state machine: plain bytes are printed at the cursor with the current
// pen, and escape sequences are collected and then move the cursor, change the pen or edit the
// cells. A test feeds bytes and then reads the grid.
class TerminalEmulator {
 public:
  // Both sizes must be at least 1, since cursor positions are clamped between 0 and the size minus
  // 1.
  TerminalEmulator(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

  // The state lasts between calls, so a sequence or a UTF-8 character may be split over two of
  // them.
  void Feed(std::string_view bytes) {
    for (char byte : bytes) FeedByte(static_cast<unsigned char>(byte));
  }

  // Cells lie row after row and the position is not checked, so a column past the end reads the
  // next row's cells.
  const EmulatedCell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  // The characters of a row from a column, as UTF-32.
  std::u32string Text(int row, int column, int length) const {
    std::u32string text;
    for (int i = 0; i < length; ++i) text += At(row, column + i).code;
    return text;
  }
  std::u32string Row(int row) const { return Text(row, 0, columns_); }
  int Rows() const { return rows_; }
  bool InAlternateScreen() const { return alternate_; }
  // The flags of kitty's keyboard protocol on top of the stack of the main or the alternate
  // screen, each screen keeping its own stack as kitty does; 0 for an empty stack.
  int KittyKeyFlags(bool alternate) const {
    const std::vector<int>& stack = kitty_flags_[alternate ? 1 : 0];
    return stack.empty() ? 0 : stack.back();
  }
  bool CursorVisible() const { return cursor_visible_; }
  // Where the cursor stands, from 0.
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // Images sent (sixel or kitty strings), whole.
  const std::vector<std::string>& Images() const { return images_; }
  // Sequences the model does not know.
  const std::vector<std::string>& Unknown() const { return unknown_; }

 private:
  // Each state says what the next byte means: kCharset takes the one byte that names a character
  // set, and kStringEscape is an escape inside a string that may be its end.
  enum class State { kGround, kEscape, kCsi, kCharset, kString, kStringEscape };

  void FeedByte(unsigned char byte) {
    switch (state_) {
      case State::kGround:
        Ground(byte);
        return;
      case State::kEscape:
        Escape(byte);
        return;
      case State::kCsi:
        sequence_ += static_cast<char>(byte);
        // Parameters and their separators lie below 0x40, so the first byte from 0x40 to 0x7E ends
        // the sequence. It is already in sequence_, where Csi() reads it as the last character.
        if (byte >= 0x40 && byte <= 0x7E) {
          Csi();
          state_ = State::kGround;
        }
        return;
      case State::kCharset:
        state_ = State::kGround;
        return;
      case State::kString:
        if (byte == 0x1B) {
          state_ = State::kStringEscape;
        } else {
          sequence_ += static_cast<char>(byte);
        }
        return;
      case State::kStringEscape:
        if (byte == '\\') {
          images_.push_back(sequence_);
          state_ = State::kGround;
        } else {
          // The escape did not end the string, so it was part of the data and both bytes go back
          // in.
          sequence_ += '\x1b';
          sequence_ += static_cast<char>(byte);
          state_ = State::kString;
        }
        return;
    }
  }

  void Ground(unsigned char byte) {
    if (utf8_left_ > 0) {
      // Each continuation byte adds six bits. E2 94 80 gives 2, then 0x94, then 0x2500, and is
      // printed only when the last byte is in.
      utf8_code_ = utf8_code_ << 6 | (byte & 0x3F);
      if (--utf8_left_ == 0) Print(utf8_code_);
      return;
    }
    // The tests run from the highest lead byte down, because a byte of 0xF0 or more would pass the
    // lower ones too.
    if (byte >= 0xF0) {
      utf8_code_ = byte & 0x07;
      utf8_left_ = 3;
    } else if (byte >= 0xE0) {
      utf8_code_ = byte & 0x0F;
      utf8_left_ = 2;
    } else if (byte >= 0xC0) {
      utf8_code_ = byte & 0x1F;
      utf8_left_ = 1;
    } else if (byte >= 0x80) {
      unknown_.push_back("stray byte " + std::to_string(byte));
    } else if (byte == 0x1B) {
      state_ = State::kEscape;
    } else if (byte == '\r') {
      column_ = 0;
      wrap_pending_ = false;
    } else if (byte == '\n') {
      // A line feed keeps the column and stops at the bottom row; the grid does not scroll.
      row_ = std::min(row_ + 1, rows_ - 1);
      wrap_pending_ = false;
    } else if (byte == '\b') {
      column_ = std::max(column_ - 1, 0);
      wrap_pending_ = false;
    } else if (byte == '\t') {
      // Tab stops are every 8 columns: column 3 goes to 8, and column 8 goes to 16.
      column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1);
    } else if (byte == 0x07) {
      // bell
    } else if (byte < 0x20 || byte == 0x7F) {
      unknown_.push_back("control byte " + std::to_string(byte));
    } else {
      Print(byte);
    }
  }

  void Escape(unsigned char byte) {
    sequence_.clear();
    // Most escapes are finished with this byte, so the ground state is set first and only the
    // longer ones change it again.
    state_ = State::kGround;
    switch (byte) {
      case '[':
        state_ = State::kCsi;
        return;
      case '(':
      case ')':
        state_ = State::kCharset;
        return;
      case 'P':
      case '_':
        // The introducer is kept as the first character of the image, so a test can tell the two
        // kinds of string apart.
        sequence_ = std::string(1, static_cast<char>(byte));
        state_ = State::kString;
        return;
      case '7':
        saved_row_ = row_;
        saved_column_ = column_;
        return;
      case '8':
        row_ = saved_row_;
        column_ = saved_column_;
        return;
      case '=':
      case '>':
        return;
      case 'M':
        row_ = std::max(row_ - 1, 0);
        return;
      default:
        unknown_.push_back(std::string("ESC ") + static_cast<char>(byte));
    }
  }

  std::vector<int> Parameters(std::string_view text) const {
    std::vector<int> values;
    // The value -1 marks a parameter left out: ";5" gives -1 and 5, and an empty text gives a
    // single -1. Characters other than digits and semicolons, such as the final letter, are passed
    // over.
    int value = -1;
    for (char c : text) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        values.push_back(value);
        value = -1;
      }
    }
    values.push_back(value);
    return values;
  }

  static int Or(const std::vector<int>& values, std::size_t i, int fallback) {
    return i < values.size() && values[i] >= 0 ? values[i] : fallback;
  }

  void Csi() {
    const char final = sequence_.back();
    const bool private_mode = !sequence_.empty() && sequence_.front() == '?';
    const std::vector<int> p = Parameters(std::string_view(sequence_).substr(private_mode ? 1 : 0));
    wrap_pending_ = false;
    if (private_mode) {
      if (final == 'h' || final == 'l') PrivateMode(p, final == 'h');
      return;
    }
    if (final == 'u' && (sequence_.front() == '>' || sequence_.front() == '<')) {
      KittyKeys(sequence_.front() == '>', Parameters(std::string_view(sequence_).substr(1)));
      return;
    }
    switch (final) {
      case 'H':
      case 'f':
        // Positions are sent counting from 1 and kept counting from 0. With no parameters the
        // cursor goes to the top left.
        MoveTo(Or(p, 0, 1) - 1, Or(p, 1, 1) - 1);
        return;
      case 'A':
        MoveTo(row_ - Or(p, 0, 1), column_);
        return;
      case 'B':
        MoveTo(row_ + Or(p, 0, 1), column_);
        return;
      case 'C':
        MoveTo(row_, column_ + Or(p, 0, 1));
        return;
      case 'D':
        MoveTo(row_, column_ - Or(p, 0, 1));
        return;
      case 'd':
        MoveTo(Or(p, 0, 1) - 1, column_);
        return;
      case 'G':
      case '`':
        MoveTo(row_, Or(p, 0, 1) - 1);
        return;
      case 'J':
        EraseDisplay(Or(p, 0, 0));
        return;
      case 'K':
        EraseLine(Or(p, 0, 0));
        return;
      case 'X':
        // Blanking stops at the end of the row and leaves the cursor where it is.
        for (int i = 0; i < Or(p, 0, 1) && column_ + i < columns_; ++i) Blank(row_, column_ + i);
        return;
      case 'b':
        // The repeats go through Print, so they use the current pen, move the cursor and wrap just
        // as sent characters would.
        for (int i = 0; i < Or(p, 0, 1); ++i) Print(last_printed_);
        return;
      case '@':
        InsertBlanks(Or(p, 0, 1));
        return;
      case 'P':
        DeleteCharacters(Or(p, 0, 1));
        return;
      case 'm':
        Sgr(p);
        return;
      case 'r':
        MoveTo(0, 0);
        return;
      case 't':
      case 'l':
      case 'h':
        // These are accepted without effect, which keeps them out of the unknown sequences that
        // tests look at.
        return;
      default:
        unknown_.push_back("CSI " + sequence_);
    }
  }

  // CSI > flags u pushes, CSI < count u pops.
  void KittyKeys(bool push, const std::vector<int>& p) {
    // The screen shown at this moment decides the stack, so the order of the screen switch and the
    // push matters.
    std::vector<int>& stack = kitty_flags_[alternate_ ? 1 : 0];
    if (push) {
      stack.push_back(Or(p, 0, 0));
      return;
    }
    for (int i = 0; i < Or(p, 0, 1) && !stack.empty(); ++i) stack.pop_back();
  }

  void PrivateMode(const std::vector<int>& p, bool set) {
    // One sequence may name several modes, and all of them are set or reset together.
    for (int mode : p) {
      // Only the flag changes; both screens share one grid of cells.
      if (mode == 1049) alternate_ = set;
      if (mode == 25) cursor_visible_ = set;
    }
  }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      // A parameter left out counts as 0, so a bare "CSI m" resets the pen.
      const int code = p[i] < 0 ? 0 : p[i];
      if (code == 0) {
        pen_ = EmulatedCell{};
      } else if (code == 1) {
        pen_.bold = true;
      } else if (code == 22) {
        pen_.bold = false;
      } else if (code == 5) {
        pen_.blink = true;
      } else if (code == 25) {
        pen_.blink = false;
      } else if (code == 7) {
        pen_.reverse = true;
      } else if (code == 27) {
        pen_.reverse = false;
      } else if (code >= 30 && code <= 37) {
        pen_.foreground = code - 30;
      } else if (code >= 90 && code <= 97) {
        // The bright colours follow the plain ones: 90 to 97 become 8 to 15.
        pen_.foreground = code - 90 + 8;
      } else if (code == 39) {
        pen_.foreground = -1;
      } else if (code >= 40 && code <= 47) {
        pen_.background = code - 40;
      } else if (code >= 100 && code <= 107) {
        pen_.background = code - 100 + 8;
      } else if (code == 49) {
        pen_.background = -1;
      } else if ((code == 38 || code == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (code == 38 ? pen_.foreground : pen_.background) = p[i + 2];
        // The 5 and the colour number are used up here. Otherwise "38;5;1" would also switch on
        // blink and bold.
        i += 2;
      } else {
        unknown_.push_back("SGR " + std::to_string(code));
      }
    }
  }

  void MoveTo(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    wrap_pending_ = false;
  }

  void Print(char32_t code) {
    // After a character in the last column the cursor stays there, and only the next character
    // moves to a new row. A carriage return or a cursor move in between cancels the wrap, so a
    // full row does not cause an extra line.
    if (wrap_pending_) {
      wrap_pending_ = false;
      column_ = 0;
      row_ = std::min(row_ + 1, rows_ - 1);
    }
    EmulatedCell& cell = cells_[row_ * columns_ + column_];
    cell = pen_;
    // The code is set after the pen is copied, because the pen carries a blank as its own
    // character.
    cell.code = code;
    last_printed_ = code;
    if (column_ + 1 < columns_) {
      ++column_;
    } else {
      wrap_pending_ = true;
    }
  }

  // Erasing paints the current background, as terminals with "bce" do.
  void Blank(int row, int column) {
    // Only the background and reverse come from the pen; bold, blink and the foreground go back to
    // their defaults.
    EmulatedCell blank;
    blank.background = pen_.background;
    blank.reverse = pen_.reverse;
    cells_[row * columns_ + column] = blank;
  }

  void EraseLine(int mode) {
    // Mode 0 erases from the cursor to the end, mode 1 from the start up to and including the
    // cursor, and mode 2 the whole row.
    const int from = mode == 0 ? column_ : 0;
    const int to = mode == 1 ? column_ + 1 : columns_;
    for (int column = from; column < to; ++column) Blank(row_, column);
  }

  void EraseDisplay(int mode) {
    if (mode == 2 || mode == 3) {
      for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) Blank(row, column);
      }
      return;
    }
    EraseLine(0);
    for (int row = row_ + 1; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) Blank(row, column);
    }
  }

  void InsertBlanks(int count) {
    // Working from the right reads each cell before it is overwritten. With 10 columns, the cursor
    // at 5 and a count of 2, cells 9, 8 and 7 take 7, 6 and 5, and then 6 and 5 are blanked.
    for (int column = columns_ - 1; column >= column_; --column) {
      if (column - count >= column_) {
        cells_[row_ * columns_ + column] = cells_[row_ * columns_ + column - count];
      } else {
        Blank(row_, column);
      }
    }
  }

  void DeleteCharacters(int count) {
    // Here cells move left, so the loop runs left to right for the same reason, and blanks come in
    // at the end of the row.
    for (int column = column_; column < columns_; ++column) {
      if (column + count < columns_) {
        cells_[row_ * columns_ + column] = cells_[row_ * columns_ + column + count];
      } else {
        Blank(row_, column);
      }
    }
  }

  int rows_;
  int columns_;
  std::vector<EmulatedCell> cells_;
  EmulatedCell pen_;
  int row_ = 0;
  int column_ = 0;
  int saved_row_ = 0;
  int saved_column_ = 0;
  // Set while the last column has just been written and the move to the next row is still to come.
  bool wrap_pending_ = false;
  bool alternate_ = false;
  std::vector<int> kitty_flags_[2];
  bool cursor_visible_ = true;
  State state_ = State::kGround;
  std::string sequence_;
  char32_t utf8_code_ = 0;
  int utf8_left_ = 0;
  // Starts as a blank, so a repeat sent before any character prints blanks.
  char32_t last_printed_ = U' ';
  std::vector<std::string> images_;
  std::vector<std::string> unknown_;
};

}  // namespace pacery::testing
