// The race statistics through the headless frontend: R on the main screen, the fixed
// parts, the page of races with its colours, paging anchored at the first or last row,
// the totals and the legends; expected cells come from the screen's layout.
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

// One list row between the frame's lines: the date in columns 3 to 9, the description in
// 12 to 30, the distance in 34 to 38, the time in 42 to 48 and the pace in 51 to 55.
std::string RaceRow(const std::string& date, std::string description, const std::string& miles,
                    const std::string& time, const std::string& pace) {
  // Only the description is brought to width here, padded or cut to 19 cells on this function's
  // own copy. The other arguments must arrive at full width (7, 5, 7 and 5 characters), or the row
  // misses its 57 cells and all columns after the short one shift.
  description.resize(19, ' ');
  return Cp437("║ " + date + "│ " + description + " │ " + miles + " │ " + time + " │" + pace + " ║");
}

// Each entry is year, month, day, distance in hundredths of a mile, time in seconds and
// description: 310 and 1100 show as 3.10 and 18:20. The run of 6 March has no description, so it
// is no race and the list holds eight. The pairs 3600/3601 seconds and 1499/1500 hundredths stand
// on either side of the hour format and the top colour band.
std::vector<TestRun> MixedRaces() {
  return {
      {1993, 3, 5, 310, 1100, "SPRING 5K"},   {1993, 3, 6, 400, 2000, ""},
      {1994, 10, 23, 621, 2400, "CITY 10K"},  {1995, 6, 1, 1000, 3600, "HOUR RUN"},
      {1995, 6, 2, 1000, 3601, "HOUR PLUS"},  {1996, 1, 7, 200, 1001, "ROUND TWO"},
      {1996, 2, 9, 300, 1000, "THREE"},       {1996, 3, 10, 1500, 6000, "FIFTEEN"},
      {1996, 4, 11, 1499, 6000, "ALMOST 15"},
  };
}

// 40 races from 1 January 1993 on; the first five carry short names on one-digit days,
// the next five names of full length on two-digit days.
std::vector<TestRun> FortyRaces() {
  std::vector<TestRun> runs;
  for (int i = 0; i < 40; ++i) {
    // The jump over 6 to 9 January makes every day from race 5 on two digits wide. Race 26 falls
    // on day 31, 31 January; race 27 on day 32, which becomes 1 February.
    const int day_of_year = i < 5 ? i + 1 : i + 5;  // races 5 to 9 on 10 to 14 January
    const int month = day_of_year <= 31 ? 1 : 2;
    const int day = month == 1 ? day_of_year : day_of_year - 31;
    // "LONG NAME OF RACE 5" fills all 19 cells of its column, so anything left of it under the
    // one-letter "A" can be seen.
    std::string name = i < 5    ? "A"
                       : i < 10 ? "LONG NAME OF RACE " + std::to_string(i)
                                : "RACE " + std::to_string(i);
    runs.push_back({1993, month, day, 300 + i, 1500, name});
  }
  return runs;
}

TEST(RaceStatisticsTest, FixedPartsAndLegends) {
  Session s;
  WriteLogFiles(*s.dir, MixedRaces());
  s.Run("R");
  EXPECT_EQ(s.Text(1, 21, 15), "RACE STATISTICS");
  EXPECT_EQ(s.ColourAt(1, 21), 15);
  ExpectCells(s.Screen(), 2, 1, "╔════════╤═════════════════════╤═══════╤═════════╤══════╗", ".");
  ExpectCells(s.Screen(), 3, 1, "║  DATE  │                     │       │         │      ║", ".");
  ExpectCells(s.Screen(), 4, 1, "║ 1993-96│ DESCRIPTION         │ MILES │   TIME  │ PACE ║", ".");
  ExpectCells(s.Screen(), 5, 1, "╟────────┼─────────────────────┼───────┼─────────┼──────╢", ".");
  ExpectCells(s.Screen(), 41, 1, "╚════════╧═════════════════════╧═══════╧═════════╧══════╝", ".");
  // The eight races fill rows 6 to 13, so row 30 is an unused list row: its dividers must still be
  // drawn.
  EXPECT_EQ(s.Text(30, 1, 57), RaceRow("       ", "", "     ", "       ", "     "));
  for (int row : {2, 3, 4, 5, 30, 41}) EXPECT_EQ(s.ColourAt(row, 1), 7) << row;

  struct Legend {
    int row;
    int column;
    std::string text;
    int colour;
  } legends[] = {
      {3, 58, " 0 TO 2.99 MILES", 14},
      {4, 58, " 3 TO 5.99 MILES", 11},
      {5, 58, " 6 TO 8.99 MILES", 10},
      {6, 58, " 9 TO 11.99 MILES", 9},
      {7, 58, " 12 TO 14.99 MILES", 13},
      {8, 59, "15 MILES OR HIGHER", 12},
      {10, 59, "PgUp  LAST 30 RACES", 7},
      {11, 59, "PgDn  NEXT 30 RACES", 7},
      {12, 59, Cp437("↑     LAST RACE"), 7},
      {13, 59, Cp437("↓     NEXT RACE"), 7},
      // One line for every year from the first race's to the last's, 1994 and 1995 too.
      {15, 59, "1993 RACES", 11},
      {16, 59, "1994 RACES", 10},
      {17, 59, "1995 RACES", 9},
      {18, 59, "1996 RACES", 13},
      {19, 59, "          ", 7},
  };
  for (const Legend& l : legends) {
    // The size counts bytes, which matches screen cells only because the arrow labels went through
    // Cp437 and hold one byte per character.
    const int length = static_cast<int>(l.text.size());
    EXPECT_EQ(s.Text(l.row, l.column, length), l.text) << l.row;
    EXPECT_EQ(SpanColour(s, l.row, l.column, length), l.colour) << l.row;
  }
}

TEST(RaceStatisticsTest, RowsShowDateDistanceTimeAndPace) {
  Session s;
  WriteLogFiles(*s.dir, MixedRaces());
  s.Run("R");
  // The date takes its colour from the year and the figures take theirs from the distance, so
  // ROUND TWO of 1996 has 13 for its date but 14 for its 2.00 miles.
  struct Row {
    std::string text;
    int year_colour;
    int band_colour;
  } rows[] = {
      {RaceRow("MAR 5  ", "SPRING 5K", " 3.10", "  18:20", " 5:55"), 11, 11},
      {RaceRow("OCT 23 ", "CITY 10K", " 6.21", "  40:00", " 6:26"), 10, 10},
      {RaceRow("JUN 1  ", "HOUR RUN", "10.00", "  60:00", " 6:00"), 9, 9},  // an hour shows as minutes
      {RaceRow("JUN 2  ", "HOUR PLUS", "10.00", "1:00:01", " 6:00"), 9, 9},
      {RaceRow("JAN 7  ", "ROUND TWO", " 2.00", "  16:41", " 8:21"), 13, 14},  // 500.5 s a mile goes up
      {RaceRow("FEB 9  ", "THREE", " 3.00", "  16:40", " 5:33"), 13, 11},
      {RaceRow("MAR 10 ", "FIFTEEN", "15.00", "1:40:00", " 6:40"), 13, 12},
      {RaceRow("APR 11 ", "ALMOST 15", "14.99", "1:40:00", " 6:40"), 13, 13},
  };
  // The list starts at row 6, and the rows must follow without a gap: OCT 23 comes right after MAR
  // 5 because the run without a description takes no row.
  int row = 6;
  for (const Row& r : rows) {
    EXPECT_EQ(s.Text(row, 1, 57), r.text) << row;
    EXPECT_EQ(SpanColour(s, row, 3, 3), r.year_colour) << row;
    EXPECT_EQ(SpanColour(s, row, 7, 3), r.year_colour) << row;
    EXPECT_EQ(SpanColour(s, row, 12, 19), 7) << row;
    // The fifth cell of each field always holds a drawn character: the last digit of the miles and
    // of the pace, and a colon in the time. The first cell may be a padding blank.
    for (int column : {34, 42, 51}) EXPECT_EQ(s.ColourAt(row, column + 4), r.band_colour) << row;
    ++row;
  }
  EXPECT_EQ(s.Text(14, 1, 57), RaceRow("       ", "", "     ", "       ", "     "));
  // 8 races of 64.30 miles in all; the page reaches the latest race.
  EXPECT_EQ(s.Text(42, 1, 9), "  8 RACES");
  // The total is shown in whole miles, but the average comes from the exact sum: 64.30 / 8 = 8.04,
  // shown as 8.0.
  EXPECT_EQ(s.Text(42, 21, 12), "    64 MILES");
  EXPECT_EQ(s.Text(42, 43, 15), " 8.0 MILES/RACE");
  for (auto [column, length] : {std::pair{1, 9}, {21, 12}, {43, 15}})
    EXPECT_EQ(SpanColour(s, 42, column, length), 15);
}

TEST(RaceStatisticsTest, PagingAnchorsAtTheFirstOrLastRow) {
  // first_race is the index in FortyRaces() of the race on row 6. Rows 6 to 40 hold 35 races, so
  // the first row can only run from 0 to 40 - 35 = 5, and the report opens at 5. A page up from
  // there stops at 0. The totals have colour 15 only while the page reaches the last race,
  // otherwise 7.
  struct Case {
    const char* keys;
    int first_race;
    int totals_colour;
  } cases[] = {
      {"", 5, 15},
      {"{PgUp}", 0, 7},
      {"{PgUp}{PgDn}", 5, 15},
      {"{Up}", 4, 7},
      {"{Up}{Up}{Down}", 4, 7},
      {"{Up}{Down}", 5, 15},
      {"{Down}{PgDn}", 5, 15},
      {"{PgUp}{Up}{PgUp}", 0, 7},
      {"{PgUp}{Down}", 1, 7},
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, FortyRaces());
    s.Run(std::string("R") + c.keys);
    const std::vector<TestRun> races = FortyRaces();
    for (int row = 6; row <= 40; ++row) {
      // With first_race at 5, row 40 reads index 39, the last race; a larger first_race in a case
      // would read past the vector.
      std::string name = races[static_cast<std::size_t>(c.first_race + row - 6)].race;
      name.resize(19, ' ');
      ASSERT_EQ(s.Text(row, 12, 19), name) << c.keys << " row " << row;
    }
    // The count covers the whole log, so it stays at 40 whichever races the page shows.
    EXPECT_EQ(s.Text(42, 1, 9), " 40 RACES") << c.keys;
    for (auto [column, length] : {std::pair{1, 9}, {21, 12}, {43, 15}}) {
      EXPECT_EQ(SpanColour(s, 42, column, length), c.totals_colour) << c.keys;
    }
    EXPECT_EQ(s.Text(4, 2, 8), "  1993  ") << c.keys;
  }
}

TEST(RaceStatisticsTest, AShorterPageLeavesNothingOfTheLongerOne) {
  Session s;
  WriteLogFiles(*s.dir, FortyRaces());
  std::string first_page;
  // The observer has to be set before Run to see the opening page. It keeps row 6 from the first
  // display that carries the report's title; once first_page is filled, the redraw after PgUp
  // cannot replace it.
  s.device.Observe([&](const Display& display) {
    if (first_page.empty() && display.console.TextAt(1, 21, 4) == "RACE")
      first_page = display.console.TextAt(6, 1, 57);
  });
  s.Run("R{PgUp}");
  // Race 5 covers 3.05 miles in 1500 seconds, 491.8 seconds a mile, hence 8:12.
  EXPECT_EQ(first_page, RaceRow("JAN 10 ", "LONG NAME OF RACE 5", " 3.05", "  25:00", " 8:12"));
  EXPECT_EQ(s.Text(6, 1, 57), RaceRow("JAN 1  ", "A", " 3.00", "  25:00", " 8:20"));
}

TEST(RaceStatisticsTest, YearRangeAndLegendAcrossManyYears) {
  struct Case {
    std::vector<TestRun> races;
    std::string range;  // row 4, columns 2 to 9, before the divider in column 10
    int first_legend_year;
    int last_legend_row;
  } cases[] = {
      {{{1999, 5, 1, 300, 1500, "OLD"}, {2000, 5, 1, 300, 1500, "NEW"}}, " 1999-00", 1999, 16},
      {{{2026, 5, 1, 300, 1500, "ONE"}}, "  2026  ", 2026, 15},
      {[] {
         std::vector<TestRun> runs;
         // The 39 races overflow the 35 list rows, so the page shows 1996 to 2030 and the range in
         // the heading follows the page. The legend has only rows 15 to 43, so it starts later, at
         // 2030 - 28 = 2002.
         for (int year = 1992; year <= 2030; ++year) runs.push_back({year, 6, 1, 300, 1500, "YEARLY"});
         return runs;
       }(),
       " 1996-30", 2002, 43},  // 39 years: the legend keeps the latest 29
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, c.races);
    s.Run("R");
    // Reading one cell past the range checks that it has not run over the divider.
    EXPECT_EQ(s.Text(4, 2, 9), Cp437(c.range + "│"));
    // Each legend row is one year: 2002 on row 15 gives 2002 + 43 - 15 = 2030 on row 43.
    const int last_year = c.first_legend_year + c.last_legend_row - 15;
    EXPECT_EQ(s.Text(15, 59, 10), std::to_string(c.first_legend_year) + " RACES");
    EXPECT_EQ(s.Text(c.last_legend_row, 59, 10), std::to_string(last_year) + " RACES");
    const int year_colours[] = {14, 11, 10, 9, 13, 12};
    // The year colours repeat every six years from 1992: 2030 gives 38 % 6 = 2, colour 10, the
    // same as 1994.
    EXPECT_EQ(SpanColour(s, c.last_legend_row, 59, 10), year_colours[(last_year - 1992) % 6]);
    if (c.last_legend_row < 43) {
      EXPECT_EQ(s.Text(c.last_legend_row + 1, 59, 10), std::string(10, ' '));
    }
  }
}

TEST(RaceStatisticsTest, PagingKeysRedrawAndOtherKeysLeave) {
  // With a single race there is nowhere to scroll, yet each of these keys must redraw the report
  // and stay in it.
  for (const char* key : {"{PgUp}", "{PgDn}", "{Up}", "{Down}"}) {
    Session s;
    WriteLogFiles(*s.dir, {{1994, 5, 1, 300, 1500, "ONLY"}});
    std::vector<std::uint64_t> versions;
    s.device.Observe([&](const Display& display) { versions.push_back(display.console.Version()); });
    s.Run(std::string("R") + key);
    // This must stop the test before the next line, which indexes the last two entries of the
    // vector.
    ASSERT_GE(versions.size(), 3u);
    EXPECT_NE(versions[versions.size() - 1], versions[versions.size() - 2]) << key;  // drawn again
    EXPECT_EQ(s.Text(6, 12, 4), "ONLY") << key;
    EXPECT_EQ(s.Text(1, 21, 15), "RACE STATISTICS") << key;
  }
  for (const char* key : {"I", "q", "H", "P", "{Esc}", "{Enter}", "{Left}", "{Home}", "{F1}"}) {
    Session s;
    WriteLogFiles(*s.dir, {{1994, 5, 1, 300, 1500, "ONLY"}});
    s.Run(std::string("R") + key);
    EXPECT_TRUE(testing::ShowsMainScreen(s)) << key;
    EXPECT_EQ(s.Text(5, 2, 4), "*MAY") << key;
  }
}

// The bytes of a race file holding these records, the rest empty slots.
std::string RaceRecords(const std::vector<std::pair<int, std::string>>& races) {
  std::string bytes;
  for (int slot = 0; slot < 200; ++slot) {
    // Slots beyond the given races get run number 2000 and a blank description, which marks them
    // empty. The file always has 200 records of 21 bytes.
    const bool used = slot < static_cast<int>(races.size());
    const int run = used ? races[static_cast<std::size_t>(slot)].first : 2000;
    std::string text = used ? races[static_cast<std::size_t>(slot)].second : "";
    text.resize(19, ' ');
    // The run number is stored as 16 bits, low byte first: 2000 (0x07D0) becomes D0 07, and -3
    // becomes FD FF.
    bytes.push_back(static_cast<char>(run & 0xFF));
    bytes.push_back(static_cast<char>((run >> 8) & 0xFF));
    bytes += text;
  }
  return bytes;
}

TEST(RaceStatisticsTest, ForeignRaceFileIsReadSafely) {
  Session s;
  s.dir->Write("PACERY.RUN",
               testing::RunFileBytes(
                   {{1994, 5, 1, 0, 1200, ""}, {1994, 5, 2, 500, 2400, ""}, {1994, 5, 3, 300, 1500, ""}}));
  // Run numbers count from 0, so with three runs only 0 to 2 are valid: 7 and -3 must be dropped,
  // and 2000 counts as an empty slot even with a description. Run 1 named twice gives two rows.
  s.dir->Write("RACES.RUN", RaceRecords({{1, "GOOD"},
                                         {7, "BEYOND"},
                                         {-3, "NEGATIVE"},
                                         {1, "TWICE"},
                                         {0, "NO DISTANCE"},
                                         {2000, "NO RUN"}}));
  s.Run("R");
  // The rows keep the order of the race file, not of the dates: MAY 2 stands above MAY 1.
  EXPECT_EQ(s.Text(6, 1, 57), RaceRow("MAY 2  ", "GOOD", " 5.00", "  40:00", " 8:00"));
  EXPECT_EQ(s.Text(7, 1, 57), RaceRow("MAY 2  ", "TWICE", " 5.00", "  40:00", " 8:00"));
  // A distance of zero has no pace, so dashes stand in its place; the race still counts, which
  // makes the average 10 / 3 = 3.3.
  EXPECT_EQ(s.Text(8, 1, 57), RaceRow("MAY 1  ", "NO DISTANCE", " 0.00", "  20:00", "--:--"));
  EXPECT_EQ(s.Text(9, 12, 19), std::string(19, ' '));
  EXPECT_EQ(s.Text(42, 1, 9), "  3 RACES");
  EXPECT_EQ(s.Text(42, 21, 12), "    10 MILES");
  EXPECT_EQ(s.Text(42, 43, 15), " 3.3 MILES/RACE");
  EXPECT_TRUE(s.Run("x{Esc}"));
}

TEST(RaceStatisticsTest, ALegendOfMoreYearsThanRowsSaysEarlierOnesAreLeftOut) {
  // A race a year: 29 years fill rows 15 to 43; 30 years, the first too many, and 33 show
  // the latest 29 and the note on row 14, each row one whole label and nothing else to
  // column 80.
  for (const int years : {29, 30, 33}) {
    SCOPED_TRACE(years);
    std::vector<TestRun> runs;
    // The years always end at 2026, so the first one is 1998, 1997 or 1994 for the three counts.
    for (int y = 2026 - years + 1; y <= 2026; ++y) runs.push_back({y, 6, 1, 310, 1500, "YEARLY"});
    Session s;
    WriteLogFiles(*s.dir, runs);
    s.Run("R");
    EXPECT_EQ(s.Text(14, 59, 22), years > 29 ? "EARLIER YEARS LEFT OUT" : std::string(22, ' '));
    for (int row = 15; row <= 43; ++row) {
      // Row 43 is 2026 and row 15 is 1998 for all three counts. The 12 blanks extend the check
      // from the label's 10 cells to column 80.
      EXPECT_EQ(s.Text(row, 59, 22), std::to_string(2026 - 43 + row) + " RACES" + std::string(12, ' '))
          << row;
    }
    // Code 0x19 is the down arrow in code page 437. This key legend sits right above the note and
    // must stay whole.
    EXPECT_EQ(s.Text(13, 59, 22), std::string(1, '\x19') + "     NEXT RACE" + std::string(7, ' '));
  }
}

}  // namespace
}  // namespace pacery
