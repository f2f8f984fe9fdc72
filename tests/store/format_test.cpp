// The picture masks and the display forms every screen shares, as one table of cases.
#include "store/format.h"

#include <gtest/gtest.h>

#include "store/dates.h"

namespace pacery {
namespace {

// One mask, the value put into it and the exact text expected, blanks included, since the width of
// a field is part of the result.
struct MaskCase {
  const char* mask;
  double value;
  const char* written;
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, WritesTheFieldWithItsLiterals) {
  const MaskCase& c = GetParam();
  // The value is narrowed to float first, so the expected texts hold for float precision.
  EXPECT_EQ(FormatMask(c.mask, static_cast<float>(c.value)), c.written) << c.mask << " " << c.value;
}

// A # is a place for a digit, and unused places turn to blanks, a comma among them too: 999 in
// "#,###" is two blanks and 999. A number too wide is written whole behind a %. Rounding comes
// before the width is judged, so 99.995 becomes 100.00 and overflows "##.##". Halves go away from
// zero, and -0.4 loses its sign on becoming 0. As a float 2.675 lies just below the half, yet must
// give 2.68.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(MaskCase{"##.##", 5.0, " 5.00"}, MaskCase{"#,###", 1234.4, "1,234"},
                      MaskCase{"#,###", 999, "  999"}, MaskCase{"#,###", 12345, "%12,345"},
                      MaskCase{"#.##", 0.5, "0.50"}, MaskCase{"##", 0, " 0"}, MaskCase{"#", 12, "%12"},
                      MaskCase{"#,###", 10000, "%10,000"}, MaskCase{"(#.##)?", 3.1, "(3.10)?"},
                      MaskCase{"0#:", 7, "07:"}, MaskCase{"### KM", 10, " 10 KM"},
                      MaskCase{"##.#", 2.25, " 2.3"}, MaskCase{"##.#", -2.25, "-2.3"},
                      MaskCase{"##", -0.4, " 0"}, MaskCase{"#,###,###", 1234567, "1,234,567"},
                      MaskCase{"##.##", 99.995, "%100.00"}, MaskCase{"#.##", 2.675, "2.68"}));

TEST(MaskTest, IntegersTakeTheSameFields) {
  EXPECT_EQ(FormatMask("####", 1994), "1994");
  EXPECT_EQ(FormatMask("#,###", 2000), "2,000");
  EXPECT_EQ(FormatMask("##.##", 5), " 5.00");
  EXPECT_EQ(FormatMask("###", -12), "-12");
  EXPECT_EQ(FormatMask("##", -12), "%-12");
  EXPECT_EQ(PlainNumber(42), " 42 ");
  EXPECT_EQ(PlainNumber(-3), "-3 ");
  // Grouped by thousands on each side of the first group.
  EXPECT_EQ(GroupedCount(0), "0");
  EXPECT_EQ(GroupedCount(999), "999");
  EXPECT_EQ(GroupedCount(1000), "1,000");
  EXPECT_EQ(GroupedCount(9999), "9,999");
  EXPECT_EQ(GroupedCount(10000), "10,000");
  EXPECT_EQ(GroupedCount(1609022), "1,609,022");
}

TEST(DisplayFormTest, TimesPacesDistancesAndTotals) {
  struct {
    std::string got;
    const char* want;
  } cases[] = {
      {SpanTotalText(1235), " 12.4"},
      {SpanTotalText(1234), " 12.3"},
      {SpanTotalText(130), "  1.3"},
      {RunListTime(3600), "  60:00"},
      {RunListTime(3601), "1:00:01"},
      {RunListTime(59), "   0:59"},
      {RunListTime(32399), "8:59:59"},
      {RunListTime(307), "   5:07"},
      {RunListTime(3909), "1:05:09"},
      {RunListTime(36000), "%10:00:00"},
      {HoursMinutesSeconds(36000), "10:00:00"},
      {HoursMinutesSeconds(-60), "-0:01:00"},
      {HoursMinutesSeconds(52), "0:00:52"},
      {ClockTime(3600), "1:00:00"},
      {ClockTime(32400), "> 9 HRS"},
      {ClockTime(40000), "> 9 HRS"},
      {ClockTime(2700), "  45:00"},
      {PaceForm(1800, 500), " 6:00"},
      {PaceForm(421, 100), " 7:01"},
      {PaceForm(6000, 100), "%100:00"},
      {PaceForm(600, 0), "--:--"},
      {PaceForm(301, 200), " 2:31"},
      {PaceForm(299, 200), " 2:30"},
      {DistanceText(500), " 5.00"},
      {DistanceText(2622), "26.22"},
      {MileageText(1000000), "%10,000"},
      {TwoDigits(7), "07"},
      {TwoDigits(42), "42"},
      {ListDay(MakeDateCode(1994, 3, 5)), "5  "},
      {ListDay(MakeDateCode(1994, 3, 23)), "23 "},
      {LongDate(MakeDateCode(1994, 3, 5)), "MAR 5, 1994"},
      {LongDate(MakeDateCode(1993, 10, 23)), "OCT 23, 1993"},
      {YearRange(1993, 1994), "1993-94"},
      {YearRange(1994, 1994), "1994"},
      {YearRange(1999, 2000), "1999-00"},
      {YearRange(2008, 2009), "2008-09"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The forms of sums: whole hundredths shown exactly at any size, long times with as many
// hour digits as they need, and an average rounded once, halves up; at every rounding
// edge, under one and at the carry into a new digit.
TEST(DisplayFormTest, SumsOfHundredthsAndSeconds) {
  struct {
    std::string got;
    const char* want;
  } cases[] = {
      {HundredthsText(0), "0.00"},
      {HundredthsText(5), "0.05"},
      {HundredthsText(1230), "12.30"},
      {HundredthsText(3276700), "32767.00"},
      {HoursMinutesSeconds(0), "0:00:00"},
      {HoursMinutesSeconds(3599), "0:59:59"},
      {HoursMinutesSeconds(360000), "100:00:00"},
      {TenthsText(50), "  5.0"},
      {TenthsText(1634), "163.4"},
      {std::to_string(RoundedQuotient(4022, 4)), "1006"},
      {std::to_string(RoundedQuotient(4021, 4)), "1005"},
      {std::to_string(RoundedQuotient(7, 0)), "0"},
      // Below one the figure keeps its leading zero; one hundredth under a whole one and
      // the whole one itself.
      {HundredthsText(99), "0.99"},
      {HundredthsText(100), "1.00"},
      {HundredthsText(-5), "-0.05"},
      // In kilometres to the tenth: 0.048 km is 0.0 and 0.064 km 0.1; 0.950 km is 0.9
      // and 0.966 km 1.0.
      {HundredthsText(3, Units::Kilometres), "0.0"},
      {HundredthsText(4, Units::Kilometres), "0.1"},
      {HundredthsText(59, Units::Kilometres), "0.9"},
      {HundredthsText(60, Units::Kilometres), "1.0"},
      // Halves up; a count of none is 0.
      {DistancePerText(1, 3, Units::Miles), "0.00"},
      {DistancePerText(1, 2, Units::Miles), "0.01"},
      {DistancePerText(3, 2, Units::Miles), "0.02"},
      {DistancePerText(5, 0, Units::Miles), "0.00"},
      // 781.25 miles is 1257.3 km exactly: a half of it is 628.65 and goes up, one
      // hundredth of a mile less goes down.
      {DistancePerText(78125, 2, Units::Kilometres), "628.7"},
      {DistancePerText(78124, 2, Units::Kilometres), "628.6"},
      {DistancePerText(5, 0, Units::Kilometres), "0.0"},
      // Through a mask, rounded once from the exact value to the mask's places, halves away
      // from zero, with the zero before the point of a figure under one.
      {FormatMiles("##.#", 0), " 0.0"},
      {FormatMiles("##.#", 4), " 0.0"},
      {FormatMiles("##.#", 5), " 0.1"},
      {FormatMiles("##.#", 94), " 0.9"},
      {FormatMiles("##.#", 95), " 1.0"},  // the carry makes the whole one
      {FormatMiles("##.#", -4), " 0.0"},  // no sign on a figure that shows as zero
      {FormatMiles("##.#", -5), "-0.1"},
      {FormatMiles("#,###", 49), "    0"},
      {FormatMiles("#,###", 50), "    1"},
      {FormatMiles("#,###", 99949), "  999"},
      {FormatMiles("#,###", 99950), "1,000"},  // the carry's new digit is grouped
      {FormatMiles("###.#", 99949), "999.5"},
      {FormatMiles("###.#", 99995), "%1000.0"},
      {FormatDistance("###.#", 3, Units::Kilometres), "  0.0"},
      {FormatDistance("###.#", 4, Units::Kilometres), "  0.1"},
      {FormatDistance("#,###", 31037, Units::Kilometres), "  499"},  // 499.49 km
      {FormatDistance("#,###", 31038, Units::Kilometres), "  500"},  // 499.51 km
      // Per count: 0.145 is 0.1 (rounded once, not through 0.15), 0.15 is 0.2.
      {FormatMilesPer("##.#", 14, 1), " 0.1"},
      {FormatMilesPer("##.#", 15, 1), " 0.2"},
      {FormatMilesPer("##.#", 29, 2), " 0.1"},
      {FormatMilesPer("##.#", 30, 2), " 0.2"},
      {FormatMilesPer("##.#", 1000, 3), " 3.3"},
      {FormatMilesPer("##.#", -14, 1), "-0.1"},
      {FormatMilesPer("##.#", -15, 1), "-0.2"},
      {FormatMilesPer("##.#", -4, 1), " 0.0"},
      {FormatMilesPer("#.##", 1, 3), "0.00"},
      {FormatMilesPer("#.##", 1, 2), "0.01"},
      {FormatMilesPer("#,###", 149, 1), "    1"},
      {FormatMilesPer("#,###", 150, 1), "    2"},
      {FormatMilesPer("##.#", 500, 1), " 5.0"},
      {FormatMilesPer("##.#", 500, 0), " 0.0"},
      {FormatMilesPer("##.#", 500, -1), " 0.0"},
      {FormatDistancePer("###.#", 78125, 2, Units::Kilometres), "628.7"},  // 628.65 km
      {FormatDistancePer("###.#", 78124, 2, Units::Kilometres), "628.6"},
      {FormatDistancePer("###.#", 500, 0, Units::Kilometres), "  0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace pacery
