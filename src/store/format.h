// Numbers as every screen and the print-out show them: one picture-mask formatter and the
// display forms built on it. A mask's numeric field is its first run of '#', '.' and ','
// holding a '#'; the rest are literals. A value too wide for its field is written whole
// behind a '%' sign, so the field grows rather than lie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/units.h"

namespace pacery {

// Rounds halves away from zero on the value's shortest decimal form.
std::string FormatMask(std::string_view mask, float value);
std::string FormatMask(std::string_view mask, double value);
std::string FormatMask(std::string_view mask, long long value);
inline std::string FormatMask(std::string_view mask, int value) {
  return FormatMask(mask, static_cast<long long>(value));
}
// Hundredths of a mile as miles through a mask, rounded once from the exact decimal value,
// halves away from zero: a total of any size shows what its runs add up to.
std::string FormatMiles(std::string_view mask, long long hundredths);
// Miles per run (or race) over `count` of them, from the exact quotient rounded once to the
// mask's places (at most two); 0 for no count.
std::string FormatMilesPer(std::string_view mask, long long hundredths, long long count);

// A count with its thousands grouped and no leading blanks: "9,999", "999".
std::string GroupedCount(long long value);

// An integer without a mask: a blank (or "-"), the digits, a blank.
std::string PlainNumber(long long value);
// Minutes or seconds after a colon: 7 as "07", 42 as "42".
std::string TwoDigits(int value);
// "#" below 10, "##" otherwise: a day of month or a small count, without padding.
std::string ShortNumber(int value);

// The day of month of the run list: left-aligned in two places, then a blank ("5  ", "23 ").
std::string ListDay(std::int32_t code);
// "MAR 5, 1994", "OCT 23, 1993".
std::string LongDate(std::int32_t code);
// "1994" or "1993-94"; the last year always in two digits ("1999-00").
std::string YearRange(int first_year, int last_year);
// Whole hours, then minutes and seconds in two digits, as text that is read back: 3909 as
// "1:05:09", 36000 as "10:00:00", -60 as "-0:01:00".
std::string HoursMinutesSeconds(long long seconds);
// The same with the hours in a field of one place, as the screens show it: from ten hours
// on the field grows behind a '%' ("%10:00:00"), as every masked field does.
std::string HoursField(long long seconds);
inline constexpr long long kSecondsPerHour = 3600;
// The clock form's cap: from nine hours on a computed time shows as "> 9 HRS", and a run's
// own time is below it.
inline constexpr long long kNineHours = 9 * kSecondsPerHour;

// Elapsed time in 7 places: "1:05:09" from 3601 seconds on, else "  45:00".
std::string RunListTime(int seconds);
// A computed time in 7 places: "> 9 HRS" from 9 hours, "1:00:00" from one hour, else "  45:00".
std::string ClockTime(long long seconds);
// Pace per mile of t seconds over d hundredths, 5 places (" 7:05"); "--:--" for no distance.
std::string PaceForm(long long seconds, long long hundredths);
// The pace in whole seconds per mile, halves up; 0 for no distance.
int PaceSeconds(long long seconds, long long hundredths);
// A run's distance in miles, "##.##".
std::string DistanceText(int hundredths);
// A span total in miles, "###.#", shown with the next tenth up when the hundredths end in 5.
std::string SpanTotalText(long long hundredths);
// TotalHundredths or YearHundredths (hundredths), "#,###".
std::string MileageText(long long hundredths);

// A sum of whole hundredths of a mile, exact and as wide as it needs: "0.00", "1234.56".
std::string HundredthsText(long long hundredths);
// A run as the status box names it, its date, distance and time: "MAR 5, 1994 6.20 0:52:23".
std::string RunWords(std::int32_t date_code, long long hundredths, long long seconds);
// A distance to the tenth of a mile, "###.#" (a group of distances: "  5.0").
std::string TenthsText(int tenths);
// `numerator` / `denominator` (neither negative) to the nearest integer, halves up; 0 for
// no denominator.
long long RoundedQuotient(long long numerator, long long denominator);

// The same quantities in the runner's unit. In miles each is the form above; in kilometres
// every figure is converted exactly from its hundredths of a mile and rounded once where it
// is shown, to the places the mask gives, and a pace is seconds per kilometre.
// A distance or a sum through a mask, as FormatMiles does in miles.
std::string FormatDistance(std::string_view mask, long long hundredths, Units units);
// The distance per run (or race) over `count` of them, as FormatMilesPer does in miles.
std::string FormatDistancePer(std::string_view mask, long long hundredths, long long count, Units units);
// A run's distance in five places: "##.##" miles, "###.#" kilometres ("  5.0", "160.9").
std::string DistanceText(int hundredths, Units units);
// The same without leading blanks, as the prompts show it: "6.21", "10.00" miles, "10.0" km.
std::string ShortDistanceText(int hundredths, Units units);
// A span total: "###.#" in either unit.
std::string SpanTotalText(long long hundredths, Units units);
// TotalHundredths or YearHundredths: "#,###" in either unit.
std::string MileageText(long long hundredths, Units units);
// An exact sum as wide as it needs: "1234.56" miles, "1986.8" kilometres.
std::string HundredthsText(long long hundredths, Units units);
// The distance per one of `count` (a week, say) as HundredthsText shows it, from the exact
// quotient rounded once; 0 for no count.
std::string DistancePerText(long long hundredths, long long count, Units units);
// The pace per unit in 5 places, and in whole seconds per unit, halves up.
std::string PaceForm(long long seconds, long long hundredths, Units units);
int PaceSeconds(long long seconds, long long hundredths, Units units);
// p seconds per unit as a pace, " 7:05".
std::string PaceText(int seconds_per_unit);
// What the headings and the texts call the unit of distances and sums: "MILES" or "KM".
std::string_view UnitsName(Units units);
// A heading in the place of "MILES", centred on its five columns: "MILES" or " KM  ".
std::string_view UnitsHeading(Units units);

}  // namespace pacery
