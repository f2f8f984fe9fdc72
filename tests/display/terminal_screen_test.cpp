// The terminal frontend on a model terminal: ncurses writes into a file that a small
// terminal emulator reads back, and keys are typed into a pipe. What the model terminal
// shows is compared with the virtual display, cell by cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "display/cp437.h"
#include "display/keyboard.h"
#include "display/terminal/colour_map.h"
#include "display/terminal/cp437_unicode.h"
#include "display/terminal/curses_screen.h"
#include "display/terminal/terminal_device.h"
#include "platform/clock.h"
#include "terminal_emulator.h"

namespace pacery {
namespace {

using testing::EmulatedCell;
using testing::TerminalEmulator;

// Sets the locale for one test and puts the old one back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* locale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    saved_ = previous != nullptr ? previous : "C";
    std::setlocale(LC_ALL, locale);
  }
  ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

// A terminal of a given type and size: output to a file read by the model, keys from a pipe.
class ModelTerminal {
 public:
  explicit ModelTerminal(int rows = 43, int columns = 80, const char* type = "xterm-256color")
      : emulator_(rows, columns) {
    out_ = std::tmpfile();
    if (::pipe(keys_) != 0) throw std::runtime_error("no pipe");
    in_ = ::fdopen(keys_[0], "r");
    screen_ = std::make_unique<CursesScreen>(out_, in_, type);
    screen_->Resize(rows, columns);
  }
  ~ModelTerminal() {
    screen_.reset();
    std::fclose(in_);
    ::close(keys_[1]);
    std::fclose(out_);
  }

  CursesScreen& Screen() { return *screen_; }
  std::unique_ptr<CursesScreen> TakeScreen() { return std::move(screen_); }

  // The bytes written since the last look, fed to the model terminal.
  std::size_t Update() {
    std::string bytes;
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::pread(fileno(out_), chunk, sizeof chunk, static_cast<off_t>(read_));
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
      read_ += static_cast<std::size_t>(got);
    }
    emulator_.Feed(bytes);
    last_bytes_ = bytes;
    return bytes.size();
  }
  const std::string& LastBytes() const { return last_bytes_; }
  // A terminal that has changed size, blank until the program draws on it again.
  void Resize(int rows, int columns) {
    screen_->Resize(rows, columns);
    Update();
    emulator_ = TerminalEmulator(rows, columns);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(keys_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The end of input, as a terminal that is gone leaves it, without a signal.
  void HangUp() {
    ::close(keys_[1]);
    keys_[1] = -1;
  }
  const TerminalEmulator& Shown() const { return emulator_; }

 private:
  TerminalEmulator emulator_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  int keys_[2] = {-1, -1};
  std::size_t read_ = 0;
  std::string last_bytes_;
  std::unique_ptr<CursesScreen> screen_;
};

// How a console cell must look on a terminal of 16 colours: its picture in its colour, on
// black, blinking from 16 up; a character in black on black is a blank.
struct Expected {
  char32_t code;
  int foreground;
  bool blink;
};

Expected ExpectedCell(const Cell& cell, bool unicode) {
  const int colour = cell.colour & 15;
  char32_t code = unicode ? Cp437ToUnicode(cell.code) : static_cast<char32_t>(Cp437ToAscii(cell.code));
  if (colour == 0) code = U' ';
  return {code, TerminalColour(colour), (cell.colour & 16) != 0};
}

// Where the virtual screen's top left cell stands on the terminal, from 0.
struct Origin {
  int row = 0;
  int column = 0;
};

// The number of cells of the 80 x 43 area from `origin` that differ from the display, with
// the first few.
::testing::AssertionResult ShowsConsole(const TerminalEmulator& shown, const Console& console,
                                        bool unicode = true, Origin origin = {}) {
  int wrong = 0;
  std::string first;
  for (int row = 0; row < kMaxScreenRows && origin.row + row < shown.Rows(); ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const EmulatedCell& cell = shown.At(origin.row + row, origin.column + column);
      Expected expected{U' ', -2, false};
      if (row < console.Rows()) expected = ExpectedCell(console.At(row + 1, column + 1), unicode);
      const bool code_ok = cell.code == expected.code;
      // A blank shows neither its foreground nor its blinking, so only its background counts.
      const bool blank = expected.code == U' ';
      const bool colour_ok =
          blank || (cell.foreground == expected.foreground && cell.blink == expected.blink);
      if (code_ok && colour_ok && cell.background == 0 && !cell.reverse) continue;
      if (++wrong <= 3) {
        first += " (" + std::to_string(row + 1) + "," + std::to_string(column + 1) + "): U+" +
                 std::to_string(static_cast<unsigned>(cell.code)) + " fg " + std::to_string(cell.foreground) +
                 " bg " + std::to_string(cell.background);
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " cells differ:" << first;
}

// A full screen of text in every colour, with every code page 437 code.
void FillConsole(Console& console) {
  console.SetTextMode(kMaxScreenRows);
  for (int row = 1; row <= kMaxScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int code = (row * kScreenColumns + column) % 256;
      console.WriteAt(row, column, TextColour{(row + column) % 32}, std::string(1, static_cast<char>(code)));
    }
  }
  const char corner[] = {cp437::kDoubleTopLeft, cp437::kDoubleHorizontal, cp437::kDoubleTopRight};
  console.WriteAt(1, 1, kBrightColour, std::string_view(corner, 3));
}

TEST(TerminalScreenTest, ShowsEveryCodeInItsColourOnAnExplicitBlack) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  Display display;
  FillConsole(display.console);
  ASSERT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  const TerminalEmulator& shown = terminal.Shown();
  EXPECT_TRUE(ShowsConsole(shown, display.console));
  EXPECT_TRUE(shown.InAlternateScreen());
  EXPECT_FALSE(shown.CursorVisible());
  EXPECT_TRUE(shown.Unknown().empty()) << shown.Unknown().front();
  // Written out by hand: the frame corner in bright white (terminal 15).
  EXPECT_EQ(shown.Text(0, 0, 3), U"\u2554\u2550\u2557");
  EXPECT_EQ(shown.At(0, 0).foreground, 15);
  EXPECT_EQ(shown.At(0, 0).background, 0);
}

TEST(TerminalScreenTest, AFrameSendsOnlyTheCellsThatChanged) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  Display display;
  FillConsole(display.console);
  terminal.Screen().Show(display);
  terminal.Update();
  terminal.Screen().Show(display);
  EXPECT_EQ(terminal.Update(), 0u) << "nothing changed, nothing is sent";

  terminal.Screen().Repaint();
  terminal.Screen().Show(display);
  const std::size_t full = terminal.Update();
  EXPECT_GT(full, static_cast<std::size_t>(kScreenCells));
  for (int changed : {1, 10, 100}) {
    for (int i = 0; i < changed; ++i) {
      // Spread over the screen, each a new character in a new colour.
      const int cell = i * (kScreenCells / changed);
      display.console.WriteAt(cell / kScreenColumns + 1, cell % kScreenColumns + 1, TextColour{1 + i % 15},
                              "@");
    }
    terminal.Screen().Show(display);
    const std::size_t bytes = terminal.Update();
    // Per cell a move, a colour and the character; per frame the attributes put back.
    EXPECT_LT(bytes, static_cast<std::size_t>(changed) * 24 + 32) << changed << " cells";
    EXPECT_LT(bytes * 4, full) << changed << " cells";
    EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console)) << changed << " cells";
  }
}

TEST(TerminalScreenTest, TheCursorShowsOnlyWhereTheRunnerTypes) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  Display display;
  display.console.SetTextMode(kMaxScreenRows);
  display.console.WriteAt(36, 53, kBrightColour, "DATE (MAR 5)?");
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_FALSE(terminal.Shown().CursorVisible());

  // It stands on its cell whether or not cells change in the same frame, and follows the typing.
  display.console.ShowTypingCursor(36, 70);
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_TRUE(terminal.Shown().CursorVisible());
  EXPECT_EQ(terminal.Shown().CursorRow(), 35);
  EXPECT_EQ(terminal.Shown().CursorColumn(), 69);
  display.console.WriteAt(36, 70, kBrightColour, "MA");
  display.console.WriteAt(1, 1, kBrightColour, "X");
  display.console.ShowTypingCursor(36, 72);
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_TRUE(terminal.Shown().CursorVisible());
  EXPECT_EQ(terminal.Shown().CursorRow(), 35);
  EXPECT_EQ(terminal.Shown().CursorColumn(), 71);
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console));

  display.console.HideTypingCursor();
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_FALSE(terminal.Shown().CursorVisible());

  // Over graphics there is none, and the size notice has none either.
  display.console.ShowTypingCursor(36, 70);
  display.mode = DisplayMode::Graphics;
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_FALSE(terminal.Shown().CursorVisible());
  display.mode = DisplayMode::Text;
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_TRUE(terminal.Shown().CursorVisible());
  terminal.Resize(30, 80);
  EXPECT_FALSE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_FALSE(terminal.Shown().CursorVisible());
  EXPECT_TRUE(terminal.Shown().Unknown().empty()) << terminal.Shown().Unknown().front();

  // In a larger terminal it moves with the centred screen: 3 rows down, 10 columns right.
  terminal.Resize(50, 100);
  ASSERT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_TRUE(terminal.Shown().CursorVisible());
  EXPECT_EQ(terminal.Shown().CursorRow(), 35 + 3);
  EXPECT_EQ(terminal.Shown().CursorColumn(), 69 + 10);
}

TEST(TerminalScreenTest, AResizeRepaintsEverything) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(43, 80);
  Display display;
  FillConsole(display.console);
  terminal.Screen().Show(display);
  terminal.Update();
  terminal.Resize(50, 100);
  ASSERT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  // Centred: 7 rows and 20 columns to spare, 3 rows above and 10 columns to the left.
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console, true, {3, 10}));
  // Around the 80 x 43 cells the terminal is black, blank and plain.
  for (int row = 0; row < 50; ++row) {
    for (int column = 0; column < 100; ++column) {
      if (row >= 3 && row < 46 && column >= 10 && column < 90) continue;
      const EmulatedCell& cell = terminal.Shown().At(row, column);
      ASSERT_EQ(cell.code, U' ') << row << "," << column;
      ASSERT_EQ(cell.background, 0) << row << "," << column;
    }
  }
  // Back to the exact size, the screen is at the top left again.
  terminal.Resize(43, 80);
  ASSERT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console));
}

std::u32string Wide(const std::string& text) { return std::u32string(text.begin(), text.end()); }

// Without cursor addressing nothing could be drawn while keys still acted: such a terminal
// is refused, with its type named; one that places the cursor is taken.
TEST(TerminalScreenTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::tmpfile();
  ASSERT_TRUE(out != nullptr && in != nullptr);
  try {
    CursesScreen dumb(out, in, "dumb");
    ADD_FAILURE() << "a dumb terminal was taken";
  } catch (const std::runtime_error& refusal) {
    EXPECT_STREQ(refusal.what(), "a terminal of type \"dumb\" cannot place the cursor, which Pacery needs");
  }
  EXPECT_NO_THROW(CursesScreen(out, in, "vt100"));
  std::fclose(in);
  std::fclose(out);
}

TEST(TerminalScreenTest, TooSmallATerminalShowsTheSizeNeededUntilItGrows) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(30, 70);
  Display display;
  FillConsole(display.console);
  EXPECT_FALSE(terminal.Screen().Show(display));
  terminal.Update();
  // Three lines centred in 70 x 30: rows 14..16 (0-based 13..15).
  const std::string lines[] = {"Pacery needs a terminal of 80 x 43 characters.", "This one is 70 x 30.",
                               "Please make it larger, or press Esc to quit."};
  for (int i = 0; i < 3; ++i) {
    const int left = (70 - static_cast<int>(lines[i].size())) / 2;
    EXPECT_EQ(terminal.Shown().Text(13 + i, left, static_cast<int>(lines[i].size())), Wide(lines[i]));
  }
  EXPECT_EQ(terminal.Shown().Row(0), std::u32string(70, U' '));

  terminal.Resize(43, 80);
  EXPECT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console));
}

// The notice fits whatever the size: fewer words as the terminal shrinks, the size there is
// while it fits, and the size needed to the last.
TEST(TerminalScreenTest, TheSizeNoticeFitsAnySize) {
  const struct {
    int columns;
    int rows;
    std::vector<std::string> lines;
  } cases[] = {
      {79,
       43,
       {"Pacery needs a terminal of 80 x 43 characters.", "This one is 79 x 43.",
        "Please make it larger, or press Esc to quit."}},
      {46, 2, {"Pacery needs a terminal of 80 x 43 characters.", "This one is 46 x 2."}},
      {30, 4, {"Pacery needs 80 x 43.", "This one is 30 x 4.", "Make it larger or press Esc."}},
      {45, 1, {"Pacery needs 80 x 43; this one is 45 x 1."}},
      {10, 5, {"Need 80x43", "Now 10x5", "Esc quits"}},
      {12, 2, {"Need 80x43", "Now 12x2"}},
      {20, 1, {"Need 80x43, now 20x1"}},
      {6, 3, {"80x43", "now", "6x3"}},
      {15, 1, {"Need 80x43"}},
      {5, 1, {"80x43"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeNotice(80, 43, c.columns, c.rows), c.lines) << c.columns << " x " << c.rows;
  }
  for (int columns = 5; columns < 80; ++columns) {
    for (int rows = 1; rows <= 43; ++rows) {
      const std::vector<std::string> lines = SizeNotice(80, 43, columns, rows);
      ASSERT_LE(static_cast<int>(lines.size()), rows) << columns << " x " << rows;
      for (const std::string& line : lines) ASSERT_LE(static_cast<int>(line.size()), columns) << line;
    }
  }

  // Centred on the terminal, every line whole; the 25-row screen names the 80 x 43 every
  // screen needs.
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(5, 10);
  Display display;
  EXPECT_FALSE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_EQ(terminal.Shown().Text(1, 0, 10), Wide("Need 80x43"));
  EXPECT_EQ(terminal.Shown().Text(2, 1, 8), Wide("Now 10x5"));
  EXPECT_EQ(terminal.Shown().Text(3, 0, 9), Wide("Esc quits"));
}

TEST(TerminalScreenTest, TheShortScreensFitTwentyFiveRowsAndStandCentredInALargerTerminal) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(25, 80);
  Display display;
  display.console.SetTextMode(25);
  display.console.WriteAt(1, 1, TextColour{7}, "FIRST ROW");
  display.console.WriteAt(25, 1, TextColour{7}, "LAST ROW");
  EXPECT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_EQ(terminal.Shown().Text(24, 0, 8), U"LAST ROW");
  // The title screen's graphics have 25 rows and fit; the chart's 43 do not.
  display.mode = DisplayMode::Graphics;
  display.graphics.SetTextRows(25);
  EXPECT_TRUE(terminal.Screen().Show(display));
  display.graphics.SetTextRows(43);
  EXPECT_FALSE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_EQ(terminal.Shown().Text(12, 30, 20), U"This one is 80 x 25.");

  // In 43 rows the 25-row screen stands on rows 10..34, with 9 black rows above and below.
  display.mode = DisplayMode::Text;
  terminal.Resize(43, 80);
  EXPECT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console, true, {9, 0}));
  EXPECT_EQ(terminal.Shown().Text(9, 0, 9), U"FIRST ROW");
  EXPECT_EQ(terminal.Shown().Text(33, 0, 8), U"LAST ROW");
  for (int row : {0, 8, 34, 42}) EXPECT_EQ(terminal.Shown().Row(row), std::u32string(80, U' ')) << row;
}

TEST(TerminalScreenTest, WithoutUnicodeEveryCodeHasAnAsciiStandIn) {
  LocaleScope locale("C");
  ModelTerminal terminal;
  ASSERT_FALSE(terminal.Screen().Unicode());
  Display display;
  FillConsole(display.console);
  terminal.Screen().Show(display);
  terminal.Update();
  for (char byte : terminal.LastBytes()) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
  EXPECT_TRUE(terminal.Shown().Unknown().empty()) << terminal.Shown().Unknown().front();
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console, false));
  EXPECT_EQ(terminal.Shown().Text(0, 0, 3), U"+=+");
}

TEST(TerminalScreenTest, EightColoursShowTheBrightOnesInBoldAndNoColoursStillShowEveryCharacter) {
  LocaleScope locale("C.UTF-8");
  Display display;
  display.console.SetTextMode(kMaxScreenRows);
  display.console.WriteAt(1, 1, TextColour{15}, "W");
  display.console.WriteAt(1, 2, TextColour{9}, "B");
  display.console.WriteAt(1, 3, TextColour{1}, "b");
  display.console.WriteAt(1, 4, TextColour{8}, "g");
  display.console.WriteAt(1, 5, TextColour{28}, "!");
  display.console.WriteAt(1, 6, TextColour{0}, "x");
  struct Case {
    const char* type;
    EmulatedCell cells[5];
  } cases[] = {
      // character, foreground, background, bold, blink, reverse
      {"screen",
       {{U'W', 7, 0, true},
        {U'B', 4, 0, true},
        {U'b', 4, 0, false},
        {U'g', 0, 0, true},
        {U'!', 1, 0, true, true}}},
      {"vt100",
       {{U'W', -1, -1, true},
        {U'B', -1, -1, true},
        {U'b', -1, -1},
        {U'g', -1, -1, true},
        {U'!', -1, -1, true, true}}},
  };
  for (const Case& c : cases) {
    ModelTerminal terminal(43, 80, c.type);
    terminal.Screen().Show(display);
    terminal.Update();
    for (int i = 0; i < 5; ++i) {
      const EmulatedCell& cell = terminal.Shown().At(0, i);
      EXPECT_EQ(cell.code, c.cells[i].code) << c.type << " " << i;
      EXPECT_EQ(cell.foreground, c.cells[i].foreground) << c.type << " " << i;
      EXPECT_EQ(cell.background, c.cells[i].background) << c.type << " " << i;
      EXPECT_EQ(cell.bold, c.cells[i].bold) << c.type << " " << i;
      EXPECT_EQ(cell.blink, c.cells[i].blink) << c.type << " " << i;
    }
    // Black on black shows nothing, as on the PC, on every terminal.
    EXPECT_EQ(terminal.Shown().At(0, 5).code, U' ') << c.type;
  }
}

void DrawPicture(Graphics& graphics) {
  graphics.Clear();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x)
      graphics.SetPixel(x, y, PaletteColour{x < 320 ? 4 : (y < 100 ? 14 : 1)});
  }
}

TEST(TerminalScreenTest, GraphicsShowAsBlocksAndTheTextComesBackWhole) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  Display display;
  FillConsole(display.console);
  terminal.Screen().Show(display);
  terminal.Update();
  display.mode = DisplayMode::Graphics;
  display.graphics.SetTextRows(43);
  DrawPicture(display.graphics);
  ASSERT_TRUE(terminal.Screen().Show(display));
  terminal.Update();
  const std::vector<SymbolCell> symbols = SymbolCells(display.graphics, true);
  int wrong = 0;
  for (int i = 0; i < kScreenCells; ++i) {
    const EmulatedCell& cell = terminal.Shown().At(i / kScreenColumns, i % kScreenColumns);
    const SymbolCell& symbol = symbols[i];
    const bool solid = symbol.code == U'\u2588' || symbol.foreground == symbol.background;
    wrong += solid ? !(cell.code == U'\u2588' ? cell.foreground == TerminalColour(symbol.foreground)
                                              : cell.background == TerminalColour(symbol.foreground))
                   : !(cell.code == symbol.code && cell.foreground == TerminalColour(symbol.foreground) &&
                       cell.background == TerminalColour(symbol.background));
  }
  EXPECT_EQ(wrong, 0);
  // Left half red; right half yellow above blue: cells of one colour are blanks on it.
  EXPECT_EQ(terminal.Shown().At(20, 10).code, U' ');
  EXPECT_EQ(terminal.Shown().At(20, 10).background, TerminalColour(4));
  EXPECT_EQ(terminal.Shown().At(2, 60).background, TerminalColour(14));

  display.mode = DisplayMode::Text;
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console));
}

TEST(TerminalScreenTest, PixelTerminalsGetOneImageForEachNewPicture) {
  LocaleScope locale("C.UTF-8");
  for (PixelProtocol protocol : {PixelProtocol::kSixel, PixelProtocol::kKitty}) {
    ModelTerminal terminal;
    terminal.Screen().SetPixelProtocol(protocol);
    Display display;
    FillConsole(display.console);
    terminal.Screen().Show(display);
    terminal.Update();
    display.mode = DisplayMode::Graphics;
    DrawPicture(display.graphics);
    terminal.Screen().Show(display);
    terminal.Update();
    const std::string start = protocol == PixelProtocol::kSixel ? "P0;1;0q" : "_Ga=T";
    auto images = [&] {
      int count = 0;
      for (const std::string& image : terminal.Shown().Images()) count += image.starts_with(start);
      return count;
    };
    EXPECT_EQ(images(), 1);
    if (protocol == PixelProtocol::kSixel) {
      // A file tells no cell size: the surface at the top left in whole bands of six rows.
      const std::string& image = terminal.Shown().Images().back();
      int width = 0;
      int height = 0;
      ASSERT_EQ(std::sscanf(image.c_str(), "P0;1;0q\"1;1;%d;%d", &width, &height), 2) << image.substr(0, 20);
      EXPECT_EQ(width, 640);
      EXPECT_EQ(height, 348);
    }
    // The cells under the picture are blank, so no text shows through.
    EXPECT_EQ(terminal.Shown().Row(0), std::u32string(80, U' '));
    terminal.Screen().Show(display);
    EXPECT_EQ(terminal.Update(), 0u);
    display.graphics.SetPixel(5, 5, PaletteColour{2});
    terminal.Screen().Show(display);
    terminal.Update();
    EXPECT_EQ(images(), 2);

    display.mode = DisplayMode::Text;
    terminal.Screen().Show(display);
    terminal.Update();
    EXPECT_TRUE(ShowsConsole(terminal.Shown(), display.console));
    if (protocol == PixelProtocol::kKitty) {
      EXPECT_EQ(terminal.Shown().Images().back(), "_Ga=d,d=A,q=2");
    }
  }
}

TEST(TerminalScreenTest, InALargerTerminalTheKittyPictureCoversTheCentredScreen) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(50, 100);
  terminal.Screen().SetPixelProtocol(PixelProtocol::kKitty);
  Display display;
  display.mode = DisplayMode::Graphics;
  display.graphics.SetTextRows(43);
  DrawPicture(display.graphics);
  terminal.Screen().Show(display);
  terminal.Update();
  // From the cell at row 4, column 11 (1-based) over 80 x 43 cells, the cursor home after.
  const std::string& bytes = terminal.LastBytes();
  const std::size_t image = bytes.find("\x1b[4;11H\x1b_Ga=T");
  ASSERT_NE(image, std::string::npos);
  EXPECT_NE(bytes.find("c=80,r=43", image), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\x1b[H"));
  // The 25 rows of the title screen: from row 13, over 80 x 25 cells.
  display.graphics.SetTextRows(25);
  terminal.Screen().Show(display);
  terminal.Update();
  EXPECT_NE(terminal.LastBytes().find("\x1b[13;11H\x1b_Ga=T"), std::string::npos);
  EXPECT_NE(terminal.LastBytes().find("c=80,r=25"), std::string::npos);
}

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The keys read until the terminal has had nothing more for a while; a code that made no
// key comes back at once and does not count as a pause.
std::vector<Key> KeysOf(CursesScreen& screen) {
  constexpr int pause_ms = 80;
  std::vector<Key> keys;
  for (int pauses = 0; pauses < 2;) {
    const double start = Seconds(CLOCK_MONOTONIC);
    CursesScreen::Event event = screen.Read(pause_ms);
    if (event.kind == CursesScreen::Event::Kind::kKey) keys.push_back(event.key);
    if (event.kind == CursesScreen::Event::Kind::kNothing &&
        Seconds(CLOCK_MONOTONIC) - start >= pause_ms / 1000.0) {
      ++pauses;
    }
  }
  return keys;
}

TEST(TerminalKeysTest, WhatAnXtermSendsBecomesTheKeysOfThePc) {
  LocaleScope locale("C.UTF-8");
  // The byte strings are those of the xterm's terminal description in keypad mode.
  struct Case {
    std::string typed;
    std::vector<Key> keys;
  } cases[] = {
      {"a", {'a'}},
      {"Q7 ", {'Q', '7', ' '}},
      {"\r", {'\r'}},
      {"\x7f", {'\b'}},
      {"\x08", {'\b'}},
      {"\t", {'\t'}},
      {"\x1bOA\x1bOB\x1bOD\x1bOC", {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}},
      {"\x1b[5~\x1b[6~", {keys::kPgUp, keys::kPgDn}},
      {"\x1bOH\x1bOF\x1b[2~\x1b[3~", {keys::kHome, keys::kEnd, keys::kInsert, keys::kDelete}},
      {"\x1bOP\x1b[21~", {keys::kF1, keys::kF10}},
      {"\x1bOQ\x1b[15~", {Key::Extended('<'), Key::Extended('?')}},
      {"\x1b[23~x", {'x'}},    // F11, which nothing uses
      {"\x1b[1;5Ay", {'y'}},   // Ctrl-Up
      {"\x1b[99;9~z", {'z'}},  // a sequence the description does not know
      {"\xc3\xa9"
       "e",
       {'e'}},             // a letter outside ASCII
      {"\x1b", {'\x1b'}},  // a lone Esc, told from a sequence by the pause
  };
  for (const Case& c : cases) {
    ModelTerminal terminal;
    terminal.Type(c.typed);
    std::vector<Key> keys = KeysOf(terminal.Screen());
    EXPECT_EQ(keys, c.keys) << c.typed.substr(c.typed[0] == '\x1b' ? 1 : 0);
  }
}

// A terminal or multiplexer that ignores the keypad mode, or the Linux console, sends the keys
// in forms its description does not name; through the library they are the same keys.
TEST(TerminalKeysTest, TheOtherFormsOfTheKeysAreTheSameKeysOnEveryDescription) {
  LocaleScope locale("C.UTF-8");
  const std::string typed =
      "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF"
      "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[11~\x1b[[A\x1b[[E\x1b[21~q";
  const std::vector<Key> expected = {
      keys::kUp,   keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd,    keys::kHome,
      keys::kEnd,  keys::kHome, keys::kEnd,  keys::kHome,  keys::kEnd,  keys::kInsert, keys::kDelete,
      keys::kPgUp, keys::kPgDn, keys::kF1,   keys::kF1,    keys::kF5,   keys::kF10,    'q'};
  for (const char* type : {"xterm-256color", "screen", "tmux-256color", "vt100", "linux"}) {
    ModelTerminal terminal(43, 80, type);
    terminal.Type(typed);
    EXPECT_EQ(KeysOf(terminal.Screen()), expected) << type;
  }
}

TEST(TerminalDeviceTest, WaitsBlockUntilTheDeadlineAndKeepTypedKeys) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  CursesScreen& screen = terminal.Screen();
  TerminalDevice device(terminal.TakeScreen());
  Display display;
  // A wait for the clock leaves what was typed meanwhile for later, in order.
  terminal.Type("ab\x1bOA");
  const double start = device.MonotonicSeconds();
  const double cpu_start = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  device.WaitUntil(display, start + 0.3);
  const double waited = device.MonotonicSeconds() - start;
  EXPECT_GE(waited, 0.3);
  EXPECT_LT(Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start, 0.1) << "the wait blocks instead of polling";
  EXPECT_EQ(device.WaitKey(display, start + 5), Key('a'));
  EXPECT_EQ(device.WaitKey(display, device.MonotonicSeconds()), Key('b'));
  EXPECT_EQ(device.WaitKey(display, std::nullopt), keys::kUp);
  // With nothing typed, a deadline ends the wait with no key.
  const double before = device.MonotonicSeconds();
  EXPECT_EQ(device.WaitKey(display, before + 0.1), Key());
  EXPECT_GE(device.MonotonicSeconds() - before, 0.1);
  EXPECT_EQ(device.WaitKey(display, device.MonotonicSeconds()), Key());
  (void)screen;
}

TEST(TerminalDeviceTest, TypingAheadKeepsFifteenKeysAsThePcDid) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  TerminalDevice device(terminal.TakeScreen());
  Display display;
  terminal.Type("ABCDEFGHIJKLMNOPQRST");
  device.WaitUntil(display, device.MonotonicSeconds() + 0.2);
  std::string kept;
  // A wait that is already over hands out what was typed ahead, one key at a time.
  auto next = [&] { return device.WaitKey(display, device.MonotonicSeconds()); };
  for (Key key = next(); !key.IsNone(); key = next()) kept += key.Character();
  EXPECT_EQ(kept, "ABCDEFGHIJKLMNO");
}

// Once the way to the runner is closed, every wait for a key gives Esc at once and no other
// wait waits, so each screen ends as Esc ends it, back to the main loop.
void ExpectClosed(TerminalDevice& device, const Display& display) {
  EXPECT_TRUE(device.Closed());
  const double start = device.MonotonicSeconds();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(device.WaitKey(display, std::nullopt), keys::kEsc);
  device.WaitUntil(display, start + 5);
  EXPECT_EQ(device.WaitKey(display, start + 5), keys::kEsc);
  EXPECT_LT(device.MonotonicSeconds() - start, 0.5);
}

TEST(TerminalDeviceTest, AtTheSizeNoticeKeysWaitAndEscCloses) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal(30, 70);
  CursesScreen& screen = terminal.Screen();
  TerminalDevice device(terminal.TakeScreen());
  Display display;
  display.console.SetTextMode(kMaxScreenRows);
  terminal.Type("x");
  EXPECT_EQ(device.WaitKey(display, device.MonotonicSeconds() + 0.2), Key()) << "x is not for the notice";
  screen.Resize(43, 80);
  terminal.Type("y");
  EXPECT_EQ(device.WaitKey(display, device.MonotonicSeconds() + 2), Key('y'));
  screen.Resize(30, 70);
  EXPECT_FALSE(device.Closed());
  terminal.Type("\x1b");
  EXPECT_EQ(device.WaitKey(display, std::nullopt), keys::kEsc);
  ExpectClosed(device, display);
}

// The terminal device on a model terminal whose input can end, as a lost terminal's does.
class LostInputTest : public ::testing::Test {
 protected:
  LostInputTest() { display.console.SetTextMode(kMaxScreenRows); }

  LocaleScope locale{"C.UTF-8"};
  ModelTerminal terminal;
  TerminalDevice device{terminal.TakeScreen()};
  Display display;
};

// A terminal whose input ends (hung up, gone with its server) closes the way to the runner
// at the first read that fails, keys typed before it first; it never leaves a wait spinning.
TEST_F(LostInputTest, TheEndOfInputClosesAfterTheKeysTypedBeforeIt) {
  terminal.Type("ab");
  terminal.HangUp();
  EXPECT_EQ(device.WaitKey(display, std::nullopt), Key('a'));
  EXPECT_FALSE(device.Closed());
  EXPECT_EQ(device.WaitKey(display, std::nullopt), Key('b'));
  EXPECT_EQ(device.WaitKey(display, std::nullopt), keys::kEsc);
  ExpectClosed(device, display);
}

// The same during a timed wait: it ends at once, not at its deadline.
TEST_F(LostInputTest, TheEndOfInputEndsATimedWaitAtOnce) {
  EXPECT_EQ(device.WaitKey(display, device.MonotonicSeconds() + 0.1), Key());
  EXPECT_FALSE(device.Closed());
  terminal.HangUp();
  const double start = device.MonotonicSeconds();
  device.WaitUntil(display, start + 5);
  EXPECT_LT(device.MonotonicSeconds() - start, 0.5);
  ExpectClosed(device, display);
}

// Kitty's keyboard protocol is turned on for the screen Pacery draws on and off again before
// the terminal goes back to its own screen, whose flags are never touched; a signal that
// ends Pacery turns it off too.
TEST(TerminalScreenTest, KittyKeysAreOnForTheProgramsScreenAlone) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  CursesScreen& screen = terminal.Screen();
  Display display;
  display.console.SetTextMode(kMaxScreenRows);
  screen.Begin();
  ASSERT_TRUE(screen.Show(display));
  terminal.Update();
  EXPECT_EQ(terminal.Shown().KittyKeyFlags(true), 0);
  screen.TakeKittyKeys();
  screen.TakeKittyKeys();  // once only
  terminal.Update();
  EXPECT_TRUE(terminal.Shown().InAlternateScreen());
  EXPECT_EQ(terminal.Shown().KittyKeyFlags(true), 1);
  EXPECT_EQ(terminal.Shown().KittyKeyFlags(false), 0);
  EXPECT_TRUE(screen.ResetSequence().starts_with("\x1b[<u"));
  screen.End();
  terminal.Update();
  EXPECT_FALSE(terminal.Shown().InAlternateScreen());
  EXPECT_EQ(terminal.Shown().KittyKeyFlags(true), 0);
  EXPECT_EQ(terminal.Shown().KittyKeyFlags(false), 0);
  EXPECT_TRUE(terminal.Shown().Unknown().empty()) << terminal.Shown().Unknown().front();
}

// Seconds a read takes to give the key of these bytes, typed all at once.
double SecondsToRead(ModelTerminal& terminal, std::string_view bytes, Key expected) {
  terminal.Type(bytes);
  const double start = SteadySeconds();
  const CursesScreen::Event event = terminal.Screen().Read(1000);
  const double seconds = SteadySeconds() - start;
  EXPECT_EQ(event.kind, CursesScreen::Event::Kind::kKey);
  EXPECT_EQ(event.key, expected);
  return seconds;
}

// Esc as kitty's protocol sends it is read at once; a lone Esc byte still waits the pause
// that tells it from the start of a sequence, and a sequence is still one key.
TEST(TerminalScreenTest, KittysEscIsReadWithoutThePause) {
  LocaleScope locale("C.UTF-8");
  ModelTerminal terminal;
  while (terminal.Screen().Read(0).kind != CursesScreen::Event::Kind::kNothing) {
  }
  constexpr double kEscPause = 0.05;
  double quickest = 1;
  for (int i = 0; i < 5; ++i) quickest = std::min(quickest, SecondsToRead(terminal, "\x1b[27u", keys::kEsc));
  EXPECT_LT(quickest, kEscPause / 2);
  EXPECT_GE(SecondsToRead(terminal, "\x1b", keys::kEsc), kEscPause * 0.9);
  SecondsToRead(terminal, "\x1b[A", keys::kUp);
  SecondsToRead(terminal, "\x1b[57399u", '0');
}

}  // namespace
}  // namespace pacery
