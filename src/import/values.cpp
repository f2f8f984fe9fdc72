// Numbers, instants and roundings of the readers.
#include "import/values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "store/csv_details.h"

namespace pacery {

namespace {

// No number a file gives is longer; a longer text is no number.
constexpr std::size_t kLongestNumber = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The cast keeps bytes of 0x80 and above non-negative, as tolower is undefined for negative values
// other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
  // Digits moves `at` only on success: too few characters or a non-digit, a sign included, leaves
  // it where it was.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

bool Take(std::string_view text, std::size_t& at, char wanted) {
  if (at < text.size() && text[at] == wanted) {
    ++at;
    return true;
  }
  return false;
}

// A number too large or too small for a double, at the double nearest it: beyond the largest
// one it is held at that, which is far past any value a file may give. Rare enough for the
// slow path through strtold, which takes a long double's wider range.
std::optional<double> OutOfDoubleRange(std::string_view text) {
  // strtold needs a terminating null, which a view does not promise, hence the copy.
  const std::string copy(text);
  const long double value = std::strtold(copy.c_str(), nullptr);
  // A value beyond even the long double's range comes back infinite and counts as no number.
  if (!std::isfinite(value)) return std::nullopt;
  constexpr long double kLargest = std::numeric_limits<double>::max();
  return static_cast<double>(std::clamp(value, -kLargest, kLargest));
}

}  // namespace

std::int64_t RoundHalfUp(long double value) {
  // NaN would pass through the clamp unchanged, and converting it to an integer is undefined, so
  // it becomes 0 first. The clamp likewise has to come before the cast.
  if (std::isnan(value)) return 0;
  constexpr long double kHuge = static_cast<long double>(kHugeValue);
  value = std::clamp(value, -kHuge, kHuge);
  // Floor after adding a half sends halves upwards on both sides of zero: 2.5 gives 3, and -2.5
  // gives -2. The margin lifts a half stored slightly low, so 2.49999995 gives 3 too.
  return static_cast<std::int64_t>(std::floor(value + 0.5L + 1e-7L));
}

std::int64_t HundredthsOfMetres(long double metres) {
  // 5000 m over 16.09344 m is about 310.69, so the log gets 311, or 3.11 miles.
  return RoundHalfUp(metres / static_cast<long double>(kMetresPerHundredthMile));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // The result is a view into the caller's text, so it lasts only as long as that text does.
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal is given no end for `b` and would read past a
  // shorter one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  // The size test comes first, since the unsigned subtraction would wrap round for a text shorter
  // than the ending.
  return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trimmed(text);
  // from_chars does not accept a leading plus, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would take "nan" and "inf"; only decimal digits may start a number.
  const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() <= first || !(IsDigit(text[first]) || text[first] == '.')) return std::nullopt;
  if (text.size() > kLongestNumber) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.end(), value, std::chars_format::general);
  // The whole text must be used up, so "1.5km" is no number. Testing this before the range error
  // also refuses "1e999x", while "1e999" goes on to be held at the largest double.
  if (end != text.end()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return OutOfDoubleRange(text);
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<long double> ParseNumber(std::string_view text) {
  const std::optional<double> value = ParseDouble(text);
  if (!value) return std::nullopt;
  // Widened from a double, so it carries no more than a double's precision.
  return *value;
}

bool IsCalendarDay(int year, int month, int day) {
  // The ranges are tested before the chrono types are built, because those specify a month or day
  // only up to 255 and a larger number could turn into a valid one.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         std::chrono::year_month_day{std::chrono::year{year} / month / day}.ok();
}

std::int64_t UnixSeconds(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // The day must already be a real one, as IsCalendarDay tells; nothing is checked here.
  const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  const int seconds_of_day = hour * 3600 + minute * 60 + second;
  // Widened before multiplying, so the product is formed in 64 bits. 1970-01-02 01:00:00 gives 1 *
  // 86400 + 3600 = 90000; days before 1970 count negative.
  return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + seconds_of_day;
}

std::optional<long double> ParseIsoInstant(std::string_view text) {
  text = Trimmed(text);
  std::size_t at = 0;
  const auto year = Digits(text, at, 4);
  if (!year || !Take(text, at, '-')) return std::nullopt;
  const auto month = Digits(text, at, 2);
  if (!month || !Take(text, at, '-')) return std::nullopt;
  const auto day = Digits(text, at, 2);
  if (!day || !(Take(text, at, 'T') || Take(text, at, 't') || Take(text, at, ' '))) return std::nullopt;
  const auto hour = Digits(text, at, 2);
  if (!hour || !Take(text, at, ':')) return std::nullopt;
  const auto minute = Digits(text, at, 2);
  if (!minute || !Take(text, at, ':')) return std::nullopt;
  const auto second = Digits(text, at, 2);
  if (!second) return std::nullopt;
  // Hour 24 and second 60 are let through and carried over by UnixSeconds: 24:00:00 becomes
  // midnight of the next day, and a leap second the first second of the next minute.
  if (!IsCalendarDay(*year, *month, *day) || *hour > 24 || *minute > 59 || *second > 60) return std::nullopt;
  long double fraction = 0;
  if (Take(text, at, '.') || Take(text, at, ',')) {
    long double scale = 0.1L;
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) {
      // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and then 5 * 0.01.
      fraction += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    // A point or comma must have at least one digit after it.
    if (at == start) return std::nullopt;
  }
  int offset = 0;
  if (Take(text, at, 'Z') || Take(text, at, 'z')) {
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    const auto zone_hours = Digits(text, at, 2);
    // The colon is optional, so the result is ignored; the minutes are not, and "+01" alone is
    // refused.
    Take(text, at, ':');
    const auto zone_minutes = Digits(text, at, 2);
    if (!zone_hours || !zone_minutes || *zone_hours > 23 || *zone_minutes > 59) return std::nullopt;
    offset = sign * (*zone_hours * 3600 + *zone_minutes * 60);
  }
  if (at != text.size()) return std::nullopt;
  // A zone ahead of UTC shows a later clock, so its offset is subtracted: 07:15:02+01:00 is
  // 06:15:02 UTC.
  return static_cast<long double>(UnixSeconds(*year, *month, *day, *hour, *minute, *second) - offset) +
         fraction;
}

std::string EscapedControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  const auto hex = [&shown](std::string_view byte) { shown += "\\x" + HexOf(byte); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    // These characters take two bytes in UTF-8, 0xC2 and then 0x80 to 0x9F. Other characters
    // starting with 0xC2, such as the no-break space (0xC2 0xA0), stay as they are.
    const bool c1 = code == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    // Doubling the backslash keeps a name that really contains "\n" as two characters distinct
    // from one with a line end.
    if (text[i] == '\\') {
      shown += "\\\\";
    } else if (text[i] == '\n') {
      shown += "\\n";
    } else if (text[i] == '\r') {
      shown += "\\r";
    } else if (text[i] == '\t') {
      shown += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      hex(text.substr(i, 1));
    } else if (c1) {
      hex(text.substr(i, 1));
      // The increment steps over the second byte, so the loop does not handle it again.
      hex(text.substr(++i, 1));
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace pacery
