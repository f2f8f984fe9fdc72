// The checks a run's distance and time must pass, at each edge, with the reason given.
#include "store/run_checks.h"

#include <gtest/gtest.h>

namespace pacery {
namespace {

struct RunCase {
  long long hundredths;
  long long seconds;
  const char* fault;  // empty when the run fits
};

TEST(RunChecks, EachEdgeOfDistanceAndTime) {
  const RunCase cases[] = {
      {1, 3, ""},                          // 0.01 mile in 3 s is 5:00 a mile
      {100, 240, "4:00 a mile or faster"}, {100, 241, ""},
      {2622, 6292, "4:00 a mile or faster"}, {2622, 6293, ""},  // a marathon at 1:44:52 and 1:44:53
      {9999, 32399, ""},                   {10000, 32399, "longer than 99.99 miles"},
      {0, 600, "no distance"},             {-5, 600, "no distance"},
      {500, 32400, "longer than 8:59:59"}, {500, 0, "no time"},
      {500, -1, "no time"},                {1LL << 40, 1LL << 40, "longer than 99.99 miles"},
  };
  for (const RunCase& c : cases) {
    std::string_view fault = DistanceFault(c.hundredths);
    if (fault.empty()) fault = TimeFault(c.seconds, c.hundredths);
    EXPECT_EQ(fault, c.fault) << c.hundredths << " hundredths in " << c.seconds << " s";
  }
}

}  // namespace
}  // namespace pacery
