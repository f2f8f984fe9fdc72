// The training statistics through the headless frontend: T on the main screen, the summary
// by exact distance, the fixed parts, the count classes and the paging that counts only
// the distances shown; expected cells come from the screen's layout.
#include <gtest/gtest.h>

#include "report_checks.h"
#include "support/screen_check.h"

namespace pacery {
namespace {

using testing::Cp437;
using testing::ExpectCells;
using testing::Session;
using testing::SpanColour;
using testing::TestRun;

// One list row between the frame's lines.
std::string SummaryRow(const std::string& mark, const std::string& miles, const std::string& runs,
                       const std::string& time, const std::string& date, const std::string& pace,
                       const std::string& average) {
  return Cp437("║" + mark + miles + " │" + runs + " │ " + time + " │ " + date + " │ " + pace + " │" +
               average + " ║");
}

const std::string kBlankRow =
    SummaryRow(" ", "     ", "    ", "       ", std::string(12, ' '), "     ", "     ");

std::vector<TestRun> Summarised() {
  std::vector<TestRun> runs = {
      {1993, 3, 1, 310, 1600, ""},  {1993, 3, 5, 310, 1500, ""},  {1993, 4, 1, 310, 1700, ""},
      {1993, 4, 2, 311, 1500, ""},  {1994, 1, 10, 500, 2400, ""}, {1994, 2, 10, 500, 2400, ""},
      {1994, 3, 1, 1000, 3600, ""},
  };
  for (int i = 0; i < 10; ++i) runs.push_back({1995, 5, 1 + i, 621, 2400 + 10 * i, i == 4 ? "CITY 10K" : ""});
  runs.push_back({1996, 4, 1, 1311, 5700, "HALF"});
  runs.push_back({1996, 5, 1, 1311, 5800, "HALF AGAIN"});
  runs.push_back({1996, 12, 1, 0, 1200, ""});  // only a foreign run file holds a distance of 0
  return runs;
}

// Distances 3.00 to 3.49 miles, one run each, and every fifth of them run twice.
std::vector<TestRun> FiftyDistances() {
  std::vector<TestRun> runs;
  for (int i = 0; i < 50; ++i) {
    const int times = i % 5 == 0 ? 2 : 1;
    for (int k = 0; k < times; ++k) runs.push_back({1994, 1 + i / 5, 1 + 2 * (i % 5) + k, 300 + i, 1500, ""});
  }
  return runs;
}

// Distances 3.00 to 3.99 miles; the even ones are run twice.
std::vector<TestRun> HundredDistances() {
  std::vector<TestRun> runs;
  for (int i = 0; i < 100; ++i) {
    for (int k = 0; k < (i % 2 == 0 ? 2 : 1); ++k)
      runs.push_back({1994, 1 + i / 10, 1 + 2 * (i % 10) + k, 300 + i, 1500, ""});
  }
  return runs;
}

// The distance shown on each list row, "" for a blank row.
std::vector<std::string> ListedMiles(const Session& s) {
  std::vector<std::string> miles;
  for (int row = 5; row <= 39; ++row) {
    const std::string text = s.Text(row, 3, 5);
    miles.push_back(text == "     " ? "" : text);
  }
  return miles;
}

std::vector<std::string> MilesFrom(int first_hundredths, int step, int count) {
  std::vector<std::string> miles;
  for (int i = 0; i < 35; ++i) {
    if (i >= count) {
      miles.push_back("");
      continue;
    }
    const int h = first_hundredths + step * i;
    miles.push_back(" " + std::to_string(h / 100) + "." + std::to_string(h % 100 / 10) +
                    std::to_string(h % 10));
  }
  return miles;
}

TEST(TrainingStatisticsTest, FixedPartsAndLegends) {
  Session s;
  WriteLogFiles(*s.dir, Summarised());
  s.Run("T");
  EXPECT_EQ(s.Text(1, 19, 19), "TRAINING STATISTICS");
  EXPECT_EQ(s.ColourAt(1, 19), 15);
  ExpectCells(s.Screen(), 2, 1, "╔═══════╤═════╤═════════╤══════════════╤═══════╤══════╗", ".");
  ExpectCells(s.Screen(), 3, 1, "║ MILES │#RUNS│ TOP TIME│ DATE         │  PACE │  AVE ║", ".");
  ExpectCells(s.Screen(), 4, 1, "╟───────┼─────┼─────────┼──────────────┼───────┼──────╢", ".");
  ExpectCells(s.Screen(), 40, 1, "╚═══════╧═════╧═════════╧══════════════╧═══════╧══════╝", ".");
  EXPECT_EQ(s.Text(39, 1, 55), kBlankRow);
  struct Legend {
    int row;
    int column;
    std::string text;
    int colour;
  } legends[] = {
      {3, 56, " 0 TO 2.99 MILES", 14},         {4, 56, " 3 TO 5.99 MILES", 11},
      {5, 56, " 6 TO 8.99 MILES", 10},         {6, 56, " 9 TO 11.99 MILES", 9},
      {7, 56, " 12 TO 14.99 MILES", 13},       {8, 57, "15 MILES OR HIGHER", 12},
      {10, 57, "PgUp  LAST 30 RACES", 7},      {11, 57, "PgDn  NEXT 30 RACES", 7},
      {12, 57, Cp437("↑     LAST RACE"), 7},   {13, 57, Cp437("↓     NEXT RACE"), 7},
      {15, 56, " 1  1 OR MORE TIMES RUN", 15},  // the class in use, marked
      {16, 57, "2  2 OR MORE TIMES RUN", 7},   {17, 57, "3  3 OR MORE TIMES RUN", 7},
      {18, 57, "4  4 OR MORE TIMES RUN", 7},   {19, 57, "5  5 OR MORE TIMES RUN", 7},
      {20, 57, "6  10 OR MORE TIMES RUN", 7},  {21, 57, "7  15 OR MORE TIMES RUN", 7},
      {22, 57, "8  25 OR MORE TIMES RUN", 7},  {23, 57, "9  50 OR MORE TIMES RUN", 7},
      {24, 57, "0  100 OR MORE TIMES RUN", 7},
  };
  for (const Legend& l : legends) {
    const int length = static_cast<int>(l.text.size());
    EXPECT_EQ(s.Text(l.row, l.column, length), l.text) << l.row;
    EXPECT_EQ(SpanColour(s, l.row, l.column, length), l.colour) << l.row;
  }
}

TEST(TrainingStatisticsTest, OneLinePerExactDistance) {
  Session s;
  WriteLogFiles(*s.dir, Summarised());
  s.Run("T");
  struct Line {
    std::string text;
    int band_colour;
    int year_colour;
  } lines[] = {
      {SummaryRow(" ", " 0.00", "   1", "  20:00", "DEC 1, 1996 ", "--:--", "--:--"), 14, 13},
      // Three runs of 3.10: the best is 25:00, the average 8:36 a mile.
      {SummaryRow(" ", " 3.10", "   3", "  25:00", "MAR 5, 1993 ", " 8:04", " 8:36"), 11, 11},
      {SummaryRow(" ", " 3.11", "   1", "  25:00", "APR 2, 1993 ", " 8:02", " 8:02"), 11, 11},
      // Two equal best times: the older run keeps the date.
      {SummaryRow(" ", " 5.00", "   2", "  40:00", "JAN 10, 1994", " 8:00", " 8:00"), 11, 10},
      {SummaryRow("*", " 6.21", "  10", "  40:00", "MAY 1, 1995 ", " 6:26", " 6:34"), 10, 9},
      {SummaryRow(" ", "10.00", "   1", "1:00:00", "MAR 1, 1994 ", " 6:00", " 6:00"), 9, 10},
      {SummaryRow("*", "13.11", "   2", "1:35:00", "APR 1, 1996 ", " 7:15", " 7:19"), 13, 13},
  };
  int row = 5;
  for (const Line& line : lines) {
    EXPECT_EQ(s.Text(row, 1, 55), line.text) << row;
    EXPECT_EQ(s.ColourAt(row, 2), 15) << row;
    for (auto [column, length] : {std::pair{3, 5}, {10, 4}, {17, 7}, {42, 5}, {49, 5}}) {
      EXPECT_EQ(SpanColour(s, row, column, length), line.band_colour) << row << "," << column;
    }
    EXPECT_EQ(SpanColour(s, row, 27, 11), line.year_colour) << row;
    ++row;
  }
  EXPECT_EQ(s.Text(row, 1, 55), kBlankRow);
  EXPECT_EQ(s.Text(41, 1, 10), "   20 RUNS");
  EXPECT_EQ(s.Text(41, 22, 12), "   121 MILES");
  EXPECT_EQ(s.Text(41, 42, 14), " 6.0 MILES/RUN");
  for (auto [column, length] : {std::pair{1, 10}, {22, 12}, {42, 14}})
    EXPECT_EQ(SpanColour(s, 41, column, length), 15);
}

TEST(TrainingStatisticsTest, CountClassesFilterTheList) {
  struct Case {
    const char* keys;
    std::vector<std::string> miles;
    int totals_colour;
    int marked_row;
  } cases[] = {
      {"", MilesFrom(315, 1, 35), 15, 15},  // the 35 longest distances
      {"2", MilesFrom(300, 5, 10), 15, 16},
      {"5", MilesFrom(300, 5, 0), 7, 19},
      {"0", MilesFrom(300, 5, 0), 7, 24},
      {"0{PgUp}{PgDn}{Up}{Down}", MilesFrom(300, 5, 0), 7, 24},
      {"021", MilesFrom(315, 1, 35), 15, 15},
      {"{PgUp}", MilesFrom(300, 1, 35), 7, 15},
      {"{PgUp}{PgDn}", MilesFrom(315, 1, 35), 15, 15},
      {"{Up}", MilesFrom(314, 1, 35), 7, 15},
      {"{Up}{Down}", MilesFrom(315, 1, 35), 15, 15},
      {"2{PgUp}", MilesFrom(300, 5, 10), 15, 16},
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, FiftyDistances());
    s.Run(std::string("T") + c.keys);
    EXPECT_EQ(ListedMiles(s), c.miles) << c.keys;
    for (int row = 5; row <= 39; ++row) {
      if (c.miles[static_cast<std::size_t>(row - 5)].empty()) {
        ASSERT_EQ(s.Text(row, 1, 55), kBlankRow) << c.keys;
      }
    }
    for (auto [column, length] : {std::pair{1, 10}, {22, 12}, {42, 14}}) {
      EXPECT_EQ(SpanColour(s, 41, column, length), c.totals_colour) << c.keys;
    }
    EXPECT_EQ(s.Text(41, 1, 10), "   60 RUNS") << c.keys;
    for (int row = 15; row <= 24; ++row)
      EXPECT_EQ(s.ColourAt(row, 57), row == c.marked_row ? 15 : 7) << c.keys;
  }
}

TEST(TrainingStatisticsTest, PagingCountsOnlyTheDistancesShown) {
  struct Case {
    const char* keys;
    int first;  // hundredths of the first distance listed
    int step;   // between the distances listed
  } cases[] = {
      {"", 365, 1},
      {"{PgUp}", 335, 1},  // 30 back, the window then 35 on from there
      {"{PgUp}{PgUp}{PgUp}{PgDn}", 330, 1},
      {"2", 330, 2},  // the even distances only: 35 of them up to the last
      {"2{PgUp}", 300, 2},
      {"2{PgUp}{PgDn}", 330, 2},
      {"2{Up}", 328, 2},
      {"2{Up}{Down}", 330, 2},
      {"2{PgDn}", 330, 2},  // nothing after the window qualifies
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, HundredDistances());
    s.Run(std::string("T") + c.keys);
    EXPECT_EQ(ListedMiles(s), MilesFrom(c.first, c.step, 35)) << c.keys;
  }
}

TEST(TrainingStatisticsTest, KeysThatCannotMoveDrawNothing) {
  struct Case {
    std::vector<TestRun> runs;
    const char* keys;
    bool redrawn;
  } cases[] = {
      {FiftyDistances(), "{PgDn}", false},       {FiftyDistances(), "{Down}", false},
      {FiftyDistances(), "{PgUp}{PgUp}", false}, {FiftyDistances(), "{PgUp}{Up}", false},
      {FiftyDistances(), "{PgUp}", true},        {FiftyDistances(), "3", true},
      {HundredDistances(), "2{PgDn}", true},  // the hidden last distance leaves room to try
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, c.runs);
    std::vector<std::uint64_t> versions;
    s.device.Observe([&](const Display& display) { versions.push_back(display.console.Version()); });
    s.Run(std::string("T") + c.keys);
    ASSERT_GE(versions.size(), 2u);
    EXPECT_EQ(versions[versions.size() - 1] != versions[versions.size() - 2], c.redrawn) << c.keys;
    EXPECT_EQ(s.Text(1, 19, 8), "TRAINING") << c.keys;
  }
}

TEST(TrainingStatisticsTest, DigitsStayAndOtherKeysLeave) {
  Session s;
  WriteLogFiles(*s.dir, Summarised());
  s.Run("T1234567890");
  EXPECT_EQ(s.Text(1, 19, 8), "TRAINING");
  for (const char* key : {"A", "t", "{Esc}", "{Enter}", "{Left}", "{Home}", "-"}) {
    Session t;
    WriteLogFiles(*t.dir, Summarised());
    t.Run(std::string("T") + key);
    EXPECT_TRUE(testing::ShowsMainScreen(t)) << key;
    EXPECT_EQ(t.Text(41, 3, 5), "   20") << key;  // the main screen's totals again
  }
}

TEST(TrainingStatisticsTest, ADistanceRunTwoThousandTimes) {
  std::vector<TestRun> runs;
  for (int i = 0; i < 2000; ++i)
    runs.push_back({1993 + i / 336, 1 + i % 336 / 28, 1 + i % 28, 300, 1500 - i % 7, ""});
  runs[1000].race = "TRACK";
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.Run("T");
  // The best time 24:54 was first run on the 7th day of the log.
  EXPECT_EQ(s.Text(5, 1, 55), SummaryRow("*", " 3.00", "2000", "  24:54", "JAN 7, 1993 ", " 8:18", " 8:19"));
  EXPECT_EQ(s.Text(6, 1, 55), kBlankRow);
  EXPECT_EQ(s.Text(41, 1, 10), "2,000 RUNS");
  EXPECT_EQ(s.Text(41, 22, 12), " 6,000 MILES");
  Session hundred;
  WriteLogFiles(*hundred.dir, runs);
  hundred.Run("T0");  // run 100 times or more
  EXPECT_EQ(hundred.Text(5, 2, 6), "* 3.00");
}

// A GPS watch's distances: hardly two alike to the hundredth, grouped by G to the nearest
// tenth (4.95 to 5.04 are 5.0, 5.05 is 5.1), and every figure taken over the group.
std::vector<TestRun> WatchDistances() {
  return {
      {2024, 1, 1, 495, 2400, ""},   {2024, 1, 3, 498, 2350, ""},   {2024, 1, 5, 502, 2300, "PARK RUN"},
      {2024, 1, 7, 504, 2300, ""},   {2024, 1, 9, 505, 2500, ""},   {2024, 1, 11, 1627, 8000, ""},
      {2024, 1, 13, 1628, 7900, ""}, {2024, 1, 15, 1638, 8100, ""}, {2024, 1, 17, 1634, 8200, ""},
  };
}

TEST(TrainingStatisticsTest, GGroupsWatchDistancesToTenths) {
  const auto exact = testing::After(WatchDistances(), "T");
  EXPECT_EQ(exact->Text(26, 57, 18), "G  EXACT OR TENTHS");
  EXPECT_EQ(exact->Text(27, 57, 17), "   BY EXACT MILES");
  EXPECT_EQ(ListedMiles(*exact)[8], "16.38") << "one line for each of the nine distances";

  const auto grouped = testing::After(WatchDistances(), "TG");
  EXPECT_EQ(grouped->Text(27, 57, 24), "   BY TENTHS OF A MILE  ");
  EXPECT_EQ(SpanColour(*grouped, 27, 60, 21), 15);
  const std::vector<std::string> rows = {
      // Four runs: the best time the older of two 38:20 runs, its pace over its own 5.02
      // miles; the average 9350 seconds over 19.99 miles.
      SummaryRow("*", "  5.0", "   4", "  38:20", "JAN 5, 2024 ", " 7:38", " 7:48"),
      SummaryRow(" ", "  5.1", "   1", "  41:40", "JAN 9, 2024 ", " 8:15", " 8:15"),
      // 24100 seconds over 48.89 miles on average.
      SummaryRow(" ", " 16.3", "   3", "2:11:40", "JAN 13, 2024", " 8:05", " 8:13"),
      SummaryRow(" ", " 16.4", "   1", "2:15:00", "JAN 15, 2024", " 8:15", " 8:15"),
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(grouped->Text(5 + static_cast<int>(r), 1, 55), rows[r]) << r;
  }
  EXPECT_EQ(grouped->Text(9, 1, 55), kBlankRow);
  EXPECT_EQ(SpanColour(*grouped, 7, 3, 5), 12) << "16.3 is in the band of 15 miles and more";
  EXPECT_EQ(grouped->Text(41, 1, 7), "    9 R") << "the totals count every run";

  // The count classes count runs of a group; G again shows the exact distances.
  const auto twice = testing::After(WatchDistances(), "TG2");
  std::vector<std::string> run_twice(35, "");
  run_twice[0] = "  5.0";
  run_twice[1] = " 16.3";
  EXPECT_EQ(ListedMiles(*twice), run_twice);
  const auto back = testing::After(WatchDistances(), "TGG");
  EXPECT_EQ(ListedMiles(*back), ListedMiles(*exact));
  EXPECT_EQ(back->Text(27, 57, 24), "   BY EXACT MILES       ");
}

TEST(TrainingStatisticsTest, CountsPastTwoThousandStayApartFromTheRaceMark) {
  // 2,500 runs of 3.10, one a day from 1 January 1994, with and without one of them a race.
  std::vector<TestRun> runs;
  for (int i = 0; i < 2500; ++i)
    runs.push_back({1994 + i / 336, 1 + (i / 28) % 12, 1 + i % 28, 310, 1500, ""});
  for (const bool raced : {false, true}) {
    SCOPED_TRACE(raced);
    if (raced) runs[1234].race = "CITY 5K";
    Session s;
    WriteLogFiles(*s.dir, runs);
    s.Run("T");
    EXPECT_EQ(s.Text(5, 2, 1), raced ? "*" : " ");
    EXPECT_EQ(s.Text(5, 3, 5), " 3.10");
    EXPECT_EQ(s.Text(5, 10, 4), "2500");
    EXPECT_EQ(s.Text(6, 10, 4), "    ");
    EXPECT_EQ(s.Text(41, 1, 10), "2,500 RUNS");
    // The hundred-times class holds it, whatever its count.
    s.Run("T0");
    EXPECT_EQ(s.Text(5, 10, 4), "2500");
  }
}

}  // namespace
}  // namespace pacery
