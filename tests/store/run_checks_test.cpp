// The checks a run's distance and time must pass, at each edge, with the reason given.
#include "store/run_checks.h"

#include <gtest/gtest.h>

namespace pacery {
namespace {

// Each check judged on its own, so that a reason can only come from the check that gives it.
struct RunCase {
  long long hundredths;
  long long seconds;
  const char* distance_fault;  // empty when the distance fits
  const char* time_fault;      // empty when the time fits over the distance
};

TEST(RunChecks, EachEdgeOfDistanceAndTime) {
  const RunCase cases[] = {
      {1, 3, "", ""},  // 0.01 mile in 3 s is 5:00 a mile
      {100, 240, "", "4:00 a mile or faster"},
      {100, 241, "", ""},
      {2622, 6292, "", "4:00 a mile or faster"},  // a marathon at 1:44:52 ...
      {2622, 6293, "", ""},                       // ... and at 1:44:53
      {9999, 32399, "", ""},
      {10000, 32399, "longer than 99.99 miles", ""},
      {0, 600, "no distance", "no distance"},  // no pace either: the time check has nothing to divide by
      {-5, 600, "no distance", "no distance"},
      {500, 32400, "", "longer than 8:59:59"},
      {500, 0, "", "no time"},
      {500, -1, "", "no time"},
      {1LL << 40, 1LL << 40, "longer than 99.99 miles", "longer than 8:59:59"},
  };
  for (const RunCase& c : cases) {
    EXPECT_EQ(CheckDistance(c.hundredths).Reason(), c.distance_fault) << c.hundredths << " hundredths";
    EXPECT_EQ(CheckTime(c.seconds, c.hundredths).Reason(), c.time_fault)
        << c.hundredths << " hundredths in " << c.seconds << " s";
  }
}

}  // namespace
}  // namespace pacery
