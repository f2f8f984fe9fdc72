// The program in kilometres through the headless frontend: every screen on a log whose
// figures are worked out here from 1 mile = 1.609344 km, distances typed in kilometres
// stored as hundredths of a mile, and the data files the same bytes as in miles.
//
// The log: 0.01 mile (0.016 km, shown 0.0), 99.99 miles (160.92 km, 160.9), 6.21 miles
// (9.994 km, 10.0), 26.22 miles (42.197 km, 42.2), 3.04 miles (4.892 km, 4.9) and 3.11
// miles (5.005 km, 5.0), on 1 to 6 March 1994: 138.58 miles, 223.02 km.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "store/format.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ExpectCells;
using testing::Session;
using testing::TestRun;

const std::vector<TestRun> kLog = {
    {1994, 3, 1, 1, 10, ""},
    {1994, 3, 2, 9999, 32399, ""},
    {1994, 3, 3, 621, 2880, "TOWN 10K"},
    {1994, 3, 4, 2622, 12600, "CITY MARATHON"},
    {1994, 3, 5, 304, 1500, ""},
    {1994, 3, 6, 311, 1500, ""},
};

// A session in kilometres on these runs after the keys.
std::unique_ptr<Session> InKilometres(const std::vector<TestRun>& runs, std::string_view keys) {
  auto s = std::make_unique<Session>();
  s->program.units = Units::Kilometres;
  s->Start(runs, keys);
  return s;
}

TEST(KilometresTest, TheMainScreenShowsKilometresAndPacesPerKilometre) {
  const auto s = InKilometres(kLog, "");
  ExpectCells(s->Screen(), 3, 12, " KM  ");
  // Distance, time and pace per km in the band of the km shown: 4.9 km is yellow and 5.0
  // light cyan, though both are light cyan in miles. 160.9 km: 32399 s / 160.92 km is
  // 201.3 s; 10.0 km: 2880 s / 9.994 km is 288.2 s; 0.01 mile: 10 s / 0.016 km is 621.4 s.
  struct Row {
    int row;
    const char* distance;
    const char* pace;
    int colour;
  } rows[] = {
      {5, "  0.0", "10:21", 14}, {6, "160.9", " 3:21", 12}, {7, " 10.0", " 4:48", 10},
      {8, " 42.2", " 4:59", 12}, {9, "  4.9", " 5:07", 14}, {10, "  5.0", " 5:00", 11},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(s->Text(r.row, 12, 5), r.distance) << r.row;
    EXPECT_EQ(s->Text(r.row, 29, 5), r.pace) << r.row;
    EXPECT_EQ(s->ColourAt(r.row, 16), r.colour) << r.row;
    EXPECT_EQ(s->ColourAt(r.row, 33), r.colour) << r.row;
  }
  // Spans of 7 and 30 days, each converted once from its exact hundredths: 0.01 mile is
  // 0.0 km, 100.00 miles 160.9, 138.58 miles 223.0.
  for (const auto& [row, span] : {std::pair{5, "  0.0"}, {6, "160.9"}, {10, "223.0"}}) {
    EXPECT_EQ(s->Text(row, 36, 5), span) << row;
    EXPECT_EQ(s->Text(row, 44, 5), span) << row;
  }
  // YEAR and TOTAL in whole km where the miles stand; the best spans in km.
  EXPECT_EQ(s->Text(41, 36, 13), "  223     223");
  EXPECT_EQ(s->Text(5, 67, 12), "223.0 KM    ");
  EXPECT_EQ(s->Text(8, 67, 12), "223.0 KM    ");
  // The legend of the 5 km bands.
  ExpectCells(s->Screen(), 11, 51, " < 5 KM", "E");
  ExpectCells(s->Screen(), 12, 51, " < 10 KM", "B");
  ExpectCells(s->Screen(), 13, 51, " < 15 KM", "A");
  ExpectCells(s->Screen(), 11, 65, " < 20 KM", "9");
  ExpectCells(s->Screen(), 12, 65, " < 25 KM", "D");
  ExpectCells(s->Screen(), 13, 65, " >= 25 KM", "C");
}

// The same runs typed in kilometres and in miles: 10.0 km is 6.21 miles, 42.2 km 26.22
// (typed or M), 5.0 km 3.11 (K), 21.1 km 13.11 (H), 160.9 km 99.98 miles.
TEST(KilometresTest, RunsTypedInKilometresAreTheBytesOfTheSameRunsTypedInMiles) {
  const std::string km_keys =
      " MAR1{Enter}1994{Enter}10{Enter}4800{Enter}{Enter}"
      " MAR2{Enter}1994{Enter}42.2{Enter}33000{Enter}{Enter}"
      " MAR3{Enter}1994{Enter}M33000{Enter}{Enter}"
      " MAR4{Enter}1994{Enter}K2500{Enter}{Enter}"
      " MAR5{Enter}1994{Enter}H13000{Enter}{Enter}"
      " MAR6{Enter}1994{Enter}160.9{Enter}80000{Enter}{Enter}";
  const std::string mile_keys =
      " MAR1{Enter}1994{Enter}6.21{Enter}4800{Enter}{Enter}"
      " MAR2{Enter}1994{Enter}26.22{Enter}33000{Enter}{Enter}"
      " MAR3{Enter}1994{Enter}M33000{Enter}{Enter}"
      " MAR4{Enter}1994{Enter}3.11{Enter}2500{Enter}{Enter}"
      " MAR5{Enter}1994{Enter}H13000{Enter}{Enter}"
      " MAR6{Enter}1994{Enter}99.98{Enter}80000{Enter}{Enter}";
  const auto km = InKilometres({}, km_keys);
  Session miles;
  miles.Start({}, mile_keys);
  ASSERT_EQ(km->program.log.LastRun, 5);
  const std::vector<int> stored = {621, 2622, 2622, 311, 1311, 9998};
  for (int i = 0; i <= 5; ++i)
    EXPECT_EQ(km->program.log.runs.distance[i], stored[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(km->File("PACERY.RUN"), miles.File("PACERY.RUN"));
  EXPECT_EQ(km->File("RACES.RUN"), miles.File("RACES.RUN"));
  // Shown again as typed.
  EXPECT_EQ(km->Text(5, 12, 5), " 10.0");
  EXPECT_EQ(km->Text(6, 12, 5), " 42.2");
  EXPECT_EQ(km->Text(8, 12, 5), "  5.0");
  EXPECT_EQ(km->Text(9, 12, 5), " 21.1");
  EXPECT_EQ(km->Text(10, 12, 5), "160.9");
}

TEST(KilometresTest, TheDistanceFieldAsksAndAnswersInKilometres) {
  // The default is the last run's distance in km; what was taken stands in km.
  EXPECT_EQ(InKilometres({}, " MAR1{Enter}1994{Enter}")->Text(37, 53, 9), "KM (4.8)?");
  EXPECT_EQ(InKilometres(kLog, " MAR7{Enter}1994{Enter}")->Text(37, 53, 9), "KM (5.0)?");
  EXPECT_EQ(InKilometres(kLog, " MAR7{Enter}1994{Enter}16")->Text(37, 70, 5), " 16  ");
  EXPECT_EQ(InKilometres(kLog, " MAR7{Enter}1994{Enter}160.")->Text(37, 70, 5), "160. ");
  EXPECT_EQ(InKilometres(kLog, " MAR7{Enter}1994{Enter}160.99")->Text(37, 70, 5), "160.9");
  const auto taken = InKilometres(kLog, " MAR7{Enter}1994{Enter}12.5{Enter}");
  EXPECT_EQ(taken->Text(37, 53, 24), "12.5 KM                 ");
  EXPECT_EQ(taken->Text(38, 53, 5), "TIME ");
  // Refusals in km: 161.0 km is 100.04 miles; 24:50 over 10.0 km is 3:59.9 a mile.
  const auto too_long = InKilometres(kLog, " MAR7{Enter}1994{Enter}161{Enter}");
  EXPECT_EQ(too_long->Text(38, 53, 20), "LONGER THAN 160.9 KM");
  EXPECT_EQ(too_long->Text(37, 70, 5), "161  ");
  const auto too_fast = InKilometres(kLog, " MAR7{Enter}1994{Enter}10{Enter}2450{Enter}");
  EXPECT_EQ(too_fast->Text(39, 53, 19), "2:29 A KM OR FASTER");
  const auto fast_enough = InKilometres(kLog, " MAR7{Enter}1994{Enter}10{Enter}2500{Enter}{Enter}");
  EXPECT_EQ(fast_enough->program.log.LastRun, 6);
  EXPECT_EQ(fast_enough->program.log.runs.distance[6], 621);
}

TEST(KilometresTest, RaceStatisticsInKilometres) {
  const auto s = InKilometres(kLog, "R");
  ExpectCells(s->Screen(), 4, 34, " KM  ");
  EXPECT_EQ(s->Text(6, 34, 5), " 10.0");
  EXPECT_EQ(s->Text(6, 42, 7), "  48:00");
  EXPECT_EQ(s->Text(6, 51, 5), " 4:48");
  EXPECT_EQ(s->ColourAt(6, 36), 10);
  EXPECT_EQ(s->Text(7, 34, 5), " 42.2");
  EXPECT_EQ(s->Text(7, 42, 7), "3:30:00");
  EXPECT_EQ(s->Text(7, 51, 5), " 4:59");
  EXPECT_EQ(s->ColourAt(7, 36), 12);
  // 32.43 miles are 52.19 km, 26.10 a race.
  EXPECT_EQ(s->Text(42, 21, 9), "    52 KM");
  EXPECT_EQ(s->Text(42, 43, 12), "26.1 KM/RACE");
  ExpectCells(s->Screen(), 3, 58, " 0 TO 4.9 KM", "E");
  ExpectCells(s->Screen(), 4, 58, " 5 TO 9.9 KM ", "B");
  ExpectCells(s->Screen(), 5, 58, " 10 TO 14.9 KM", "A");
  ExpectCells(s->Screen(), 8, 59, "25 KM OR HIGHER", "C");
}

TEST(KilometresTest, TrainingStatisticsGroupByTheKilometresShown) {
  // 3.10 and 3.11 miles are 4.989 and 5.005 km: one 5.0 line of two runs.
  const std::vector<TestRun> runs = {
      {1994, 3, 1, 310, 1500, ""},
      {1994, 3, 2, 311, 1490, ""},
      {1994, 3, 3, 621, 2880, ""},
      {1994, 3, 4, 2622, 12600, ""},
  };
  const auto s = InKilometres(runs, "T");
  ExpectCells(s->Screen(), 3, 3, " KM  ");
  // The best is 24:50 over 5.005 km (297.7 s), the average 49:50 over 9.994 km (299.2 s).
  EXPECT_EQ(s->Text(5, 3, 5), "  5.0");
  EXPECT_EQ(s->Text(5, 10, 4), "   2");
  EXPECT_EQ(s->Text(5, 17, 7), "  24:50");
  EXPECT_EQ(s->Text(5, 27, 11), "MAR 2, 1994");
  EXPECT_EQ(s->Text(5, 42, 5), " 4:58");
  EXPECT_EQ(s->Text(5, 49, 5), " 4:59");
  EXPECT_EQ(s->ColourAt(5, 7), 11);
  EXPECT_EQ(s->Text(6, 3, 5), " 10.0");
  EXPECT_EQ(s->Text(7, 3, 5), " 42.2");
  EXPECT_EQ(s->Text(8, 3, 5), "     ");
  // 38.64 miles are 62.19 km, 15.5 a run.
  EXPECT_EQ(s->Text(41, 22, 9), "    62 KM");
  EXPECT_EQ(s->Text(41, 42, 11), "15.5 KM/RUN");
  EXPECT_EQ(s->Text(26, 57, 20), "G  EXACT OR WHOLE KM");
  EXPECT_EQ(s->Text(27, 57, 14), "   BY EXACT KM");
  // G: whole kilometres, 42.2 km in the 42 km line.
  const auto grouped = InKilometres(runs, "TG");
  EXPECT_EQ(grouped->Text(27, 57, 14), "   BY WHOLE KM");
  EXPECT_EQ(grouped->Text(7, 3, 5), " 42.0");
}

// Whole kilometres are rounded once from the exact distance: 6.50 miles (10.461 km, shown as
// 10.5) and 6.52 (10.493) are in 10 km, 6.53 (10.509) in 11; 5.90 (9.495) in 9, 5.91
// (9.511) in 10.
TEST(KilometresTest, WholeKilometresRoundOnceFromTheExactDistance) {
  const std::vector<TestRun> runs = {
      {1994, 3, 1, 590, 3000, ""}, {1994, 3, 2, 591, 3000, ""}, {1994, 3, 3, 650, 3000, ""},
      {1994, 3, 4, 652, 3000, ""}, {1994, 3, 5, 653, 3000, ""},
  };
  // Exact, by the tenth shown: 9.5 twice, 10.5 three times.
  const auto exact = InKilometres(runs, "T");
  EXPECT_EQ(exact->Text(5, 3, 11), testing::Cp437("  9.5 │   2"));
  EXPECT_EQ(exact->Text(6, 3, 11), testing::Cp437(" 10.5 │   3"));
  const auto whole = InKilometres(runs, "TG");
  EXPECT_EQ(whole->Text(5, 3, 11), testing::Cp437("  9.0 │   1"));
  EXPECT_EQ(whole->Text(6, 3, 11), testing::Cp437(" 10.0 │   3"));
  EXPECT_EQ(whole->Text(7, 3, 11), testing::Cp437(" 11.0 │   1"));
}

// A comma types the decimal point in km, in the entry and on the pace chart's prompt.
TEST(KilometresTest, ACommaIsTheDecimalPoint) {
  const auto typed = InKilometres(kLog, " MAR7{Enter}1994{Enter}10,5{Enter}");
  EXPECT_EQ(typed->Text(37, 53, 7), "10.5 KM");
  const auto chart = InKilometres(kLog, "P10,5{Enter}");
  EXPECT_EQ(chart->Text(3, 5, 8), " 10.5 KM");
}

TEST(KilometresTest, ThePrintOutInKilometres) {
  const auto s = InKilometres(kLog, "{F10}F");
  const std::string report = s->File("PACERY.OUT");
  EXPECT_NE(
      report.find("   DATE        RACE                    KM      TIME   PACE      L7 DYS  L30 DYS\r\n"),
      std::string::npos);
  // 6.21 miles: 10.0 km at 4:48 a km, with 106.21 miles (170.9 km) in the last 7 and 30 days.
  const std::string run = "MAR 3, 1994   " + std::string("TOWN 10K") + std::string(11, ' ') + "    10.0" +
                          "   " + "  48:00" + "  " + " 4:48" + "      170.9" + "    170.9\r\n";
  EXPECT_NE(report.find(run), std::string::npos) << report;
  // The totals say KM, their figures where the miles' stand.
  EXPECT_NE(report.find("** TOTAL KM FOR MAR 1994 -------    223.0 KM\r\n"), std::string::npos);
  EXPECT_NE(report.find("** TOTAL KM FOR 1994 -----------    223.0 KM\r\n"), std::string::npos);
  EXPECT_NE(report.find("** TOTAL KM --------------------    223.0 KM\f\r\n"), std::string::npos);
  EXPECT_EQ(report.find("MILE"), std::string::npos);
}

TEST(KilometresTest, TheWeeksAndTheBestsByDistanceInKilometres) {
  // 1 to 6 March 1994 is the week from Monday 28 February: 223.0 km in 14:08:09, 3:48 a
  // km (50889 s over 223.02 km), the longest 160.9 km.
  const auto weeks = InKilometres(kLog, "W");
  ExpectCells(weeks->Screen(), 3, 22, " KM  ");
  EXPECT_EQ(weeks->Text(3, 51, 14), "KM OF THE WEEK");
  const int last = 5;  // the only week
  EXPECT_EQ(weeks->Text(last, 3, 12), "FEB 28, 1994");
  EXPECT_EQ(weeks->Text(last, 21, 7), "  223.0");
  EXPECT_EQ(weeks->Text(last, 38, 5), " 3:48");
  EXPECT_EQ(weeks->Text(last, 44, 5), "160.9");
  EXPECT_EQ(weeks->ColourAt(last, 25), 12);
  EXPECT_EQ(weeks->Text(43, 2, 41), "BEST WEEK  223.0 KM, WEEK OF FEB 28, 1994");

  // The 10K best is 6.21 miles at 4:48 a km; the longest run shows its km.
  const auto bests = InKilometres(kLog, "B");
  EXPECT_EQ(bests->Text(9, 3, 3), "10K");
  EXPECT_EQ(bests->Text(9, 25, 5), " 4:48");
  EXPECT_EQ(bests->Text(15, 3, 11), "LONGEST RUN");
  EXPECT_EQ(bests->Text(15, 17, 7), "  160.9");
  EXPECT_EQ(bests->ColourAt(15, 20), 12);
}

// No word on a km screen says MILES or MILEAGE: the main screen, the entry's prompts, the
// edit screen, the go-to prompt, each statistics screen in both groupings, the weeks, the
// bests (the distances in miles named short: 1 MI, 5 MI, 10 MI), the pace chart and the
// print-out's prompt. The same screens in miles do say MILE, so the check can fail.
TEST(KilometresTest, NoKilometreScreenSaysMiles) {
  const char* const screens[] = {
      "",   " ",    " MAR7{Enter}1994{Enter}", "E", "G", "W", "W{Home}", "B", "T", "TG", "R", "P10{Enter}",
      "PH", "{F10}"};
  auto says_mile = [](const Session& s) {
    for (int row = 1; row <= s.Screen().Rows(); ++row) {
      if (s.Text(row, 1, 80).find("MILE") != std::string::npos) return true;
    }
    return false;
  };
  for (const char* keys : screens) {
    EXPECT_FALSE(says_mile(*InKilometres(kLog, keys))) << keys;
  }
  for (const char* keys : {"", "W", "B", "T", "P10{Enter}"}) {
    Session miles;
    miles.Start(kLog, keys);
    EXPECT_TRUE(says_mile(miles)) << keys;
  }
  const auto bests = InKilometres(kLog, "B");
  EXPECT_EQ(bests->Text(6, 3, 4), "1 MI");
  EXPECT_EQ(bests->Text(8, 3, 4), "5 MI");
  EXPECT_EQ(bests->Text(11, 3, 5), "10 MI");
  EXPECT_EQ(InKilometres(kLog, "W")->Text(1, 36, 9), "WEEKLY KM");
}

// One run of 10.0 km in 50:00: the log's average pace is 300.2 s a km, so the prediction
// for 10.0 km is 300 s and the first row 112 s faster, 3:08; the mark on row 52 is 4:52.
TEST(KilometresTest, ThePaceChartIsPerKilometre) {
  const std::vector<TestRun> runs = {{1994, 3, 1, 621, 3000, ""}};
  EXPECT_EQ(InKilometres(runs, "P")->Text(3, 5, 12), "HOW MANY KM?");
  const auto s = InKilometres(runs, "P10{Enter}");
  EXPECT_EQ(s->Text(3, 5, 21), " 10.0 KM (6.21 MI)   ");
  EXPECT_EQ(s->Text(8, 6, 5), " 3:08");
  EXPECT_EQ(s->Text(8, 14, 7), "  31:20");
  // Row 35 of the second column: 3:08 + 2 x 35 s = 4:18 a km, 43:00 for 10 km.
  EXPECT_EQ(s->Text(8, 24, 5), " 4:18");
  EXPECT_EQ(s->Text(8, 32, 7), "  43:00");
  // The splits of the mark: every kilometre, the tenth the finish.
  EXPECT_EQ(s->Text(8, 59, 16), testing::Cp437("  1 KM │    4:52"));
  EXPECT_EQ(s->Text(12, 59, 16), testing::Cp437("  5 KM │   24:20"));
  EXPECT_EQ(s->Text(17, 59, 16), testing::Cp437(" 10 KM │   48:40"));
  EXPECT_EQ(s->Text(18, 59, 16), testing::Cp437("       │        "));

  // 21.1 km (H): marks every kilometre up to 21, then the finish at 21.1 in magenta.
  const auto half = InKilometres(runs, "PH");
  EXPECT_EQ(half->Text(28, 59, 6), " 21 KM");
  EXPECT_EQ(half->Text(29, 60, 5), " 21.1");
  EXPECT_EQ(half->ColourAt(29, 61), 13);
  // A distance past the log's largest is refused on the prompt's line.
  EXPECT_EQ(InKilometres(runs, "P161{Enter}")->Text(3, 28, 20), "LONGER THAN 160.9 KM");
}

// --km and --miles, the last one said, win over PACERY_UNITS; "km" in any case there
// chooses kilometres, anything else miles. Neither option is a word for the screens or a
// command, so both go with --chart-png, NEW and the commands.
TEST(KilometresTest, TheOptionWinsOverTheEnvironment) {
  using W = std::vector<std::string_view>;
  struct Case {
    W words;
    const char* setting;
    Units units;
  } cases[] = {
      {{}, nullptr, Units::Miles},
      {{}, "km", Units::Kilometres},
      {{}, "KM", Units::Kilometres},
      {{}, "kilometres", Units::Miles},
      {{}, "miles", Units::Miles},
      {{"--km"}, nullptr, Units::Kilometres},
      {{"--miles"}, "km", Units::Miles},
      {{"--km", "--miles"}, nullptr, Units::Miles},
      {{"--miles", "--dir", "x", "--km", "NEW"}, "miles", Units::Kilometres},
      {{"--km", "--chart-png", "c.png"}, nullptr, Units::Kilometres},
      {{"--km", "--window"}, nullptr, Units::Kilometres},
  };
  for (const Case& c : cases) {
    std::string words;
    for (std::string_view word : c.words) words += std::string(word) + " ";
    SCOPED_TRACE(words + (c.setting == nullptr ? "(unset)" : c.setting));
    const Result<CommandLine> read = ReadCommandLine(c.words);
    ASSERT_TRUE(read.ok()) << read.Reason();
    const CommandLine& line = *read;
    EXPECT_EQ(ChosenUnits(line.units, c.setting), c.units);
    EXPECT_EQ(std::count(line.words.begin(), line.words.end(), "--km"), 0);
  }
  EXPECT_EQ(ReadCommandLine({"--km", "--chart-png", "c.png"})->command, Command::ChartPng);
  EXPECT_EQ(ReadCommandLine({"--km", "export", "-"})->command, Command::Export);
}

// The conversions at the edges, both ways: a tenth of a kilometre typed is stored to the
// nearest hundredth of a mile, halves up, and shows again as typed.
TEST(KilometresTest, TenthsOfAKilometreGoBothWaysExactly) {
  struct Case {
    int tenths;
    int hundredths;
  } cases[] = {
      {1, 6},         // 0.1 km: 6.21 hundredths
      {50, 311},      // 5.0 km: 310.69
      {100, 621},     // 10.0 km: 621.37
      {211, 1311},    // 21.1 km: 1311.09
      {422, 2622},    // 42.2 km: 2622.18
      {1609, 9998},   // 160.9 km: 9997.86
      {1610, 10004},  // 161.0 km: past the log's 99.99 miles
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MileHundredthsOfKilometreTenths(c.tenths), c.hundredths) << c.tenths;
    EXPECT_EQ(KilometreTenthsOf(c.hundredths), c.tenths) << c.tenths;
  }
  // Every tenth up to the log's largest distance comes back as typed.
  for (int tenths = 0; tenths <= 1609; ++tenths) {
    ASSERT_EQ(KilometreTenthsOf(MileHundredthsOfKilometreTenths(tenths)), tenths);
  }
  // 0.01 mile is 16 m, 0.0 km; 99.99 miles 160.9 km; a sum is converted once.
  EXPECT_EQ(DistanceText(1, Units::Kilometres), "  0.0");
  EXPECT_EQ(DistanceText(9999, Units::Kilometres), "160.9");
  EXPECT_EQ(MileageText(621370, Units::Kilometres), "%10,000");  // 6213.70 miles: 9999.996 km
  EXPECT_EQ(HundredthsText(3107, Units::Kilometres), "50.0");    // 31.07 miles: 50.002 km
  EXPECT_EQ(DistancePerText(3107, 2, Units::Kilometres), "25.0");
  // 4:00 a mile is 2:29.1 a km; 7:05 a mile 4:24.2.
  EXPECT_EQ(PaceForm(240, 100, Units::Kilometres), " 2:29");
  EXPECT_EQ(PaceForm(425, 100, Units::Kilometres), " 4:24");
  EXPECT_EQ(PaceForm(60, 0, Units::Kilometres), "--:--");
}

}  // namespace
}  // namespace pacery
