// The colours the screens pick from the six-colour cycle by distance, month, year and pace.
#include "screens/colours.h"

#include <gtest/gtest.h>

namespace pacery {
namespace {

TEST(ColourTest, BandsMonthsYearsAndPaces) {
  EXPECT_EQ(DistanceColour(299), kYellow);
  EXPECT_EQ(DistanceColour(300), kLightCyan);
  EXPECT_EQ(DistanceColour(1499), kLightMagenta);
  EXPECT_EQ(DistanceColour(1500), kLightRed);
  EXPECT_EQ(DistanceColour(9999), kLightRed);
  EXPECT_EQ(DistanceColour(-50), kYellow);
  EXPECT_EQ(MonthColour(1), kYellow);
  EXPECT_EQ(MonthColour(6), kLightRed);
  EXPECT_EQ(MonthColour(7), kYellow);
  EXPECT_EQ(MonthColour(0), kLightRed);  // only a foreign file holds month 0; it must still get a colour
  EXPECT_EQ(YearColour(1993), kLightCyan);
  EXPECT_EQ(YearColour(1998), kYellow);
  EXPECT_EQ(PaceBandColour(419), kLightCyan);  // 13 half-minutes: the second colour of the cycle
  EXPECT_EQ(PaceBandColour(29), kYellow);
}

}  // namespace
}  // namespace pacery
