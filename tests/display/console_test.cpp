// The virtual console and the keyboard: where text lands and where it is dropped, when the
// screen scrolls, and the two ways of reading an extended key.
#include "display/console.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "display/headless.h"
#include "display/keyboard.h"

namespace pacery {
namespace {

// A number is no colour: a call that puts a row or a column where the colour goes, or a
// colour where a row goes, does not compile.
template <typename Colour, typename Row>
concept WritesAt = requires(Console& console, Colour colour, Row row) {
  console.WriteAt(row, 1, colour, "");
  console.WriteField(row, 1, colour, "", 1);
  console.SetColour(colour);
};
static_assert(WritesAt<TextColour, int>);
static_assert(!WritesAt<int, int>);
static_assert(!WritesAt<TextColour, TextColour>);
// Nor is a palette colour a text colour until it is said whether it blinks.
static_assert(!WritesAt<PaletteColour, int>);
static_assert(!std::is_convertible_v<PaletteColour, TextColour> &&
              !std::is_convertible_v<int, PaletteColour>);
static_assert(TextColour(kYellow) == TextColour{14} && TextColour::Blinking(kYellow) == TextColour{30});

std::string Row(const Console& console, int row) { return console.TextAt(row, 1, kScreenColumns); }
std::string Padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

// Each row 1..rows starts with its own number, so a scroll shows in every row.
Console Numbered(int rows) {
  Console console;
  console.SetTextMode(rows);
  for (int row = 1; row <= rows; ++row) console.WriteAt(row, 1, kNormalColour, "ROW " + std::to_string(row));
  return console;
}

TEST(ConsoleTest, EndLineOnTheLastRowScrollsTheScreenUp) {
  for (int rows : {25, 43}) {
    SCOPED_TRACE(rows);
    Console console = Numbered(rows);
    console.WriteAt(rows, 10, TextColour{14}, "END");
    console.EndLine();
    EXPECT_EQ(Row(console, 1), Padded("ROW 2"));
    EXPECT_EQ(Row(console, rows - 1), Padded("ROW " + std::to_string(rows) + "   END"));
    EXPECT_EQ(console.At(rows - 1, 10).colour, 14);
    EXPECT_EQ(Row(console, rows), Padded(""));
    EXPECT_EQ(console.CursorRow(), rows);
    EXPECT_EQ(console.CursorColumn(), 1);
  }
}

TEST(ConsoleTest, EndLineElsewhereMovesToTheNextRowOnly) {
  Console console = Numbered(25);
  console.MoveCursor(24, 30);
  console.EndLine();
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(Row(console, 1), Padded("ROW 1"));
  console.WriteText("X");
  EXPECT_EQ(Row(console, 25), Padded("XOW 25"));
}

TEST(ConsoleTest, TextOnTheLastRowWithoutEndLineNeverScrolls) {
  for (int length : {78, 80, 85}) {
    SCOPED_TRACE(length);
    Console console = Numbered(25);
    console.MoveCursor(25, 1);
    console.WriteText(std::string(static_cast<std::size_t>(length), 'w'));
    EXPECT_EQ(Row(console, 1), Padded("ROW 1"));
    EXPECT_EQ(Row(console, 24), Padded("ROW 24"));
    EXPECT_EQ(Row(console, 25), Padded(std::string(static_cast<std::size_t>(std::min(length, 80)), 'w')));
    EXPECT_EQ(console.CursorColumn(), length + 1);
  }
}

TEST(ConsoleTest, TextBeyondColumn80OrBelowTheLastRowIsDropped) {
  Console console;
  console.SetTextMode(25);
  console.WriteAt(3, 75, kNormalColour, "ABCDEFGHIJ");
  EXPECT_EQ(console.TextAt(3, 75, 6), "ABCDEF");
  EXPECT_EQ(Row(console, 4), Padded(""));  // no wrap onto the next row
  console.WriteAt(26, 1, kNormalColour, "BELOW");
  console.WriteAt(0, 1, kNormalColour, "ABOVE");
  console.WriteAt(5, -2, kNormalColour, "LEFT");
  EXPECT_EQ(Row(console, 5), Padded("T"));
  for (int row = 1; row <= 25; ++row) {
    if (row != 3 && row != 5) {
      EXPECT_EQ(Row(console, row), Padded("")) << row;
    }
  }
  EXPECT_EQ(console.At(26, 1).code, ' ');
  EXPECT_EQ(console.At(3, 81).code, ' ');

  console.SetTextMode(43);
  console.WriteAt(43, 1, kNormalColour, "ROW 43");
  EXPECT_EQ(console.TextAt(43, 1, 6), "ROW 43");
  console.SetTextMode(25);
  EXPECT_EQ(console.At(43, 1).code, ' ');
  console.SetTextMode(50);
  EXPECT_EQ(console.Rows(), 25);
}

TEST(ConsoleTest, CursorColourAndClearing) {
  Console console;
  console.SetTextMode(43);
  console.SetColour(TextColour{15 + 16});
  EXPECT_EQ(console.Colour(), TextColour{31});
  console.SetColour(TextColour{33});
  EXPECT_EQ(console.Colour(), TextColour{1});
  console.MoveCursor(10, 5);
  console.MoveCursor(20);
  EXPECT_EQ(console.CursorRow(), 10);
  console.WriteText("AB");
  EXPECT_EQ(console.TextAt(10, 20, 2), "AB");
  EXPECT_EQ(console.At(10, 21).colour, 1);
  EXPECT_EQ(console.CursorColumn(), 22);
  console.ClearScreen();
  EXPECT_EQ(console.TextAt(10, 20, 2), "  ");
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  console.WriteText(std::string("\x00\xff\xc9", 3));
  EXPECT_EQ(console.At(1, 1).code, 0);
  EXPECT_EQ(console.At(1, 2).code, 255);
  EXPECT_EQ(console.At(1, 3).code, 201);
}

class KeyboardTest : public ::testing::Test {
 protected:
  HeadlessDevice device;
  Display display;
  Keyboard keyboard{device, display};
};

TEST_F(KeyboardTest, WaitKeyGivesAnExtendedKeyAsOneKey) {
  EXPECT_THROW(keyboard.WaitKey(), KeyScriptEnded);
  device.AddKeys("{Up}a{F10}");
  EXPECT_EQ(keyboard.WaitKey(), Key::Extended('H'));
  EXPECT_EQ(keyboard.WaitKey(), Key('a'));
  EXPECT_EQ(keyboard.WaitKey(), Key::Extended('D'));
  EXPECT_THROW(keyboard.WaitKey(), KeyScriptEnded);
}

// A field judges an extended key by the character of its scan code, in one key: Up is H.
TEST_F(KeyboardTest, AFieldTakesAnExtendedKeyAsTheCharacterOfItsScanCode) {
  device.AddKeys("{Up}7{Enter}{F1}");
  EXPECT_EQ(TypedCharacter(keyboard.WaitKey()), 72);
  EXPECT_EQ(TypedCharacter(keyboard.WaitKey()), '7');
  EXPECT_EQ(TypedCharacter(keyboard.WaitKey()), 13);
  EXPECT_EQ(TypedCharacter(keyboard.WaitKey()), 59);
  EXPECT_THROW(keyboard.WaitKey(), KeyScriptEnded);
}

// Text until the next key: the key gives back the cells beneath as they were (texts laid
// over one another too), and the write position and colour are never moved.
TEST_F(KeyboardTest, TextUntilTheNextKeyGivesTheCellsBackWhenAKeyComes) {
  Console& console = display.console;
  console.WriteAt(5, 10, TextColour{12}, "UNDERNEATH");
  const Console before = console;
  console.WriteAt(20, 30, TextColour{9}, "");
  keyboard.ShowUntilNextKey(5, 8, TextColour{15}, "SAID", 8);
  keyboard.ShowUntilNextKey(5, 12, TextColour{14}, "AGAIN AND MORE", 5);
  EXPECT_EQ(console.TextAt(5, 8, 11), "SAIDAGAINAT");  // the second cut to its five cells
  EXPECT_EQ(console.At(5, 8).colour, 15);
  EXPECT_EQ(console.At(5, 12).colour, 14);
  EXPECT_EQ(console.CursorRow(), 20);
  EXPECT_EQ(console.CursorColumn(), 30);
  EXPECT_EQ(console.Colour(), TextColour{9});
  device.AddKeys("{Up}x");
  EXPECT_EQ(keyboard.WaitKey(), keys::kUp);
  for (int column = 1; column <= kScreenColumns; ++column) {
    EXPECT_EQ(console.At(5, column), before.At(5, column)) << column;
  }
  keyboard.ShowUntilNextKey(6, 1, TextColour{15}, "NEXT", 4);
  EXPECT_EQ(console.TextAt(6, 1, 4), "NEXT");
  EXPECT_EQ(keyboard.WaitKey(), Key('x'));
  EXPECT_EQ(console.TextAt(6, 1, 4), "    ");
}

TEST_F(KeyboardTest, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(UpperCase("azAZ09 {}`~"), "AZAZ09 {}`~");
  EXPECT_EQ(UpperCase("\xe9\x81\x9a"), "\xe9\x81\x9a");
}

// An extended key is one key wherever it is read: a field that took Up leaves no H behind
// for the screen that reads next.
TEST_F(KeyboardTest, AFieldLeavesNothingOfAnExtendedKeyBehind) {
  device.AddKeys("{Up}{F10}");
  EXPECT_EQ(TypedCharacter(keyboard.WaitKey()), 'H');
  EXPECT_EQ(keyboard.WaitKey(), keys::kF10);
}

// An extended key is never the character of its scan code, a typed zero is a key and not
// the no key of a passed deadline, and upper-casing touches only the letters of ordinary keys.
TEST(KeyTest, KeysAreToldApartAsTheScreensNeed) {
  EXPECT_NE(keys::kUp, Key('H'));
  EXPECT_NE(Key('\0'), Key());
  EXPECT_TRUE(Key().IsNone());
  EXPECT_EQ(keys::kUp.Character(), '\0');
  EXPECT_EQ(keys::kUp.ScanCode(), 72);
  EXPECT_EQ(Key('H').ScanCode(), 0);
  EXPECT_EQ(UpperCase(Key('m')), Key('M'));
  EXPECT_EQ(UpperCase(Key('{')), Key('{'));
  EXPECT_EQ(UpperCase(keys::kUp), keys::kUp);
  EXPECT_EQ(UpperCase(Key()), Key());
}

// A screen's state that says its refusals, to watch the one routine that acts on keys.
struct Counter {
  int count = 0;
  bool open = false;
  std::vector<std::string> said;
};
void SayRefusal(Counter& counter, std::string_view refusal) { counter.said.emplace_back(refusal); }
bool IsOpen(const Counter& counter) { return counter.open; }
KeyResult Count(Counter& counter) {
  ++counter.count;
  return KeyResult::Redraw;
}

constexpr std::array<KeyBinding<Counter>, 3> kCounterKeys = {{
    {'A', Always, Count},
    {'B', IsOpen, Count, "SHUT"},
    {keys::kF1, IsOpen, Count},
}};

// The row's action when it may act; else its refusal said, once, and Stay; a key may be
// refused in silence; a key without a row gives what the screen asks for such keys.
TEST(ActOnKeyTest, ActsOrSaysTheRowsRefusal) {
  Counter counter;
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, 'A', KeyResult::Leave), KeyResult::Redraw);
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, 'B', KeyResult::Leave), KeyResult::Stay);
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, keys::kF1, KeyResult::Leave), KeyResult::Stay);
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, 'C', KeyResult::Leave), KeyResult::Leave);
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, Key::Extended('A'), KeyResult::Stay), KeyResult::Stay);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(counter.said, std::vector<std::string>{"SHUT"});
  counter.open = true;
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, 'B', KeyResult::Leave), KeyResult::Redraw);
  EXPECT_EQ(ActOnKey(kCounterKeys, counter, keys::kF1, KeyResult::Leave), KeyResult::Redraw);
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(counter.said.size(), 1u);
}

}  // namespace
}  // namespace pacery
