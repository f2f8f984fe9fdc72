/*
 * Turns counts, distances, times, paces and dates into text, much of it fitted to masks such as
 * "##.##". A masked number is first reduced to decimal digits and a point position, rounded once
 * by RoundDecimal, then laid out by Render, which pads it on the left or marks it as too wide.
 * Throughout, an empty integer string stands for zero, and Render decides whether a "0" is shown.
 * Distances come in as whole hundredths of a mile; for kilometres they are multiplied by a
 * whole-number factor, so the quotients are rounded from exact integers. Functions taking Units
 * hand miles to the plain miles versions. Nothing here keeps state between calls.
 */
#include "store/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "store/dates.h"

namespace pacery {

namespace {

// Written in front of a value too wide for its field, which then grows.
constexpr char kGrownField = '%';
constexpr long long kTenHours = 10 * kSecondsPerHour;

struct MaskParts {
  std::string_view before;
  std::string_view field;
  std::string_view after;
};

// Finds the first run of '#', '.' and ',' that holds at least one '#', so punctuation standing
// alone stays literal text. In "  ##" the two blanks become `before` and the field is "##".
// Without a field the whole mask is returned as `before`. The parts are views into the mask and
// must not outlive it.
MaskParts SplitMask(std::string_view mask) {
  auto is_field = [](char c) { return c == '#' || c == '.' || c == ','; };
  std::size_t i = 0;
  while (i < mask.size()) {
    if (!is_field(mask[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < mask.size() && is_field(mask[end])) ++end;
    std::string_view run = mask.substr(i, end - i);
    if (run.find('#') != std::string_view::npos) return {mask.substr(0, i), run, mask.substr(end)};
    i = end;
  }
  return {mask, {}, {}};
}

// Rounds a decimal digit string (digits only, `point` digits before the point) to
// `decimals` places, halves away from zero; returns integer and fraction digits.
void RoundDecimal(std::string digits, int point, int decimals, std::string& integer, std::string& fraction) {
  // A negative point means zeros between the point and the first digit. "5" with point -1 becomes
  // "05" with point 0, that is 0.05.
  while (point < 0) {
    digits.insert(digits.begin(), '0');
    ++point;
  }
  while (static_cast<int>(digits.size()) < point + decimals + 1) digits.push_back('0');
  // The padding above guarantees that this digit exists. It alone decides the rounding, since
  // digits after it cannot change which side of a half the value is on.
  const bool round_up = digits[static_cast<std::size_t>(point) + static_cast<std::size_t>(decimals)] >= '5';
  digits.resize(static_cast<std::size_t>(point) + static_cast<std::size_t>(decimals));
  if (round_up) {
    int k = static_cast<int>(digits.size()) - 1;
    for (; k >= 0; --k) {
      if (digits[static_cast<std::size_t>(k)] == '9') {
        digits[static_cast<std::size_t>(k)] = '0';
      } else {
        ++digits[static_cast<std::size_t>(k)];
        break;
      }
    }
    // The carry ran off the front, so the number gains a digit: 9.96 to one place goes from "99"
    // to "00" to "100", and the point moves from 1 to 2, giving "10" and "0". This also covers no
    // digits being left: 0.5 to no places becomes "1".
    if (k < 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  integer = digits.substr(0, static_cast<std::size_t>(point));
  fraction = digits.substr(static_cast<std::size_t>(point));
  // Leading zeros go, so a value below one leaves an empty integer, which Render expects for zero.
  std::size_t lead = integer.find_first_not_of('0');
  integer = lead == std::string::npos ? "" : integer.substr(lead);
}

// Lays out digits that are already rounded; `fraction` must have as many digits as the mask has
// places, because it is appended as it stands.
std::string Render(std::string_view mask, bool negative, const std::string& integer_in,
                   const std::string& fraction) {
  const MaskParts parts = SplitMask(mask);
  const std::size_t point = parts.field.find('.');
  const bool grouping = parts.field.substr(0, point).find(',') != std::string_view::npos;
  const bool digit_before_point = parts.field.substr(0, point).find('#') != std::string_view::npos;

  std::string integer = integer_in;
  // A mask such as ".##" has no '#' before its point and so shows no zero there.
  if (integer.empty() && digit_before_point) integer = "0";
  if (grouping) {
    // Works from the right so that earlier insertions don't shift later positions: "1234567" gets
    // a comma at 4, then at 1, giving "1,234,567".
    for (int k = static_cast<int>(integer.size()) - 3; k > 0; k -= 3)
      integer.insert(static_cast<std::size_t>(k), ",");
  }
  // A negative value that rounds to zero loses its sign, so -0.001 through "#.##" is "0.00".
  const bool is_zero = integer_in.empty() && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (negative && !is_zero ? "-" : "") + integer;
  if (point != std::string_view::npos) text += "." + fraction;
  // The minus sign, commas and point all take up room in the field. 123 through "##" does not fit
  // and becomes "%123", with no digit dropped.
  if (text.size() <= parts.field.size()) {
    text.insert(0, parts.field.size() - text.size(), ' ');
  } else {
    text.insert(text.begin(), kGrownField);
  }
  return std::string(parts.before) + text + std::string(parts.after);
}

int DecimalsOf(std::string_view mask) {
  const std::string_view field = SplitMask(mask).field;
  const std::size_t point = field.find('.');
  if (point == std::string_view::npos) return 0;
  int count = 0;
  for (char c : field.substr(point)) count += c == '#';
  return count;
}

// The shortest decimal form of a real as digits and the place of the point.
template <typename Real>
std::string FormatReal(std::string_view mask, Real value) {
  if (!std::isfinite(value)) return Render(mask, false, "", "");
  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same value of this
  // type.
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  // from_chars accepts no leading '+', so it is stepped over; a '-' is left for it to read.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  std::string integer;
  std::string fraction;
  // Scientific form has one digit before its point, hence exponent + 1: 123.45 is "1.2345e+02",
  // digits "12345" with point 3.
  RoundDecimal(digits, exponent + 1, DecimalsOf(mask), integer, fraction);
  return Render(mask, value < 0, integer, fraction);
}

}  // namespace

// The float must not be widened to double first. 0.35f has the shortest digits 0.35 and rounds to
// 0.4 at one place; as a double it is 0.34999999..., which would give 0.3.
std::string FormatMask(std::string_view mask, float value) { return FormatReal(mask, value); }
std::string FormatMask(std::string_view mask, double value) { return FormatReal(mask, value); }

std::string FormatMask(std::string_view mask, long long value) {
  // Negating in unsigned arithmetic keeps the most negative long long well defined.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string integer = magnitude == 0 ? "" : std::to_string(magnitude);
  return Render(mask, value < 0, integer, std::string(static_cast<std::size_t>(DecimalsOf(mask)), '0'));
}

namespace {

constexpr int kMileDecimals = 2;
// Kilometres are shown to the tenth.
constexpr int kTenthDecimals = 1;

// `value` x 10^-`decimals` through a mask, rounded once from the exact decimal value.
std::string FormatScaled(std::string_view mask, long long value, int decimals) {
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(magnitude);
  std::string integer;
  std::string fraction;
  // The point may come out negative, which RoundDecimal pads: 5 with two decimals has point -1,
  // and one place gives 0.1.
  RoundDecimal(digits, static_cast<int>(digits.size()) - decimals, DecimalsOf(mask), integer, fraction);
  return Render(mask, value < 0, integer, fraction);
}

// `value` x 10^-`decimals` over `count`, from the exact quotient rounded once to the mask's
// places (at most `decimals`); 0 for no count.
std::string FormatScaledPer(std::string_view mask, long long value, long long count, int decimals) {
  if (count <= 0) return FormatScaled(mask, 0, decimals);
  long long step = 1;  // units of `value` in one unit of the mask's last place
  for (int d = DecimalsOf(mask); d < decimals; ++d) step *= 10;
  const long long divisor = count * step;
  const long long magnitude = value < 0 ? -value : value;
  // Rounding straight to the mask's last place avoids rounding twice. For 1934 over 3 at one
  // place, step is 10 and divisor 30, so units is (3868 + 30) / 60 = 64, or 6.4; going through
  // 6.45 first would give 6.5.
  const long long units = (2 * magnitude + divisor) / (2 * divisor);  // halves away from zero
  // Scaled back by step, the value has only zeros beyond the mask's places, so FormatScaled rounds
  // nothing further. The sign was set aside because integer division truncates toward zero.
  return FormatScaled(mask, (value < 0 ? -units : units) * step, decimals);
}

}  // namespace

std::string FormatMiles(std::string_view mask, long long hundredths) {
  return FormatScaled(mask, hundredths, kMileDecimals);
}

std::string FormatMilesPer(std::string_view mask, long long hundredths, long long count) {
  return FormatScaledPer(mask, hundredths, count, kMileDecimals);
}

std::string FormatDistance(std::string_view mask, long long hundredths, Units units) {
  if (units == Units::Miles) return FormatMiles(mask, hundredths);
  return FormatScaled(mask, hundredths * kKilometreE8PerHundredth, kKilometreDecimals);
}

std::string FormatDistancePer(std::string_view mask, long long hundredths, long long count, Units units) {
  if (units == Units::Miles) return FormatMilesPer(mask, hundredths, count);
  return FormatScaledPer(mask, hundredths * kKilometreE8PerHundredth, count, kKilometreDecimals);
}

std::string GroupedCount(long long value) {
  // Wide enough for any count a log or a pair of shoes reaches, without the overflow sign.
  std::string text = FormatMask("#,###,###,###", value);
  // The mask puts a '0' before the blanks end even for zero, so there is a non-blank character to
  // find.
  return text.erase(0, text.find_first_not_of(' '));
}

std::string PlainNumber(long long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string TwoDigits(int value) {
  return value >= 0 && value < 10 ? "0" + FormatMask("#", value) : FormatMask("##", value);
}

std::string ShortNumber(int value) { return FormatMask(value >= 0 && value < 10 ? "#" : "##", value); }

std::string ListDay(std::int32_t code) {
  std::string text = ShortNumber(DayOf(code)) + " ";
  // Pads after a one-digit day, so "5  " and "12 " have the same width.
  if (text.size() < 3) text += ' ';
  return text;
}

std::string LongDate(std::int32_t code) {
  return std::string(MonthName(MonthOf(code))) + " " + ShortNumber(DayOf(code)) + ", " +
         FormatMask("####", YearOf(code));
}

std::string YearRange(int first_year, int last_year) {
  if (first_year == last_year) return FormatMask("####", first_year);
  // The second remainder step keeps the two digits non-negative for a negative year; 1999 to 2003
  // gives "1999-03".
  return FormatMask("####", first_year) + "-" + TwoDigits(((last_year % 100) + 100) % 100);
}

std::string HoursMinutesSeconds(long long seconds) {
  const long long t = std::llabs(seconds);
  return (seconds < 0 ? "-" : "") + std::to_string(t / kSecondsPerHour) + ":" +
         TwoDigits(static_cast<int>(t % kSecondsPerHour / 60)) + ":" + TwoDigits(static_cast<int>(t % 60));
}

std::string HoursField(long long seconds) {
  const std::string text = HoursMinutesSeconds(seconds);
  // Hours of two digits outgrow the one-digit form, so the same mark is put in front as for a
  // masked number: "%10:00:00".
  return seconds >= kTenHours ? kGrownField + text : text;
}

namespace {
// The blanks in the mask are literal, so 307 seconds gives "   5:07", seven characters like
// "1:02:05". Both callers pass at most an hour.
std::string MinutesForm(long long t) {
  return FormatMask("  ##", t / 60) + ":" + TwoDigits(static_cast<int>(t % 60));
}
}  // namespace

// Exactly one hour stays in minutes here, "  60:00", while ClockTime changes to hours at that
// value.
std::string RunListTime(int seconds) {
  return seconds > kSecondsPerHour ? HoursField(seconds) : MinutesForm(seconds);
}

std::string ClockTime(long long seconds) {
  if (seconds >= kNineHours) return "> 9 HRS";
  return seconds >= kSecondsPerHour ? HoursField(seconds) : MinutesForm(seconds);
}

int PaceSeconds(long long seconds, long long hundredths) {
  if (hundredths == 0) return 0;
  // In double precision both operands are exact and a pace that lies on a half stays on it,
  // also for the sums of a whole log.
  const double pace = static_cast<double>(seconds) * 100.0 / static_cast<double>(hundredths) + 0.5;
  return static_cast<int>(std::trunc(pace));
}

std::string PaceForm(long long seconds, long long hundredths) {
  // Tested here because PaceSeconds returns 0 for no distance, which would read as a pace of "
  // 0:00".
  if (hundredths == 0) return "--:--";
  return PaceText(PaceSeconds(seconds, hundredths));
}

std::string DistanceText(int hundredths) {
  return FormatMask("##.##", static_cast<float>(hundredths) / 100.0f);
}

std::string SpanTotalText(long long hundredths) { return FormatMiles("###.#", hundredths); }

std::string MileageText(long long hundredths) { return FormatMiles("#,###", hundredths); }

namespace {
// `value` x 10^-`decimals` written out exactly, as wide as it needs: 5 and 2 as "0.05".
std::string ExactDecimalText(long long value, int decimals) {
  const long long magnitude = value < 0 ? -value : value;
  std::string digits = std::to_string(magnitude);
  // Ensures at least one digit before the point.
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  return (value < 0 ? "-" : "") + digits;
}
}  // namespace

std::string HundredthsText(long long hundredths) { return ExactDecimalText(hundredths, kMileDecimals); }

std::string RunWords(std::int32_t date_code, long long hundredths, long long seconds) {
  return LongDate(date_code) + " " + HundredthsText(hundredths) + " " + HoursMinutesSeconds(seconds);
}

std::string TenthsText(int tenths) { return FormatMask("###.#", static_cast<float>(tenths) / 10.0f); }

std::string DistanceText(int hundredths, Units units) {
  return units == Units::Miles ? DistanceText(hundredths) : FormatDistance("###.#", hundredths, units);
}

std::string ShortDistanceText(int hundredths, Units units) {
  constexpr int kTenMiles = 1000;
  if (units == Units::Miles)
    return FormatMask(hundredths < kTenMiles ? "#.##" : "##.##", MilesOf(hundredths));
  const std::string text = DistanceText(hundredths, units);
  // DistanceText pads on the left to the mask's width; this form is for running text and drops the
  // padding.
  return text.substr(text.find_first_not_of(' '));
}

std::string SpanTotalText(long long hundredths, Units units) {
  return FormatDistance("###.#", hundredths, units);
}

std::string MileageText(long long hundredths, Units units) {
  return FormatDistance("#,###", hundredths, units);
}

std::string HundredthsText(long long hundredths, Units units) {
  if (units == Units::Miles) return HundredthsText(hundredths);
  return ExactDecimalText(KilometreTenthsOf(hundredths), kTenthDecimals);
}

std::string DistancePerText(long long hundredths, long long count, Units units) {
  if (units == Units::Miles) return HundredthsText(RoundedQuotient(hundredths, count));
  constexpr long long kTenthScale = 10000000;  // kilometres x 10^8 in one tenth of a kilometre
  // Scaling the divisor instead of rounding to hundredths first gives tenths in one rounding: 1000
  // hundredths over 3 is 1609344000 / 30000000, which rounds to 54, or "5.4".
  return ExactDecimalText(RoundedQuotient(hundredths * kKilometreE8PerHundredth, count * kTenthScale),
                          kTenthDecimals);
}

int PaceSeconds(long long seconds, long long hundredths, Units units) {
  if (units == Units::Miles) return PaceSeconds(seconds, hundredths);
  // Seconds over hundredths x 0.01609344 km, in whole numbers: exact, halves up.
  constexpr long long kKilometreScale = 100000000;
  const long long divisor = hundredths * kKilometreE8PerHundredth;
  // 1500 seconds over 310 hundredths is 300.66, so 301. No distance gives a zero divisor, for
  // which RoundedQuotient returns 0.
  return static_cast<int>(RoundedQuotient(seconds * kKilometreScale, divisor));
}

std::string PaceText(int seconds_per_unit) {
  return FormatMask("##", seconds_per_unit / 60) + ":" + TwoDigits(seconds_per_unit % 60);
}

std::string PaceForm(long long seconds, long long hundredths, Units units) {
  if (units == Units::Miles) return PaceForm(seconds, hundredths);
  if (hundredths == 0) return "--:--";
  return PaceText(PaceSeconds(seconds, hundredths, units));
}

std::string_view UnitsName(Units units) { return units == Units::Miles ? "MILES" : "KM"; }
// Both headings are five characters wide, so columns keep their place when the units change.
std::string_view UnitsHeading(Units units) { return units == Units::Miles ? "MILES" : " KM  "; }

// Adding half the denominator before dividing rounds halves up for a non-negative numerator and a
// positive denominator: 5 over 2 is (10 + 2) / 4 = 3. The doubled numerator plus the denominator
// must fit in a long long. Callers rely on the 0 for a zero denominator.
long long RoundedQuotient(long long numerator, long long denominator) {
  if (denominator == 0) return 0;
  return (2 * numerator + denominator) / (2 * denominator);
}

}  // namespace pacery
