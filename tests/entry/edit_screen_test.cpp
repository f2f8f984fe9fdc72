// The edit screen through the real program: the marker and its moves over the run list,
// the action prompt and the delete confirmation in their colours, and every case of
// deleting a run with the records it writes.
#include <gtest/gtest.h>

#include "entry_logs.h"

namespace pacery {
namespace {

using testing::After;
using testing::EmptyRaceBytes;
using testing::EmptyRunBytes;
using testing::RaceBytes;
using testing::RaceLog;
using testing::RunBytes;
using testing::Session;
using testing::TestRun;

using Records = std::vector<int>;
constexpr char kMarker = 27;

// The rows of the list where the marker stands (column 9 holding the left arrow).
std::vector<int> MarkerRows(const Session& s) {
  std::vector<int> rows;
  for (int row = 5; row <= 39; ++row) {
    if (s.Text(row, 9, 1)[0] == kMarker) rows.push_back(row);
  }
  return rows;
}

TEST(EditScreenTest, OpensWithTheMarkerOnTheLastRunShown) {
  const auto s = After(RaceLog(), "E");
  EXPECT_EQ(s->Text(34, 52, 27), "       EDIT OLD DATA       ");
  EXPECT_EQ(s->ColourAt(34, 58), 31);
  EXPECT_EQ(s->Text(36, 53, 21), "USE THE ARROW KEYS TO");
  EXPECT_EQ(s->Text(37, 53, 24), "FIND THE RUN YOU WANT TO");
  EXPECT_EQ(s->Text(38, 53, 25), "CHANGE, THEN HIT <ENTER>.");
  EXPECT_EQ(s->ColourAt(38, 53), 15);
  EXPECT_EQ(MarkerRows(*s), std::vector<int>{9});
  EXPECT_EQ(s->ColourAt(9, 9), 15);
}

// 100 runs, the window on runs 65 to 99 and the marker on run 99 to begin with.
TEST(EditScreenTest, MarkerMovesAndTheWindowFollows) {
  struct Case {
    const char* keys;
    int top;
    int bottom;
    int marker_row;
  } cases[] = {
      {"", 65, 99, 39},
      {"{Up}", 65, 99, 38},
      {"{Down}", 65, 99, 39},
      {"{PgDn}", 65, 99, 39},
      {"{PgUp}", 65, 99, 9},
      {"{PgUp}{Up}{Up}{Up}{Up}{Up}", 64, 98, 5},
      {"{PgUp}{PgUp}", 35, 69, 9},
      {"{PgUp}{PgUp}{PgUp}{PgUp}", 0, 34, 5},
      {"{PgUp}{PgUp}{PgUp}{PgUp}{Up}{PgUp}", 0, 34, 5},
      {"{PgUp}{PgUp}{PgUp}{PgUp}{PgDn}", 0, 34, 35},
      {"{PgUp}{PgUp}{PgUp}{PgUp}{PgDn}{PgDn}{Down}{Down}{Down}{Down}{Down}", 31, 65, 39},
      {"{PgUp}{PgUp}{PgUp}{PgUp}{PgDn}{PgDn}{PgDn}{PgDn}", 65, 99, 39},
      {"HPIQhpiq{Left}{Right}", 65, 99, 39},
  };
  for (const Case& c : cases) {
    const auto s = After(testing::DailyRuns(100), std::string("E") + c.keys);
    EXPECT_EQ(s->program.ListWindow.top, c.top) << c.keys;
    EXPECT_EQ(s->program.ListWindow.bottom, c.bottom) << c.keys;
    EXPECT_EQ(MarkerRows(*s), std::vector<int>{c.marker_row}) << c.keys;
    // The list shows the window's first run on row 5: day of month of run `top`.
    EXPECT_EQ(s->Text(5, 7, 2), (std::to_string(1 + c.top % 28) + " ").substr(0, 2)) << c.keys;
  }
}

// The window on runs 30 to 64 and the marker on run 40: PgUp takes the marker to run 10 and
// the list to runs 0 to 34, a second PgUp the marker to run 0 without moving the list.
TEST(EditScreenTest, PageUpFromTheMiddleOfAPage) {
  std::string keys = "{PgUp}{PgUp}{PgUp}{PgDn}E";
  for (int i = 0; i < 24; ++i) keys += "{Up}";
  const auto on_40 = After(testing::DailyRuns(100), keys);
  EXPECT_EQ(on_40->program.ListWindow.top, 30);
  EXPECT_EQ(MarkerRows(*on_40), std::vector<int>{15});
  const auto once = After(testing::DailyRuns(100), keys + "{PgUp}");
  EXPECT_EQ(once->program.ListWindow.top, 0);
  EXPECT_EQ(once->program.ListWindow.bottom, 34);
  EXPECT_EQ(MarkerRows(*once), std::vector<int>{15});
  const auto twice = After(testing::DailyRuns(100), keys + "{PgUp}{PgUp}");
  EXPECT_EQ(twice->program.ListWindow.top, 0);
  EXPECT_EQ(MarkerRows(*twice), std::vector<int>{5});
}

TEST(EditScreenTest, EscEndsWithTheMarkerGoneAndTheBoxPlain) {
  for (const char* keys : {"E{Esc}", "E{Up}{Esc}", "E{Enter}{Esc}", "E{Enter}D{Esc}", "E{Enter}DN",
                           "E{Enter}D{Enter}", "E{Enter}D{Down}", "E{Enter}DX"}) {
    const auto s = After(RaceLog(), keys);
    EXPECT_EQ(MarkerRows(*s), std::vector<int>{}) << keys;
    EXPECT_EQ(s->Text(34, 52, 27), "      STATUS/INFO BOX      ") << keys;
    EXPECT_EQ(s->ColourAt(34, 58), 7) << keys;
    for (int row = 36; row <= 39; ++row) EXPECT_EQ(s->Text(row, 52, 27), std::string(27, ' ')) << keys << row;
    EXPECT_EQ(s->program.log.LastRun, 4) << keys;
    EXPECT_EQ(s->recorded.writes.size(), 0u) << keys;
    // Nothing of the refused key reaches the main screen (Down would not scroll, but P
    // would open the pace chart and clear the screen).
    EXPECT_EQ(s->Text(2, 4, 4), "DATE") << keys;
  }
}

TEST(EditScreenTest, ActionPromptInItsColours) {
  const auto s = After(RaceLog(), "E{Up}{Up}{Enter}");
  struct Piece {
    int row;
    int column;
    const char* text;
    int colour;
  } pieces[] = {
      {36, 53, "HIT ", 15},
      {36, 57, "D", 10},
      {36, 58, ", ", 15},
      {36, 60, "C", 10},
      {36, 61, ", OR ", 15},
      {36, 66, "I", 10},
      {36, 67, " TO ", 15},
      {36, 71, "DELETE", 12},
      {37, 53, "OR ", 15},
      {37, 56, "CHANGE", 12},
      {37, 62, " THE DATA FOR ", 15},
      {38, 53, "MAR 1, 1994", 10},
      {38, 64, ", OR TO ", 15},
      {39, 53, "INSERT", 12},
      {39, 59, " NEW DATA.", 15},
  };
  for (const Piece& p : pieces) {
    const int length = static_cast<int>(std::string(p.text).size());
    EXPECT_EQ(s->Text(p.row, p.column, length), p.text) << p.text;
    for (int i = 0; i < length; ++i) EXPECT_EQ(s->ColourAt(p.row, p.column + i), p.colour) << p.text << i;
  }
  EXPECT_EQ(s->Text(36, 77, 2), "  ");
  EXPECT_EQ(MarkerRows(*s), std::vector<int>{7});
  // A two-digit day takes one place more.
  EXPECT_EQ(After(RaceLog(), "E{PgUp}{Enter}")->Text(38, 53, 20), "JAN 10, 1994, OR TO ");
}

TEST(EditScreenTest, DeleteConfirmationInItsColours) {
  const auto s = After(RaceLog(), "E{Enter}d");
  EXPECT_EQ(s->Text(36, 53, 25), "ARE YOU SURE YOU WANT TO ");
  EXPECT_EQ(s->Text(37, 53, 25), "DELETE THIS RUN?  PRESS  ");
  EXPECT_EQ(s->Text(38, 53, 25), "Y TO CONFIRM, ANY OTHER  ");
  EXPECT_EQ(s->Text(39, 53, 25), "KEY TO ABORT.            ");
  EXPECT_EQ(s->ColourAt(38, 53), 10);
  EXPECT_EQ(s->ColourAt(38, 54), 15);
  EXPECT_EQ(s->ColourAt(36, 53), 15);
}

TEST(DeleteRunTest, ARaceRunTakesItsRaceAlong) {
  Session s;
  s.Start(RaceLog(), "E{Up}{Up}{Up}{Enter}DY");
  const Log& log = s.program.log;
  EXPECT_EQ(log.LastRun, 3);
  EXPECT_EQ(log.LastRace, 0);
  EXPECT_EQ(log.races.run[0], 2);
  EXPECT_EQ(log.races.description[0], "HALF");
  EXPECT_EQ(log.races.run[1], NO_RUN);
  EXPECT_EQ(log.races.description[1], "");
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{2, 3, 4, 5}));
  EXPECT_EQ(s.Written("RACES.RUN"), (Records{1, 2}));
  EXPECT_EQ(s.RunRecordOnDisk(2), RunBytes(4301, 500, 2000));
  EXPECT_EQ(s.RunRecordOnDisk(4), RunBytes(4501, 800, 3600));
  EXPECT_EQ(s.RunRecordOnDisk(5), EmptyRunBytes());
  EXPECT_EQ(s.RaceRecordOnDisk(1), RaceBytes(2, "HALF"));
  EXPECT_EQ(s.RaceRecordOnDisk(2), EmptyRaceBytes());
  EXPECT_EQ(log.TotalHundredths, 3531 - 620);
  EXPECT_EQ(log.YearHundredths, 3531 - 620);
  EXPECT_EQ(s.recorded.write_openings, 2);
  EXPECT_EQ(s.Text(7, 2, 1), "*");
  EXPECT_EQ(s.Text(6, 2, 1), " ");
  EXPECT_EQ(s.Text(41, 12, 4), "   1");
  Session again(s.dir);
  again.Run("");
  EXPECT_EQ(testing::Describe(again.program.log), testing::Describe(log));
}

TEST(DeleteRunTest, AnOrdinaryRunRenumbersOnlyTheRacesAfterIt) {
  Session s;
  s.Start(RaceLog(), "E{Up}{Up}{Enter}DY");
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{3, 4, 5}));
  EXPECT_EQ(s.Written("RACES.RUN"), Records{2});
  EXPECT_EQ(s.RaceRecordOnDisk(1), RaceBytes(1, "10K CLASSIC"));
  EXPECT_EQ(s.RaceRecordOnDisk(2), RaceBytes(2, "HALF"));
  EXPECT_EQ(s.program.log.LastRace, 1);
}

TEST(DeleteRunTest, TheNewestRunLeavesAnEmptyRecordAndTheRacesAlone) {
  Session s;
  s.Start(RaceLog(), "E{Enter}Dy");
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{5});
  EXPECT_EQ(s.Written("RACES.RUN"), Records{});
  EXPECT_EQ(s.RunRecordOnDisk(5), EmptyRunBytes());
  EXPECT_EQ(s.recorded.write_openings, 1);
  // The list has four runs now; the row of the deleted one is blank.
  EXPECT_EQ(s.Text(9, 12, 5), "     ");
  EXPECT_EQ(s.Text(8, 12, 5), "13.11");
}

TEST(DeleteRunTest, TheOnlyRunLeavesAnEmptyLog) {
  Session s;
  s.Start({{1994, 3, 1, 500, 2400, "ONLY"}}, "E{Enter}DY");
  const Log& log = s.program.log;
  EXPECT_EQ(log.LastRun, -1);
  EXPECT_EQ(log.LastRace, -1);
  EXPECT_EQ(s.program.ListWindow.top, 0);
  EXPECT_EQ(s.program.ListWindow.bottom, -1);
  EXPECT_EQ(log.bests.Best7, 0);
  EXPECT_EQ(log.YearHundredths, 0);
  EXPECT_EQ(s.RunRecordOnDisk(1), EmptyRunBytes());
  EXPECT_EQ(s.RaceRecordOnDisk(1), EmptyRaceBytes());
  EXPECT_EQ(s.Text(5, 2, 7), std::string(7, ' '));
  EXPECT_EQ(s.Text(5, 12, 5), std::string(5, ' '));
  EXPECT_EQ(s.Text(41, 3, 5), "    0");
}

TEST(DeleteRunTest, TheLastRunOfAFullWindowMovesTheWindowUp) {
  Session s;
  s.Start(testing::DailyRuns(40), "E{Enter}DY");
  EXPECT_EQ(s.program.log.LastRun, 38);
  EXPECT_EQ(s.program.ListWindow.top, 4);
  EXPECT_EQ(s.program.ListWindow.bottom, 38);
  // A window that does not reach the newest run stays where it is.
  Session earlier;
  earlier.Start(testing::DailyRuns(40), "{PgUp}E{Enter}DY");
  EXPECT_EQ(earlier.program.ListWindow.top, 0);
  EXPECT_EQ(earlier.program.ListWindow.bottom, 34);
  EXPECT_EQ(earlier.Written("PACERY.RUN").front(), 35);
  EXPECT_EQ(earlier.Written("PACERY.RUN").back(), 40);
  EXPECT_EQ(earlier.RunRecordOnDisk(40), testing::EmptyRunBytes());
}

TEST(DeleteRunTest, TheBestsAndYearMilesAreRecomputed) {
  std::vector<TestRun> runs = {{1994, 3, 1, 500, 2400, ""},
                               {1994, 3, 2, 2000, 9000, ""},
                               {1994, 6, 1, 600, 2400, ""},
                               {1995, 1, 5, 400, 3000, ""}};
  Session s;
  s.Start(runs, "E{Up}{Up}{Enter}DY");
  EXPECT_EQ(s.program.log.bests.Best7, 600);
  EXPECT_EQ(s.program.log.bests.Best7End, 1);
  EXPECT_EQ(s.program.log.bests.Best30, 600);
  // The only run of the last year deleted: YearHundredths is the total of the new last year.
  Session year;
  year.Start(runs, "E{Enter}DY");
  EXPECT_EQ(year.program.log.YearHundredths, 3100);
}

}  // namespace
}  // namespace pacery
