// The pace chart through the headless frontend: P, a distance typed at the prompt, then
// the chart, its mark and its splits. Expected cells come from the chart's layout; the
// paces and times are worked out by hand from the log's averages.
#include "reports/pace_chart.h"

#include <gtest/gtest.h>

#include "display/console.h"
#include "report_checks.h"
#include "store/format.h"
#include "support/screen_check.h"

namespace pacery {
namespace {

using testing::Cp437;
using testing::ExpectCells;
using testing::Session;
using testing::SpanColour;
using testing::TestRun;

TEST(PaceChartTest, FixedPartsAndThePrompt) {
  Session s;
  s.Run("P");
  EXPECT_EQ(s.Text(1, 35, 10), "PACE CHART");
  EXPECT_EQ(s.ColourAt(1, 35), 15);
  // Four groups of 7 and 9 cells, a single divider inside and a double one between them.
  EXPECT_EQ(s.Text(5, 4, 73),
            Cp437("╔═══════╤═════════╦═══════╤═════════╦═══════╤═════════╦═══════╤═════════╗"));
  EXPECT_EQ(s.Text(6, 4, 73),
            Cp437("║  PACE │   TIME  ║  PACE │   TIME  ║  PACE │   TIME  ║  MARK │   TIME  ║"));
  EXPECT_EQ(s.Text(7, 4, 73),
            Cp437("╟───────┼─────────╫───────┼─────────╫───────┼─────────╫───────┼─────────╢"));
  for (int row : {8, 30, 42}) {
    EXPECT_EQ(s.Text(row, 4, 73),
              Cp437("║       │         ║       │         ║       │         ║       │         ║"))
        << row;
  }
  EXPECT_EQ(s.Text(43, 4, 73),
            Cp437("╚═══════╧═════════╩═══════╧═════════╩═══════╧═════════╩═══════╧═════════╝"));
  EXPECT_EQ(SpanColour(s, 5, 4, 73), 7);
  EXPECT_EQ(SpanColour(s, 43, 4, 73), 7);
  EXPECT_EQ(s.Text(3, 5, 15), "HOW MANY MILES?");
  EXPECT_EQ(s.ColourAt(3, 5), 7);
  EXPECT_EQ(s.Text(3, 21, 5), " 0   ");
  EXPECT_EQ(s.ColourAt(3, 22), 15);
}

TEST(PaceChartTest, PromptKeysBuildTheDistance) {
  struct Case {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"1", " 1   "},
      {"13", "13   "},
      {"13.", "13.  "},
      {"13.1", "13.1 "},
      {"13.11", "13.11"},
      {"13.119", "13.11"},
      {"85", " 8   "},
      {"79", "79   "},
      {"1.2.", " 1.2 "},
      {".5", " 0.5 "},
      {"13.1{Bksp}", "13.  "},
      {"13.1{Bksp}{Bksp}", "13   "},
      {"13.1{Bksp}{Bksp}{Bksp}", " 1   "},
      {"13.11{Bksp}", "13.1 "},
      {"{Enter}k", " 0   "},
      {"{Down}x{Tab}", " 0   "},
      {"{Bksp}7", " 7   "},
  };
  for (const Case& c : cases) {
    Session s;
    s.Run(std::string("P") + c.keys);
    EXPECT_EQ(s.Text(3, 5, 15), "HOW MANY MILES?") << c.keys;
    EXPECT_EQ(s.Text(3, 21, 5), c.shown) << c.keys;
  }
}

TEST(PaceChartTest, AcceptedDistanceShowsMilesAndKilometres) {
  struct Case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"13.11{Enter}", "13.11 MILES (21.1 KILOMETERS)"}, {"h", "13.11 MILES (21.1 KILOMETERS)"},
      {"{Up}", "13.11 MILES (21.1 KILOMETERS)"},         {"M", "26.22 MILES (42.2 KILOMETERS)"},
      {"{Right}", "26.22 MILES (42.2 KILOMETERS)"},      {"10K", " 6.21 MILES (10.0 KILOMETERS)"},
      {"10{Left}", " 6.21 MILES (10.0 KILOMETERS)"},     {"85{Enter}", " 8.00 MILES (12.9 KILOMETERS)"},
      {".5{Enter}", " 0.50 MILES (0.8 KILOMETERS)"},     {"79.99{Enter}", "79.99 MILES (128.7 KILOMETERS)"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Run(std::string("P") + c.keys);
    const std::string line = c.line;
    EXPECT_EQ(s.Text(3, 1, 4), "    ") << c.keys;
    EXPECT_EQ(s.Text(3, 5, static_cast<int>(line.size()) + 1), line + " ") << c.keys;
    EXPECT_EQ(SpanColour(s, 3, 5, static_cast<int>(line.size())), 15) << c.keys;
    ExpectCells(s.Screen(), 3, 49, "←→↑↓ to scroll, ESC to exit", ".");
    EXPECT_EQ(SpanColour(s, 3, 49, 27), 15);
  }
}

TEST(PaceChartTest, ThreeMilesOnAnEmptyLogStartsAtFiveMinutes) {
  Session s;
  s.Run("P3{Enter}");
  struct Cell {
    int row;
    int column;
    const char* text;
    int colour;
  } cells[] = {
      {8, 6, " 5:00", 13},
      {8, 14, "  15:00", 13},  // row 0: 5:00 per mile is band 10 mod 6
      {9, 6, " 5:02", 13},
      {9, 14, "  15:06", 13},
      {8, 24, " 6:10", 14},
      {8, 32, "  18:30", 14},  // row 35 opens the second column
      {25, 24, " 6:44", 31},
      {25, 32, "  20:12", 31},  // the mark on row 52
      {24, 24, " 6:42", 11},
      {26, 24, " 6:46", 11},
      {42, 42, " 8:28", 13},
      {42, 50, "  25:24", 13},  // row 104 ends the chart at 8:28
      // The splits of 6:44 per mile: every mile, no 5 km mark before the finish at 3 miles.
      {8, 60, " 1 MI", 10},
      {8, 68, "   6:44", 10},
      {9, 60, " 2 MI", 10},
      {9, 68, "  13:28", 10},
      {10, 60, " 3 MI", 10},
      {10, 68, "  20:12", 10},
  };
  for (const Cell& c : cells) {
    const int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(s.Text(c.row, c.column, length), c.text) << c.row << "," << c.column;
    EXPECT_EQ(SpanColour(s, c.row, c.column, length), c.colour) << c.row << "," << c.column;
  }
  EXPECT_EQ(s.Text(11, 59, 7), std::string(7, ' '));
  EXPECT_EQ(s.Text(11, 67, 9), std::string(9, ' '));
}

TEST(PaceChartTest, HalfMarathonMarkAndSplits) {
  Session s;
  s.Run("PH");
  // 3 miles at 8:00 on average: 9:42 predicted, so the chart runs 6:42 to 10:10.
  EXPECT_EQ(s.Text(8, 6, 5), " 6:42");
  EXPECT_EQ(s.Text(28, 42, 5), " 9:42");
  EXPECT_EQ(s.ColourAt(28, 42), 11);
  EXPECT_EQ(s.Text(42, 42, 5), "10:10");
  // The mark is 8:26 per mile; its splits, mile and kilometre marks in their colours.
  EXPECT_EQ(s.Text(25, 24, 15), Cp437(" 8:26 │ 1:50:34"));
  struct Split {
    int column;
    const char* label;
    const char* time;
    int colour;
  } splits[] = {
      {60, " 1 MI", "   8:26", 10},  {60, " 2 MI", "  16:52", 10},  {60, " 3 MI", "  25:18", 10},
      {59, "  5 KM", "  26:14", 12}, {60, " 4 MI", "  33:44", 10},  {60, " 5 MI", "  42:10", 10},
      {60, " 6 MI", "  50:36", 10},  {59, " 10 KM", "  52:22", 12}, {60, " 7 MI", "  59:02", 10},
      {60, " 8 MI", "1:07:28", 10},  {60, " 9 MI", "1:15:54", 10},  {59, " 15 KM", "1:18:36", 12},
      {60, "10 MI", "1:24:20", 10},  {60, "11 MI", "1:32:46", 10},  {60, "12 MI", "1:41:12", 10},
      {59, " 20 KM", "1:44:50", 12}, {60, "13 MI", "1:49:38", 10},  {60, "13.11", "1:50:34", 13},
  };
  int row = 8;
  for (const Split& split : splits) {
    const int length = static_cast<int>(std::string(split.label).size());
    EXPECT_EQ(s.Text(row, split.column, length), split.label) << row;
    EXPECT_EQ(SpanColour(s, row, split.column, length), split.colour) << row;
    EXPECT_EQ(s.Text(row, 68, 7), split.time) << row;
    EXPECT_EQ(SpanColour(s, row, 68, 7), split.colour) << row;
    ++row;
  }
  EXPECT_EQ(s.Text(row, 59, 16), Cp437("       │        "));
}

TEST(PaceChartTest, ArrowsMoveTheMarkAndWrap) {
  struct Case {
    std::string keys;
    int mark;
  } cases[] = {
      {"{Up}", 51},
      {"{Down}", 53},
      {"{Right}", 87},
      {"{Left}", 17},
      {"{Right}{Right}{Right}", 52},
      {"{Left}{Left}", 87},
      {"xQ{PgUp}{Enter}", 52},
      {[] {
         std::string up;
         for (int i = 0; i < 18; ++i) up += "{Up}";
         return up;
       }(),
       69},  // from the top row of the second column to its bottom row
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{"
       "Down}"
       "{Down}",
       35},
  };
  for (const Case& c : cases) {
    Session s;
    s.Run("P3{Enter}" + c.keys);
    int marked = 0;
    for (int i = 0; i < 105; ++i) {
      const int row = 8 + i % 35;
      const int column = 6 + 18 * (i / 35);
      const int pace = 300 + 2 * i;
      const bool is_mark = s.ColourAt(row, column) == 31;
      marked += is_mark;
      if (i == c.mark) {
        EXPECT_TRUE(is_mark) << c.keys;
        EXPECT_EQ(SpanColour(s, row, column + 8, 7), 31) << c.keys;
      } else {
        const int band_colours[] = {14, 11, 10, 9, 13, 12};
        EXPECT_EQ(SpanColour(s, row, column, 5), band_colours[pace / 30 % 6]) << c.keys << " row " << i;
      }
    }
    EXPECT_EQ(marked, 1) << c.keys;
    // The first split is one mile at the marked pace.
    const int pace = 300 + 2 * c.mark;
    EXPECT_EQ(s.Text(8, 68, 7), "   " + std::to_string(pace / 60) + ":" + (pace % 60 < 10 ? "0" : "") +
                                    std::to_string(pace % 60))
        << c.keys;
  }
}

TEST(PaceChartTest, PredictionComesFromTheLogAverages) {
  struct Case {
    std::vector<TestRun> runs;
    const char* keys;
    const char* first_pace;
    const char* row_90;
    Units units = Units::Miles;
  } cases[] = {
      // 5 miles on average at 7:30: 10 miles is one doubling, 8:15 predicted.
      {{{1994, 3, 1, 500, 2400, ""}, {1994, 3, 2, 500, 2100, ""}}, "10{Enter}", " 5:14", " 8:14"},
      // Runs without distance leave 3 miles at 8:00.
      {{{1994, 3, 1, 0, 2400, ""}}, "3{Enter}", " 5:00", " 8:00"},
      // An empty log at 2 miles predicts 451.9 s; its nearest whole second is 7:32.
      {{}, "2{Enter}", " 4:32", " 7:32"},
      // 3 miles in 24:05 is 481.67 s a mile, 8:02 to the nearest second.
      {{{1994, 3, 1, 300, 1445, ""}}, "3{Enter}", " 5:02", " 8:02"},
      // A predicted 6:59 or faster starts the chart at 4:00.
      {{{1994, 3, 1, 4000, 14400, ""}}, "79.99{Enter}", " 4:00", " 7:00"},
      // At the average distance the prediction is the average pace: 7:00 starts the chart
      // at 4:00 exactly, 7:02 at 4:02, and 6:59 would start it faster, so at 4:00 too.
      {{{1994, 3, 1, 300, 1260, ""}}, "3{Enter}", " 4:00", " 7:00"},
      {{{1994, 3, 1, 300, 1266, ""}}, "3{Enter}", " 4:02", " 7:02"},
      {{{1994, 3, 1, 300, 1257, ""}}, "3{Enter}", " 4:00", " 7:00"},
      // Per kilometre, 10.0 km (9.994 km run): 4:22 a km starts at 2:30 exactly, 4:24 at
      // 2:32, and 4:20 at 2:30 too.
      {{{1994, 3, 1, 621, 2618, ""}}, "10{Enter}", " 2:30", " 5:30", Units::Kilometres},
      {{{1994, 3, 1, 621, 2638, ""}}, "10{Enter}", " 2:32", " 5:32", Units::Kilometres},
      {{{1994, 3, 1, 621, 2598, ""}}, "10{Enter}", " 2:30", " 5:30", Units::Kilometres},
  };
  for (const Case& c : cases) {
    Session s;
    s.program.units = c.units;
    WriteLogFiles(*s.dir, c.runs);
    s.Run(std::string("P") + c.keys);
    EXPECT_EQ(s.Text(8, 6, 5), c.first_pace) << c.keys;
    EXPECT_EQ(s.Text(28, 42, 5), c.row_90) << c.keys;
  }
}

TEST(PaceChartTest, NineHoursOrMoreShowsAsSuch) {
  Session s;
  WriteLogFiles(*s.dir, {{1994, 3, 1, 4000, 14400, ""}});
  s.Run("P79.99{Enter}");
  EXPECT_EQ(s.Text(8, 14, 7), "5:19:58");  // 4:00 per mile
  EXPECT_EQ(s.Text(20, 42, 15), Cp437(" 6:44 │ 8:58:36"));
  EXPECT_EQ(s.Text(21, 42, 15), Cp437(" 6:46 │ > 9 HRS"));
  EXPECT_EQ(s.Text(42, 50, 7), "> 9 HRS");
}

TEST(PaceChartTest, EscLeavesToTheMainScreen) {
  for (const char* keys : {"P{Esc}", "P12.{Esc}", "P3{Enter}{Up}{Esc}"}) {
    Session s;
    WriteLogFiles(*s.dir, {{1994, 3, 1, 500, 2400, ""}});
    EXPECT_TRUE(s.Run(std::string(keys) + "{Esc}")) << keys;  // the second Esc quits the main screen
    Session t;
    WriteLogFiles(*t.dir, {{1994, 3, 1, 500, 2400, ""}});
    t.Run(keys);
    EXPECT_TRUE(testing::ShowsMainScreen(t)) << keys;
    EXPECT_EQ(t.Text(5, 3, 3), "MAR") << keys;
    EXPECT_EQ(t.Text(5, 12, 5), " 5.00") << keys;
  }
}

// The kilometre marks from `step` to `last` km as the split list labels them, six places.
std::vector<std::string> KilometreMarks(int step, int last) {
  std::vector<std::string> labels;
  for (int k = step; k <= last; k += step) labels.push_back(FormatMask("### KM", k));
  return labels;
}

std::vector<std::string> Joined(std::vector<std::string> labels, const std::string& finish) {
  labels.push_back(finish);
  return labels;
}

// The split list straight from DrawSplits: its marks depend only on the distance. In miles
// the mile marks come every mile up to 25 miles, every second one up to 40, then every fifth
// (with 10 km marks); in kilometres every kilometre up to 30.0 km, every second one up to
// 60.0, then every fifth. A finish on a mark ends the list with the mark.
TEST(PaceChartTest, SplitMarksByDistance) {
  struct Case {
    int d;
    std::vector<std::string> labels;  // the text from column 59, six places
    Units units = Units::Miles;
  } cases[] = {
      {620, {"  1 MI", "  2 MI", "  3 MI", "  5 KM", "  4 MI", "  5 MI", "  6 MI", "  6.20"}},
      {311, {"  1 MI", "  2 MI", "  3 MI", "  5 KM"}},
      {2622, {"  2 MI", "  5 KM", "  4 MI", "  6 MI", " 10 KM", "  8 MI", " 15 KM", " 10 MI",
              " 12 MI", " 20 KM", " 14 MI", " 25 KM", " 16 MI", " 18 MI", " 30 KM", " 20 MI",
              " 35 KM", " 22 MI", " 24 MI", " 40 KM", " 26 MI", " 26.22"}},
      {7999,
       {"  5 MI", " 10 KM", " 10 MI", " 20 KM", " 15 MI", " 30 KM", " 20 MI", " 40 KM", " 25 MI", " 30 MI",
        " 50 KM", " 35 MI", " 60 KM", " 40 MI", " 70 KM", " 45 MI", " 80 KM", " 50 MI", " 55 MI", " 90 KM",
        " 60 MI", "100 KM", " 65 MI", "110 KM", " 70 MI", "120 KM", " 75 MI", " 79.99"}},
      {2500, {"  1 MI", "  2 MI", "  3 MI", "  5 KM", "  4 MI", "  5 MI", "  6 MI", " 10 KM", "  7 MI",
              "  8 MI", "  9 MI", " 15 KM", " 10 MI", " 11 MI", " 12 MI", " 20 KM", " 13 MI", " 14 MI",
              " 15 MI", " 25 KM", " 16 MI", " 17 MI", " 18 MI", " 30 KM", " 19 MI", " 20 MI", " 21 MI",
              " 35 KM", " 22 MI", " 23 MI", " 24 MI", " 40 KM", " 25 MI"}},
      {2501, {"  2 MI", "  5 KM", "  4 MI", "  6 MI", " 10 KM", "  8 MI", " 15 KM",
              " 10 MI", " 12 MI", " 20 KM", " 14 MI", " 25 KM", " 16 MI", " 18 MI",
              " 30 KM", " 20 MI", " 35 KM", " 22 MI", " 24 MI", " 40 KM", " 25.01"}},
      {4000, {"  2 MI", "  5 KM", "  4 MI", "  6 MI", " 10 KM", "  8 MI", " 15 KM", " 10 MI",
              " 12 MI", " 20 KM", " 14 MI", " 25 KM", " 16 MI", " 18 MI", " 30 KM", " 20 MI",
              " 35 KM", " 22 MI", " 24 MI", " 40 KM", " 26 MI", " 45 KM", " 28 MI", " 30 MI",
              " 50 KM", " 32 MI", " 34 MI", " 55 KM", " 36 MI", " 60 KM", " 38 MI", " 40 MI"}},
      {4001,
       {"  5 MI", " 10 KM", " 10 MI", " 20 KM", " 15 MI", " 30 KM", " 20 MI", " 40 KM", " 25 MI", " 30 MI",
        " 50 KM", " 35 MI", " 60 KM", " 40 MI", " 40.01"}},
      // 18.67 miles is 30.046 km, shown 30.0; 18.68 miles 30.063 km, 30.1.
      {1867, KilometreMarks(1, 30), Units::Kilometres},
      {1868, Joined(KilometreMarks(2, 30), "  30.1"), Units::Kilometres},
      // 37.31 miles is 60.045 km, 60.0; 37.32 miles 60.061 km, 60.1.
      {3731, KilometreMarks(2, 60), Units::Kilometres},
      {3732, Joined(KilometreMarks(5, 60), "  60.1"), Units::Kilometres},
      {9999, Joined(KilometreMarks(5, 160), " 160.9"), Units::Kilometres},
      {6, {"   0.1"}, Units::Kilometres},
  };
  for (const Case& c : cases) {
    Console console;
    console.SetTextMode(43);
    DrawSplits(console, c.d, 300, 0, c.units);
    int row = 8;
    for (const std::string& label : c.labels)
      EXPECT_EQ(console.TextAt(row++, 59, 6), label) << c.d << " " << row;
    EXPECT_EQ(console.TextAt(row, 59, 16), std::string(16, ' ')) << c.d;
  }
}

TEST(PaceChartTest, EverySplitListEndsWithinTheChart) {
  Console console;
  console.SetTextMode(43);
  for (int d = 1; d <= 7999; ++d) {
    console.ClearScreen();
    DrawSplits(console, d, 240, 0);
    int last = 7;
    while (last < 43 && console.At(last + 1, 71).code != ' ') ++last;
    ASSERT_LE(last, 40) << d;
    ASSERT_GE(last, 8) << d;
    ASSERT_EQ(console.At(last + 2, 71).code, ' ') << d;
    // The finish ends the list: the distance in magenta, or the mark that falls on it.
    if (console.At(last, 68).colour == 13) {
      ASSERT_EQ(console.TextAt(last, 60, 5), FormatMask("##.##", d / 100.0f)) << d;
    } else {
      ASSERT_EQ(d % 100 == 0 || console.At(last, 68).colour == 12, true) << d;
    }
  }
}

}  // namespace
}  // namespace pacery
