// The main loop through the headless frontend: start-up, the scroll keys and quitting.
#include <gtest/gtest.h>

#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

// Drives the whole program with scripted keys over log files written beforehand, then checks the
// list window, the log, the files on disk and the screen text. The log must be on disk before Run,
// since start-up reads it there. Run gives true once the program has quit and false when the keys
// run out first. DailyRuns makes valid dates in rising order by using 28 days in each month, 336 a
// year: index 335 is 28 December 1994 and index 336 is 1 January 1995.
std::vector<TestRun> DailyRuns(int count) {
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i)
    runs.push_back({1994 + i / 336, 1 + i / 28 % 12, 1 + i % 28, 300 + i % 1000, 1500, ""});
  return runs;
}

TEST(MainLoopTest, EscQuitsToTheShortScreenInGrey) {
  Session s;
  EXPECT_TRUE(s.Run("{Esc}"));
  EXPECT_EQ(s.Screen().Rows(), 25);
  EXPECT_EQ(s.Screen().Colour(), TextColour{7});
  EXPECT_EQ(s.Text(1, 1, 80), std::string(80, ' '));
}

TEST(MainLoopTest, StartsOnTheNewestRuns) {
  Session s;
  WriteLogFiles(*s.dir, DailyRuns(100));
  EXPECT_FALSE(s.Run(""));
  EXPECT_EQ(s.Screen().Rows(), 43);
  EXPECT_EQ(s.program.ListWindow.top, 65);
  EXPECT_EQ(s.program.ListWindow.bottom, 99);
}

// The window holds 35 runs, with both ends inclusive. Up to 35 runs it starts at 0; from 36 on,
// top is the count less 35, so 2000 runs give 1965 to 1999. An empty log gives bottom -1, one
// below top.
TEST(MainLoopTest, StartUpPlacesTheWindowOnTheNewestRuns) {
  struct Case {
    int runs;
    int top;
    int bottom;
  } cases[] = {{0, 0, -1},
               {1, 0, 0},
               {34, 0, 33},
               {35, 0, 34},
               {36, 1, 35},
               {2000, 1965, 1999},
               {kMaxRuns, kMaxRuns - 35, kMaxRuns - 1}};
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, DailyRuns(c.runs));
    EXPECT_FALSE(s.Run(""));
    EXPECT_EQ(s.program.log.LastRun, c.runs - 1);
    EXPECT_EQ(s.program.ListWindow.top, c.top) << c.runs;
    EXPECT_EQ(s.program.ListWindow.bottom, c.bottom) << c.runs;
  }
}

TEST(MainLoopTest, NewOnTheCommandLineBacksUpAndStartsAnEmptyLog) {
  auto dir = std::make_shared<testing::TempDir>();
  WriteLogFiles(*dir, DailyRuns(40));
  // Read before the program runs, because the start replaces both files and the backups must match
  // these bytes.
  const std::string runs = dir->Read("PACERY.RUN");
  const std::string races = dir->Read("RACES.RUN");
  // The leading blank and the small letters are part of the test: the word must be recognised in
  // spite of both.
  Session s(dir, " new");
  EXPECT_FALSE(s.Run(""));
  EXPECT_EQ(s.program.log.LastRun, -1);
  EXPECT_EQ(s.program.notice, "");
  EXPECT_EQ(s.File("PACERY.BAK"), runs);
  EXPECT_EQ(s.File("RACES.BAK"), races);
  EXPECT_EQ(s.File("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_EQ(s.Text(41, 3, 5), "    0");
}

// A page moves 30 runs, so 5 stay in view: top goes 65, 35, 5, then stops at 0 instead of -25. The
// plain letters I, Q and H share their codes with the scan codes of PgUp, PgDn and Up, and must
// not scroll.
TEST(MainLoopTest, ScrollKeysMoveTheWindowByThePartsTable) {
  struct Case {
    const char* keys;
    int top;
    int bottom;
  } cases[] = {
      {"{PgUp}", 35, 69},
      {"{PgUp}{PgUp}", 5, 39},
      {"{PgUp}{PgUp}{PgUp}", 0, 34},
      {"{PgUp}{PgUp}{PgUp}{PgDn}", 30, 64},
      {"{Down}", 65, 99},
      {"{Up}", 64, 98},
      {"{Up}{Up}{Down}", 64, 98},
      {"{Right}IQHD;", 65, 99},
      {"{PgUp}{PgUp}{PgUp}{Up}", 0, 34},
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, DailyRuns(100));
    s.Run(c.keys);
    EXPECT_EQ(s.program.ListWindow.top, c.top) << c.keys;
    EXPECT_EQ(s.program.ListWindow.bottom, c.bottom) << c.keys;
  }
}

TEST(MainLoopTest, EmptyLogKeepsAnEmptyWindow) {
  Session s;
  s.Run("{Up}{PgUp}{Down}{PgDn}EMRT{F10}");
  EXPECT_EQ(s.program.ListWindow.top, 0);
  EXPECT_EQ(s.program.ListWindow.bottom, -1);
  EXPECT_EQ(s.program.log.LastRun, -1);
}

// A hot key that cannot act says why on the status box's last row, until the next key.
TEST(MainLoopTest, ARefusedHotKeySaysWhy) {
  struct Case {
    int runs;
    bool races;
    const char* keys;
    const char* reason;
  } cases[] = {
      {0, false, "E", "NO RUNS YET"},     {0, false, "m", "NO RUNS YET"},
      {0, false, "T", "NO RUNS YET"},     {0, false, "{F10}", "NO RUNS YET"},
      {0, false, "R", "NO RACES YET"},    {3, false, "R", "NO RACES YET"},
      {kMaxRuns, false, " ", "LOG FULL"}, {kMaxRuns, false, "E{Enter}I", "LOG FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    std::vector<TestRun> runs = DailyRuns(c.runs);
    WriteLogFiles(*s.dir, runs);
    s.Run(c.keys);
    std::string shown = " " + std::string(c.reason);
    // Padding to the full 27 cells makes leftovers of an earlier text fail the comparison too.
    shown.resize(27, ' ');
    EXPECT_EQ(s.Text(39, 52, 27), shown);
    EXPECT_EQ(s.ColourAt(39, 53), 15);
    // A refused key leaves the log's length as it was, also when the log is full.
    EXPECT_EQ(s.program.log.LastRun, c.runs - 1);
  }
  // The next key takes the reason away and does its own work; the edit screen's last
  // prompt line comes back as it was.
  Session empty;
  empty.Run("E{Down}");
  EXPECT_EQ(empty.Text(39, 52, 27), std::string(27, ' '));
  Session full;
  WriteLogFiles(*full.dir, DailyRuns(kMaxRuns));
  full.Run("E{Enter}Ix");
  EXPECT_EQ(full.Text(39, 53, 16), "INSERT NEW DATA.");
  // Colour 12 tells the restored prompt from the reason, which is shown in 15.
  EXPECT_EQ(full.ColourAt(39, 53), 12);
  // The keys that always act say nothing.
  Session quiet;
  // Even with no runs to scroll through, these two keys give no reason.
  quiet.Run("{Up}{PgDn}");
  EXPECT_EQ(quiet.Text(39, 52, 27), std::string(27, ' '));
}

// The way to the runner closing (a lost terminal, a closed window, Esc on the notice that the
// terminal is too small) wherever the runner stands: the program ends as Esc from there ends
// it, through every screen back to the main loop, within a few keys; an entry not yet
// accepted is dropped and the files stay as they were.
TEST(MainLoopTest, ClosingAnywhereEndsAsEscDoesAndChangesNoFile) {
  std::vector<TestRun> runs = DailyRuns(40);
  runs[10].race = "CITY 10K";
  const char* scripts[] = {
      "",  // on the title screen
      "{Down}",
      " ",
      " NOV 3",
      " {Enter}",
      " {Enter}{Enter}5.5",
      " {Enter}{Enter}{Enter}123",
      " {Enter}{Enter}{Enter}{Enter}",
      " {Enter}{Enter}{Enter}{Enter}Y",
      " {Enter}{Enter}{Enter}{Enter}YFAST",
      "E",
      "E{Up}{Up}",
      "E{Enter}",
      "E{Enter}C",
      "E{Enter}C{Enter}{Enter}7",
      "E{Enter}D",
      "E{Enter}I",
      "M",
      "R",
      "T",
      "T{PgDn}",
      "P",
      "P5",
      "P5{Enter}",
      "P5{Enter}{Up}",
      "{F1}",
      "{F1}{PgDn}",
      "{F10}",
      "{F10}2",
      "{F10}{Enter}",
      "G",
      "GNOV",
      "W",
      "B",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Session s;
    WriteLogFiles(*s.dir, runs);
    const std::string run_file = s.File("PACERY.RUN");
    const std::string race_file = s.File("RACES.RUN");
    s.device.CloseAfterKeys();
    EXPECT_TRUE(s.Run(script)) << "the program ended";
    EXPECT_GE(s.device.KeysSinceClosed(), 1);
    EXPECT_LE(s.device.KeysSinceClosed(), 6);
    EXPECT_EQ(s.Screen().Rows(), 25) << "left as Esc on the main screen leaves";
    EXPECT_EQ(s.File("PACERY.RUN"), run_file);
    EXPECT_EQ(s.File("RACES.RUN"), race_file);
    EXPECT_TRUE(s.recorded.writes.empty());
  }
}

// A screen that went on waiting after the way closed would spin for ever; past as many Esc
// as any chain of screens takes, the wait gives up and the main loop ends the program.
TEST(MainLoopTest, AWaitLongAfterClosingEndsTheProgram) {
  HeadlessDevice device;
  Display display;
  Keyboard keyboard(device, display);
  device.CloseAfterKeys();
  EXPECT_EQ(keyboard.WaitKey(), keys::kEsc) << "the wait that finds the way closed";
  for (int i = 0; i < kMostEscToEnd; ++i) EXPECT_EQ(keyboard.WaitKey(), keys::kEsc);
  EXPECT_THROW(keyboard.WaitKey(), RunnerGone);
}

}  // namespace
}  // namespace pacery
