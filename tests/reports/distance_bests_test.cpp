// The bests by distance through the headless frontend: B on the main screen, runs at both
// edges of each distance's window (1 % under, 3 % over), the bests of all time, of this year
// and of the year before, ties, race marks, the runs counted and the longest run.
#include <gtest/gtest.h>

#include "report_checks.h"
#include "screens/colours.h"
#include "support/screen_check.h"

namespace pacery {
namespace {

using testing::ExpectCells;
using testing::Session;
using testing::ShowsMainScreen;
using testing::TestRun;

// Today is 1 June 2025: "this year" is 2025 and "the year before" 2024. The comments say
// whether a run lies inside the window of the distance it is near.
std::vector<TestRun> EdgesOverYears() {
  return {
      {2021, 5, 1, 2701, 10000, ""},                 // marathon +3.0 %: out; the longest run
      {2022, 4, 10, 2700, 11500, ""},                // marathon, in: the best of all time
      {2023, 3, 1, 99, 400, ""},                     // mile -1 %: in
      {2023, 4, 1, 320, 1250, ""},                   // 5K +3.0 %: in, the best
      {2023, 5, 1, 307, 900, ""},                    // 5K -1.2 %: out
      {2023, 10, 1, 2595, 9000, ""},                 // marathon -1.03 %: out
      {2024, 2, 1, 103, 380, "TRACK MILE"},          // mile +3 %: in, the best
      {2024, 3, 1, 308, 1300, ""},                   // 5K -0.9 %: in
      {2024, 4, 1, 621, 2400, ""},                   // 10K, as fast as the race after it
      {2024, 10, 20, 2596, 12000, "CITY MARATHON"},  // marathon -0.99 %: in
      {2025, 1, 5, 98, 300, ""},                     // mile -2 %: out
      {2025, 2, 1, 104, 250, ""},                    // mile +4 %: out
      {2025, 3, 1, 100, 390, ""},                    // mile
      {2025, 4, 1, 321, 1000, ""},                   // 5K +3.3 %: out
      {2025, 4, 2, 621, 2400, "SPRING 10K"},         // 10K, the same time as a year before
      {2025, 5, 1, 310, 1280, "PARK 5K"},            // a 5K typed as 3.10
      {2025, 5, 20, 621, 2500, ""},                  // as long as APR 2: the older stays the longest
  };
}

std::string BestRow(const std::string& mark, std::string name, const std::string& best) {
  name.resize(13, ' ');
  return "║" + mark + name + "│" + best + "║";
}

TEST(DistanceBestsTest, WindowEdgesYearsTiesAndTheLongestRun) {
  Session s;
  s.device.SetToday({2025, 6, 1});
  s.Start(EdgesOverYears(), "B");
  EXPECT_EQ(s.Text(1, 31, 17), "BESTS BY DISTANCE");
  ExpectCells(s.Screen(), 3, 1,
              "║              │  BEST │     │            │  2025 │      │  2024 │      │    ║", ".");
  ExpectCells(s.Screen(), 4, 1,
              "║ DISTANCE     │  TIME │PACE │ DATE       │  TIME │ DATE │  TIME │ DATE │RUNS║", ".");
  const std::string none = "       │     │            │       │      │       │      │   0";
  const std::vector<std::string> rows = {
      BestRow("*", "MILE", "   6:20│ 6:09│FEB 1, 2024 │   6:30│MAR 1 │   6:20│FEB 1 │   3"),
      BestRow(" ", "5K", "  20:50│ 6:31│APR 1, 2023 │  21:20│MAY 1 │  21:40│MAR 1 │   3"),
      BestRow(" ", "5 MILES", none),
      // The older of two equal times is the best of all time.
      BestRow(" ", "10K", "  40:00│ 6:26│APR 1, 2024 │  40:00│APR 2 │  40:00│APR 1 │   3"),
      BestRow(" ", "15K", none),
      BestRow(" ", "10 MILES", none),
      BestRow(" ", "HALF MARATHON", none),
      BestRow(" ", "MARATHON", "3:11:40│ 7:06│APR 10, 2022│       │      │3:20:00│OCT 20│   2"),
      BestRow(" ", "50K", none),
      // Of two equal distances the older is this year's longest run.
      BestRow(" ", "LONGEST RUN", "  27.01│ 6:10│MAY 1, 2021 │   6.21│APR 2 │  25.96│OCT 20│  17"),
  };
  for (std::size_t r = 0; r < rows.size(); ++r)
    ExpectCells(s.Screen(), 6 + static_cast<int>(r), 1, rows[r], ".");

  // Dates in the colours of their years, times in the band of the run, the mark bright.
  EXPECT_EQ(s.ColourAt(6, 2), 15);
  EXPECT_EQ(testing::SpanColour(s, 7, 31, 11), YearColour(2023).Index());
  EXPECT_EQ(testing::SpanColour(s, 7, 52, 5), YearColour(2025).Index());
  EXPECT_EQ(testing::SpanColour(s, 7, 67, 5), YearColour(2024).Index());
  EXPECT_EQ(testing::SpanColour(s, 13, 17, 7), DistanceColour(2700).Index());
  EXPECT_EQ(testing::SpanColour(s, 6, 20, 4), DistanceColour(103).Index());
}

TEST(DistanceBestsTest, AnyKeyReturnsAndAnEmptyLogRefuses) {
  {
    Session s;
    s.Start(EdgesOverYears(), "B{Esc}");
    EXPECT_TRUE(ShowsMainScreen(s));
  }
  {
    Session s;
    s.Start({}, "B");
    EXPECT_TRUE(ShowsMainScreen(s));
    EXPECT_EQ(s.Text(39, 53, 11), "NO RUNS YET");
  }
}

}  // namespace
}  // namespace pacery
