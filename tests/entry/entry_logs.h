// Logs for the entry tests, and the bytes of single records laid out by hand, to compare
// with what a change wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/session.h"

namespace pacery::testing {

// Five runs of 1994, two of them races: run 1 "10K CLASSIC" (race 0) and run 3 "HALF"
// (race 1). Date codes 4110, 4205, 4301, 4409, 4501.
inline std::vector<TestRun> RaceLog() {
  return {{1994, 1, 10, 300, 1500, ""},
          {1994, 2, 5, 620, 2400, "10K CLASSIC"},
          {1994, 3, 1, 500, 2000, ""},
          {1994, 4, 9, 1311, 5400, "HALF"},
          {1994, 5, 1, 800, 3600, ""}};
}
// Three runs of March 2024, the middle one the race "CITY 10K".
inline std::vector<TestRun> MarchLog() {
  return {{2024, 3, 7, 500, 2400, ""}, {2024, 3, 9, 650, 3185, "CITY 10K"}, {2024, 3, 10, 310, 1500, ""}};
}
// `count` ordinary runs in date order from 1 January 1994, one a day on days 1 to 28.
std::vector<TestRun> DailyRuns(int count);

// The bytes of one run record and one race record.
std::string RunBytes(int date_code, int hundredths, int seconds);
std::string RaceBytes(int run, std::string_view description);
inline std::string EmptyRunBytes() { return std::string(6, '\0'); }
inline std::string EmptyRaceBytes() { return RaceBytes(2000, ""); }

}  // namespace pacery::testing
