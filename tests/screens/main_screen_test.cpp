// The main screen cell by cell, through the real start-up and main loop: the frame and side
// panel of an empty log, a log of three runs, and a log of 100 runs as the scroll keys move
// it, each against the layout of the screen written out by hand; then the colour rules,
// fields too wide for their column, and logs that no calendar would produce.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "screens/run_list.h"
#include "store/datafiles.h"
#include "store/dates.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ExpectCells;
using testing::Session;
using testing::TestRun;

// One row of the screen in two halves: the run list (columns 1 to 50) and the side panel
// (columns 51 to 80). Colours as in ExpectCells.
struct Half {
  std::string text;
  std::string colours;
};
struct ScreenRow {
  Half left;
  Half right;
};

const std::string kListRow = "║        │       │         │      │      │       ║";
const std::string kBlankHalf(30, ' ');

// The main screen of an empty log, row by row.
std::vector<ScreenRow> EmptyMainScreen() {
  std::vector<ScreenRow> rows(43, ScreenRow{{kListRow, ""}, {kBlankHalf, ""}});
  auto left = [&](int row, std::string text, std::string colours = "") {
    rows[row - 1].left = {text, colours};
  };
  auto right = [&](int row, std::string text, std::string colours = "") {
    rows[row - 1].right = {text, colours};
  };
  left(1, "╔════════╤═══════╤═════════╤══════╤══════╤═══════╗");
  left(2, "║  DATE  │       │         │      │LAST 7│LAST 30║");
  left(3, "║        │ MILES │   TIME  │ PACE │ DAYS │ DAYS  ║");
  left(4, "╟────────┼───────┼─────────┼──────┼──────┼───────╢");
  left(40, "╚════════╧═══════╧═════════╧══════╧══════╧═══════╝");
  left(41, "      0       0                        0       0  ", "F");
  left(42, "   RUNS    RACES                    YEAR    TOTAL ", "F");
  left(43, std::string(50, ' '));
  right(1, "╔══════════════╤════════════╗ ");
  right(2, "║PERSONAL BESTS│DATE/DIST   ║ ");
  right(3, "╟──────────────┼────────────╢ ");
  right(4, "║ 7-DAY SPAN   │            ║ ");
  right(5, "║              │            ║ ");
  right(6, "╟──────────────┼────────────╢ ");
  right(7, "║ 30-DAY SPAN  │            ║ ");
  right(8, "║              │            ║ ");
  right(9, "╚══════════════╧════════════╝ ");
  right(11, " < 3 MILES     < 12 MILES     ", "EEEEEEEEEE    99999999999     ");
  right(12, " < 6 MILES     < 15 MILES     ", "BBBBBBBBBB    DDDDDDDDDDD     ");
  right(13, " < 9 MILES     >= 15 MILES    ", "AAAAAAAAAA    CCCCCCCCCCCC    ");
  right(15, " PgUp  LAST 30 RUNS           ");
  right(16, " PgDn  NEXT 30 RUNS           ");
  right(17, " ↑     LAST RUN               ");
  right(18, " ↓     NEXT RUN               ");
  right(20, "        HOT KEYS              ", "F");
  right(21, "┌─────┬─────────────────────┐ ");
  right(22, "│ SPC │ ENTER A NEW RUN     │ ");
  right(23, "│ E   │ EDIT/INSERT/DELETE  │ ");
  right(24, "│ M   │ MONTHLY RUN STATS   │ ");
  right(25, "│ R   │ RACE STATISTICS     │ ");
  right(26, "│ T   │ TRAINING STATISTICS │ ");
  right(27, "│ P   │ PACE CHART          │ ");
  right(28, "│ F10 │ PRINT RUN STATS     │ ");
  right(29, "│ F1  │ ON-LINE HELP        │ ");
  right(30, "│ ESC │ QUIT/ABORT          │ ");
  right(31, "└─────┴─────────────────────┘ ");
  right(33, "╔═══════════════════════════╗ ");
  right(34, "║      STATUS/INFO BOX      ║ ");
  right(35, "╟───────────────────────────╢ ");
  for (int row = 36; row <= 39; ++row) right(row, "║                           ║ ");
  right(40, "╚═══════════════════════════╝ ");
  // The keys the hot-key box has no room for.
  right(41, " W     THE WEEKS              ");
  right(42, " B     BESTS BY DISTANCE      ");
  right(43, " G     GO TO A DATE  S SHOES  ");
  return rows;
}

void ExpectScreen(const Session& s, const std::vector<ScreenRow>& rows) {
  ASSERT_EQ(s.Screen().Rows(), 43);
  for (int row = 1; row <= 43; ++row) {
    const ScreenRow& expected = rows[static_cast<std::size_t>(row - 1)];
    ASSERT_EQ(testing::Cp437(expected.left.text).size(), 50u) << "row " << row;
    ASSERT_EQ(testing::Cp437(expected.right.text).size(), 30u) << "row " << row;
    ExpectCells(s.Screen(), row, 1, expected.left.text, expected.left.colours);
    ExpectCells(s.Screen(), row, 51, expected.right.text, expected.right.colours);
  }
}

TEST(MainScreenTest, EmptyLog) {
  Session s;
  EXPECT_FALSE(s.Run(""));
  ExpectScreen(s, EmptyMainScreen());
}

TEST(MainScreenTest, ThreeRuns) {
  Session s;
  WriteLogFiles(
      *s.dir,
      {{1994, 3, 5, 500, 2400, "SPRING 5M"}, {1994, 3, 9, 1500, 5400, ""}, {1994, 4, 12, 299, 1500, ""}});
  EXPECT_FALSE(s.Run(""));
  std::vector<ScreenRow> rows = EmptyMainScreen();
  rows[2].left = {"║  1994  │ MILES │   TIME  │ PACE │ DAYS │ DAYS  ║", ""};
  rows[4].left = {"║*MAR 5  │  5.00 │   40:00 │ 8:00 │  5.0 │   5.0 ║",
                  "7FAAA A  7  BBBB 7   BBBBB 7 BBBB 7  777 7   777 7"};
  rows[5].left = {"║ MAR 9  │ 15.00 │ 1:30:00 │ 6:00 │ 20.0 │  20.0 ║",
                  "7 AAA A  7 CCCCC 7 CCCCCCC 7 CCCC 7 FFFF 7  FFFF 7"};
  rows[6].left = {"║ APR 12 │  2.99 │   25:00 │ 8:22 │  3.0 │   3.0 ║",
                  "7 999 99 7  EEEE 7   EEEEE 7 EEEE 7  777 7   777 7"};
  rows[40].left = {"      3       1                       23      23  ", "F"};
  rows[3].right = {"║ 7-DAY SPAN   │MAR 9, 1994 ║ ", ""};
  rows[4].right = {"║              │ 20.0 MILES ║ ", ""};
  rows[6].right = {"║ 30-DAY SPAN  │MAR 9, 1994 ║ ", ""};
  rows[7].right = {"║              │ 20.0 MILES ║ ", ""};
  ExpectScreen(s, rows);
}

// A run every third day from 1 October 1993, 4.00 to 8.00 miles in turn at 8:00 a mile:
// 100 runs reaching 25 July 1994.
std::vector<TestRun> EveryThirdDay(int count) {
  using namespace std::chrono;
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const year_month_day ymd{sys_days{1993y / October / 1} + days{3 * i}};
    const int hundredths = 400 + (i % 5) * 100;
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), hundredths, hundredths * 480 / 100,
                    ""});
  }
  return runs;
}

TEST(MainScreenTest, HundredRunsFollowTheScrollKeys) {
  struct Case {
    const char* keys;
    std::string header;  // row 3, columns 1 to 10
    Half first;          // row 5
    Half last;           // row 39
    char totals_colour;
  } cases[] = {
      {"",
       "║  1994  │",
       {"║ APR 14 │  4.00 │   32:00 │ 8:00 │ 19.0 │  60.0 ║",
        "7 999 99 7  BBBB 7   BBBBB 7 BBBB 7 FFFF 7  FFFF 7"},
       {"║ JUL 25 │  8.00 │ 1:04:00 │ 8:00 │ 21.0 │  60.0 ║",
        "7 EEE EE 7  AAAA 7 AAAAAAA 7 AAAA 7 FFFF 7  FFFF 7"},
       'F'},
      {"{PgUp}{PgUp}",
       "║ 1993-94│",
       {"║ OCT 16 │  4.00 │   32:00 │ 8:00 │ 19.0 │  34.0 ║",
        "7 999 99 7  BBBB 7   BBBBB 7 BBBB 7 FFFF 7  7777 7"},
       {"║ JAN 26 │  8.00 │ 1:04:00 │ 8:00 │ 21.0 │  60.0 ║",
        "7 EEE EE 7  AAAA 7 AAAAAAA 7 AAAA 7 FFFF 7  FFFF 7"},
       '7'},
      {"{PgUp}{PgUp}{PgUp}{Up}",
       "║ 1993-94│",
       {"║ OCT 1  │  4.00 │   32:00 │ 8:00 │  4.0 │   4.0 ║",
        "7 999 9  7  BBBB 7   BBBBB 7 BBBB 7  777 7   777 7"},
       {"║ JAN 11 │  8.00 │ 1:04:00 │ 8:00 │ 21.0 │  60.0 ║",
        "7 EEE EE 7  AAAA 7 AAAAAAA 7 AAAA 7 FFFF 7  FFFF 7"},
       '7'},
      {"{PgUp}{PgUp}{PgUp}{PgDn}",
       "║ 1993-94│",
       {"║ DEC 30 │  4.00 │   32:00 │ 8:00 │ 19.0 │  60.0 ║",
        "7 CCC CC 7  BBBB 7   BBBBB 7 BBBB 7 FFFF 7  FFFF 7"},
       {"║ APR 11 │  8.00 │ 1:04:00 │ 8:00 │ 21.0 │  60.0 ║",
        "7 999 99 7  AAAA 7 AAAAAAA 7 AAAA 7 FFFF 7  FFFF 7"},
       '7'},
      {"{PgUp}{PgDn}",
       "║  1994  │",
       {"║ APR 14 │  4.00 │   32:00 │ 8:00 │ 19.0 │  60.0 ║",
        "7 999 99 7  BBBB 7   BBBBB 7 BBBB 7 FFFF 7  FFFF 7"},
       {"║ JUL 25 │  8.00 │ 1:04:00 │ 8:00 │ 21.0 │  60.0 ║",
        "7 EEE EE 7  AAAA 7 AAAAAAA 7 AAAA 7 FFFF 7  FFFF 7"},
       'F'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    WriteLogFiles(*s.dir, EveryThirdDay(100));
    EXPECT_FALSE(s.Run(c.keys));
    ExpectCells(s.Screen(), 3, 1, c.header);
    ExpectCells(s.Screen(), 5, 1, c.first.text, c.first.colours);
    ExpectCells(s.Screen(), 39, 1, c.last.text, c.last.colours);
    ExpectCells(s.Screen(), 41, 1, "    100       0                      416     600  ",
                std::string(1, c.totals_colour));
    ExpectCells(s.Screen(), 42, 1, "   RUNS    RACES                    YEAR    TOTAL ",
                std::string(1, c.totals_colour));
    ExpectCells(s.Screen(), 4, 51, "║ 7-DAY SPAN   │JUL 25, 1994║");
    ExpectCells(s.Screen(), 5, 51, "║              │ 21.0 MILES ║");
    ExpectCells(s.Screen(), 7, 51, "║ 30-DAY SPAN  │JUL 25, 1994║");
    ExpectCells(s.Screen(), 8, 51, "║              │ 60.0 MILES ║");
  }
}

// Starts a session on these runs and returns it waiting on the main screen.
std::unique_ptr<Session> Started(const std::vector<TestRun>& runs) {
  auto s = std::make_unique<Session>();
  WriteLogFiles(*s->dir, runs);
  EXPECT_FALSE(s->Run(""));
  return s;
}

TEST(RunListTest, DistanceBandsAndTheSeventyFivePercentRule) {
  // 20.00 miles is the best 7-day span; 15.00 (exactly 75 %) is bright, 14.99 is not.
  const auto s = Started({{1994, 6, 1, 2000, 9000, ""},
                          {1994, 7, 1, 1500, 6000, ""},
                          {1994, 8, 1, 1499, 6000, ""},
                          {1994, 9, 1, 300, 1200, ""},
                          {1994, 10, 1, 299, 1200, ""}});
  ExpectCells(s->Screen(), 5, 12, "20.00", "C");
  ExpectCells(s->Screen(), 5, 36, " 20.0", "F");
  ExpectCells(s->Screen(), 6, 12, "15.00", "C");
  ExpectCells(s->Screen(), 6, 20, "1:40:00", "C");
  ExpectCells(s->Screen(), 6, 29, " 6:40", "C");
  ExpectCells(s->Screen(), 6, 36, " 15.0", "F");
  ExpectCells(s->Screen(), 6, 44, " 15.0", "F");
  ExpectCells(s->Screen(), 7, 12, "14.99", "D");
  ExpectCells(s->Screen(), 7, 36, " 15.0", "7");  // 1499 shows as 15.0 but is under 75 %
  ExpectCells(s->Screen(), 8, 12, " 3.00", "B");
  ExpectCells(s->Screen(), 9, 12, " 2.99", "E");
  // JUN is the sixth colour, and JUL starts the cycle again.
  ExpectCells(s->Screen(), 5, 3, "JUN", "C");
  ExpectCells(s->Screen(), 6, 3, "JUL", "E");
  ExpectCells(s->Screen(), 9, 3, "OCT", "9");
}

TEST(RunListTest, RaceMarksFollowTheRunsOfThePage) {
  std::vector<TestRun> runs = EveryThirdDay(60);
  for (int i : {0, 3, 24, 25, 59}) runs[static_cast<std::size_t>(i)].race = "RACE " + std::to_string(i);
  Session s;
  WriteLogFiles(*s.dir, runs);
  EXPECT_FALSE(s.Run(""));  // runs 25..59: the races before the page are skipped
  std::string marks;
  for (int row = 5; row <= 39; ++row) marks += s.Text(row, 2, 1);
  EXPECT_EQ(marks, "*" + std::string(33, ' ') + "*");
  EXPECT_EQ(s.ColourAt(5, 2), 15);
  EXPECT_FALSE(s.Run("{PgUp}"));  // runs 0..34
  marks.clear();
  for (int row = 5; row <= 39; ++row) marks += s.Text(row, 2, 1);
  EXPECT_EQ(marks, "*  *" + std::string(20, ' ') + "**" + std::string(9, ' '));
}

TEST(RunListTest, ZeroBestsColourTheTotalsGrey) {
  const auto s = Started({{1994, 6, 1, 0, 1200, ""}, {1994, 6, 2, 0, 1300, ""}});
  ExpectCells(s->Screen(), 5, 12, " 0.00 │   20:00 │--:-- │  0.0 │   0.0",
              "EEEEE 7 EEEEEEE 7EEEEE 777777 7 77777");
  ExpectCells(s->Screen(), 4, 67, "JUN 2, 1994 ");
  ExpectCells(s->Screen(), 5, 67, "  0.0 MILES ");
}

TEST(RunListTest, FieldsTooWideForTheirColumnAreCutThere) {
  // 32000 seconds over 0.01 mile is a pace of 53333 minutes; 31 runs of 327.67 miles in one
  // week make a span total of 10157.77 miles, a total shown in full: in whole miles where the
  // tenth has no room.
  std::vector<TestRun> runs(31, TestRun{1994, 6, 1, 32767, 32000, ""});
  runs.push_back({1994, 6, 2, 1, 32000, ""});
  const auto s = Started(runs);
  ExpectCells(s->Screen(), 5, 1, "║ JUN 1  │ %327. │ 8:53:20 │ 1:38 │327.7 │ 327.7 ║", ".");
  ExpectCells(s->Screen(), 36, 1, "║ JUN 2  │  0.01 │ 8:53:20 │%5333 │10158 │ 10158 ║", ".");
  ExpectCells(s->Screen(), 40, 1, "╚════════╧═══════╧═════════╧══════╧══════╧═══════╝", ".");
  ExpectCells(s->Screen(), 5, 67, " 10158 MILES", ".");
  ExpectCells(s->Screen(), 5, 79, "║", ".");
  ExpectCells(s->Screen(), 41, 43, "10,158  ", ".");
}

// A span total keeps its tenth up to 999.9 and is shown in whole miles from 1,000 on, where
// the tenth has no room: ten runs of 99.99 on one day and one more of 0.04, 0.05 or 0.10.
TEST(RunListTest, ASpanOfAThousandMilesLosesItsTenth) {
  struct Case {
    int last;
    const char* span;
    const char* best;
  } cases[] = {
      {4, "999.9", "999.9 MILES "},
      {5, " 1000", "1000.0 MILES"},
      {10, " 1000", "1000.0 MILES"},
      {60, " 1001", "1000.5 MILES"},
  };
  for (const Case& c : cases) {
    std::vector<TestRun> runs(10, TestRun{1994, 6, 1, 9999, 32000, ""});
    runs.push_back({1994, 6, 1, c.last, 600, ""});
    const auto s = Started(runs);
    EXPECT_EQ(s->Text(15, 36, 6), std::string(c.span) + " ") << c.last;
    EXPECT_EQ(s->Text(15, 43, 7), std::string(" ") + c.span + " ") << c.last;
    EXPECT_EQ(s->Text(5, 67, 12), c.best) << c.last;
  }
}

TEST(RunListTest, EmptiedLogBlanksTheListTheBestsAndTheYear) {
  auto s = Started({{1994, 6, 1, 500, 2400, ""}, {1995, 1, 2, 600, 2400, ""}});
  ExpectCells(s->Screen(), 3, 1, "║ 1994-95│", ".");
  s->program.log = Log{};
  ShowNewest(s->program.ListWindow, -1);
  DrawRunList(s->program);
  std::vector<ScreenRow> rows = EmptyMainScreen();
  ExpectScreen(*s, rows);
}

TEST(RunListTest, ShorterValuesLeaveNothingOfLongerOnes) {
  auto s = Started({{1993, 10, 23, 500, 2400, ""}});
  ExpectCells(s->Screen(), 4, 67, "OCT 23, 1993", ".");
  s->program.log.runs.date[0] = MakeDateCode(1994, 3, 5);
  DrawRunList(s->program);
  ExpectCells(s->Screen(), 4, 67, "MAR 5, 1994 ║", ".");
}

TEST(RunListTest, AWindowOutsideTheLogIsDrawnInsideIt) {
  auto s = Started(EveryThirdDay(40));
  s->program.ListWindow = {-7, 60};
  DrawRunList(s->program);
  ExpectCells(s->Screen(), 5, 3, "OCT 1 ", ".");
  ExpectCells(s->Screen(), 39, 3, "JAN 11", ".");
}

// Records written by something other than Pacery: dates out of order and out of the
// calendar, nothing or less than nothing run, races pointing anywhere, descriptions of
// control and high bytes. All of it loads, shows and scrolls without touching the frame.
std::string ForeignRunFile() {
  auto record = [](int date, int distance, int time) { return RunRecord(date, distance, time); };
  std::string bytes;
  bytes += record(MakeDateCode(1999, 5, 1), 500, 2400);
  bytes += record(MakeDateCode(1993, 1, 1), 500, 2400);  // earlier than the run before
  bytes += record(MakeDateCode(1994, 0, 5), 300, 1500);  // month 0
  bytes += record(MakeDateCode(1994, 13, 5), 300, 1500);
  bytes += record(MakeDateCode(1994, 19, 99), 300, 1500);  // month 19, day 99
  bytes += record(MakeDateCode(1994, 6, 0), 300, 1500);
  bytes += record(MakeDateCode(1994, 6, 1), 0, 0);
  bytes += record(MakeDateCode(1994, 6, 2), -32768, -32768);
  bytes += record(MakeDateCode(1994, 6, 3), -1, 32767);
  bytes += record(32767, 32767, 1);
  bytes += std::string("\xff\xff\x01\x00\x01\x00", 6);  // the last storable day
  bytes += std::string("\x99\x7f\x10\x00\x10\x00", 6);  // 32665: 2008, month 6, day 65
  for (int i = 0; i < 60; ++i) bytes += record(MakeDateCode(1995, 1 + i % 12, 1 + i % 28), 100 * i, 60 * i);
  return bytes;
}

std::string ForeignRaceFile() {
  std::string bytes;
  bytes += RaceRecord(5000, "FAR BEYOND");
  bytes += RaceRecord(3, std::string("\x01\x02\x1b\x7f\x80\xff\x00", 7));
  bytes += RaceRecord(3, "REPEATED");
  bytes += RaceRecord(-5, "NEGATIVE");
  bytes += RaceRecord(1, "OUT OF ORDER");
  bytes += RaceRecord(2000, "NO RUN");
  bytes += RaceRecord(40, std::string("\xb3\xba\xc4\xcd\x0d\x0a\x09\x08", 8));
  return bytes;
}

// The start-up screen comes first; the main screen is the 43-row text screen.
bool OnMainScreen(const Display& display) {
  return display.mode == DisplayMode::Text && display.console.Rows() == 43;
}

// The frame characters that the run list must never overwrite.
void ExpectFrameIntact(const Console& console) {
  for (int row = 1; row <= 40; ++row) {
    for (int column : {1, 10, 18, 28, 35, 42, 50}) {
      const int code = console.At(row, column).code;
      ASSERT_TRUE(code >= 179 && code <= 218) << "row " << row << " column " << column << " holds " << code;
    }
  }
  for (int row = 1; row <= 9; ++row) {
    for (int column : {51, 66, 79}) {
      ASSERT_GE(console.At(row, column).code, 179) << "row " << row << " column " << column;
    }
  }
}

TEST(ForeignFilesTest, LoadShowAndScrollWithoutHarm) {
  Session s;
  s.dir->Write("PACERY.RUN", ForeignRunFile());
  s.dir->Write("RACES.RUN", ForeignRaceFile());
  int waits = 0;
  s.device.Observe([&](const Display& display) {
    if (!OnMainScreen(display)) return;
    ++waits;
    ExpectFrameIntact(display.console);
  });
  EXPECT_FALSE(s.Run("{PgUp}{PgUp}{Up}{Up}{Down}{PgDn}{PgDn}{PgUp}{PgUp}{PgUp}"));
  EXPECT_EQ(waits, 11);
  EXPECT_EQ(s.program.log.LastRun, 71);
  EXPECT_EQ(s.program.log.LastRace, 6);
  // The page 0..34 as the keys left it: what can be shown is shown.
  ExpectCells(s.Screen(), 5, 2, " MAY 1 ", ".");
  ExpectCells(s.Screen(), 6, 2, " JAN 1 ", ".");  // the race cursor stops at the far race first
  ExpectCells(s.Screen(), 7, 2, " ??? 5 ", ".");
  ExpectCells(s.Screen(), 9, 2, " ??? 99", ".");
  ExpectCells(s.Screen(), 10, 2, " JUN 0 ", ".");
  ExpectCells(s.Screen(), 11, 12, " 0.00 │", ".");
  ExpectCells(s.Screen(), 11, 29, "--:--", ".");
  ExpectCells(s.Screen(), 12, 12, "%-327", ".");
  ExpectCells(s.Screen(), 15, 2, " APR 18", ".");
  ExpectCells(s.Screen(), 3, 1, "║ 1999-95│", ".");
}

TEST(ForeignFilesTest, RandomBytesNeverBreakTheScreen) {
  std::mt19937 random(1994);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    Session s;
    std::string runs(static_cast<std::size_t>(random() % 12001), '\0');
    for (char& c : runs) c = static_cast<char>(random());
    std::string races(static_cast<std::size_t>(random() % 4201), '\0');
    for (char& c : races) c = static_cast<char>(random() % 4 == 0 ? ' ' : random());
    s.dir->Write("PACERY.RUN", runs);
    s.dir->Write("RACES.RUN", races);
    s.device.Observe([](const Display& display) {
      if (OnMainScreen(display)) ExpectFrameIntact(display.console);
    });
    EXPECT_FALSE(s.Run("{PgUp}{Up}{PgUp}{Down}{PgDn}{PgDn}"));
    EXPECT_LE(s.program.log.LastRun, 1999);
    EXPECT_LE(s.program.log.LastRace, 199);
  }
}

}  // namespace
}  // namespace pacery
