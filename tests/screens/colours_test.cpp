// The colours the screens pick from the six-colour cycle by distance, month, year and pace.
#include "screens/colours.h"

#include <gtest/gtest.h>

namespace pacery {
namespace {

TEST(ColourTest, BandsMonthsYearsAndPaces) {
  EXPECT_EQ(DistanceColour(299), 14);
  EXPECT_EQ(DistanceColour(300), 11);
  EXPECT_EQ(DistanceColour(1499), 13);
  EXPECT_EQ(DistanceColour(1500), 12);
  EXPECT_EQ(DistanceColour(9999), 12);
  EXPECT_EQ(DistanceColour(-50), 14);
  EXPECT_EQ(MonthColour(1), 14);
  EXPECT_EQ(MonthColour(6), 12);
  EXPECT_EQ(MonthColour(7), 14);
  EXPECT_EQ(MonthColour(0), 12);  // only a foreign file holds month 0; it must still get a colour
  EXPECT_EQ(YearColour(1993), 11);
  EXPECT_EQ(YearColour(1998), 14);
  EXPECT_EQ(PaceBandColour(419), 11);  // 13 half-minutes: the second colour of the cycle
  EXPECT_EQ(PaceBandColour(29), 14);
}

}  // namespace
}  // namespace pacery
