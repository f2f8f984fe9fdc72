// The cursor the runner sees, as the headless frontend reports it at the wait after the
// last key: right behind what was typed in every field and prompt that waits for typing,
// and hidden on every screen that waits for a hot key or a movement key.
#include <gtest/gtest.h>

#include "entry_logs.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

// Two years, so that the print-out asks for the year; the last run is 5.00 miles.
const std::vector<TestRun> kTwoYears = {{1993, 6, 1, 300, 1500, ""}, {1994, 3, 1, 500, 2400, ""}};

struct CursorCase {
  const char* keys;
  bool shown;
  int row;
  int column;
};

void ExpectCursorAfter(const std::vector<TestRun>& runs, const CursorCase& c) {
  SCOPED_TRACE(c.keys);
  Session s;
  ASSERT_FALSE(s.Start(runs, c.keys));
  const TypingCursor cursor = s.device.Cursor();
  EXPECT_EQ(cursor.shown, c.shown);
  if (c.shown) {
    EXPECT_EQ(cursor.row, c.row);
    EXPECT_EQ(cursor.column, c.column);
  }
}

TEST(CursorTest, StandsBehindWhatWasTypedInEveryEntryField) {
  const CursorCase cases[] = {
      {" ", true, 36, 70},
      {" MA", true, 36, 72},
      {" MAR", true, 36, 74},  // the blank after the month is part of the text
      {" MAR1", true, 36, 75},
      {" MAR15", true, 36, 76},
      {" MAR15{Bksp}{Bksp}", true, 36, 74},
      {" {Up}", true, 36, 70},  // an extended key: the zero and the H, neither typed
      {" {Enter}", true, 37, 70},
      {" {Enter}20", true, 37, 72},
      {" {Enter}{Enter}", true, 37, 71},  // where the first whole mile will show
      {" {Enter}{Enter}1", true, 37, 72},
      {" {Enter}{Enter}12", true, 37, 72},
      {" {Enter}{Enter}12.", true, 37, 73},
      {" {Enter}{Enter}12.3", true, 37, 74},
      {" {Enter}{Enter}12.34", true, 37, 75},
      {" {Enter}{Enter}{Enter}", true, 38, 77},  // the stopwatch's digits come in from the right
      {" {Enter}{Enter}{Enter}2", true, 38, 77},
      {" {Enter}{Enter}{Enter}2500{Enter}", true, 39, 63},  // behind "RACE (NO)?"
      {" {Enter}{Enter}{Enter}2500{Enter}Y", true, 39, 59},
      {" {Enter}{Enter}{Enter}2500{Enter}YSPRING", true, 39, 65},
      {" {Enter}{Enter}{Enter}2500{Enter}YABCDEFGHIJKLMNOPQRSTU", true, 39, 78},
  };
  for (const CursorCase& c : cases) ExpectCursorAfter(kTwoYears, c);
}

TEST(CursorTest, ShowsAtThePromptsAndTheConfirmationOnly) {
  const CursorCase cases[] = {
      {"", false, 0, 0},                                    // the main screen
      {" {Esc}", false, 0, 0},                              // an abandoned entry
      {" {Enter}{Enter}{Enter}2500{Enter}N", false, 0, 0},  // a saved run
      {"E", false, 0, 0},                                   // choosing a run
      {"E{Enter}", false, 0, 0},                            // the action prompt takes a hot letter
      {"E{Enter}D", true, 39, 66},                          // behind "KEY TO ABORT."
      {"E{Enter}C", true, 36, 70},                          // a change opens the date field
      {"P", true, 3, 23},                                   // behind the 0 of the pace chart's prompt
      {"P7", true, 3, 23},
      {"P7.", true, 3, 24},
      {"P7.5", true, 3, 25},
      {"P7{Enter}", false, 0, 0},  // the chart itself takes arrows
      {"{F10}", true, 36, 71},
      {"{F10}19", true, 36, 73},
      {"{F10}{Enter}", true, 36, 76},  // behind "(P)?"
      {"M", false, 0, 0},
      {"R", false, 0, 0},
      {"T", false, 0, 0},
      {"{F1}", false, 0, 0},
  };
  for (const CursorCase& c : cases) ExpectCursorAfter(kTwoYears, c);
}

TEST(CursorTest, EveryWaitOfAWholeEntryShowsItAtItsField) {
  // Seen at each wait while a run is entered, not just at the end: no field waits without it,
  // and the main screen never shows one.
  Session s;
  std::vector<TypingCursor> seen;
  s.device.Observe([&](const Display& display) { seen.push_back(display.ShownCursor()); });
  s.Start(kTwoYears, " MAR15{Enter}{Enter}6{Enter}4500{Enter}YX{Enter}");
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen.front().shown);
  EXPECT_FALSE(seen.back().shown);
  std::vector<int> rows;
  for (const TypingCursor& cursor : seen) {
    if (cursor.shown && (rows.empty() || rows.back() != cursor.row)) rows.push_back(cursor.row);
  }
  EXPECT_EQ(rows, (std::vector<int>{36, 37, 38, 39}));
  EXPECT_EQ(s.program.log.LastRun, 2);
}

}  // namespace
}  // namespace pacery
