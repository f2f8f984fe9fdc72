/*
 * Tells why a distance or a time is refused, as fixed text that is empty when the value fits; the
 * units choose only the wording, as the limits are always compared in miles.
 */
#include "store/run_checks.h"

namespace pacery {

namespace {
std::string_view TooFastFault(Units units) {
  return units == Units::Miles ? "4:00 a mile or faster" : "2:29 a km or faster";
}
std::string_view TooLongDistance(Units units) {
  return units == Units::Miles ? "longer than 99.99 miles" : "longer than 160.9 km";
}
}  // namespace

std::string_view DistanceFault(long long hundredths, Units units) {
  if (hundredths < 1) return "no distance";
  if (hundredths > kMaxDistance) return TooLongDistance(units);
  return {};
}

std::string_view TimeFault(long long seconds, long long hundredths, Units units) {
  if (seconds < 1) return "no time";
  if (seconds > kMaxTime) return kTooLongFault;
  if (hundredths < 1) return "no distance";
  // The pace in minutes as the time field reckons it: whole minutes, then the seconds.
  const long long whole_minutes = seconds / 60;
  const float minutes = static_cast<float>(whole_minutes) + static_cast<float>(seconds % 60) / 60.0f;
  // 20:00 over 500 hundredths gives 20 / 500 * 100 = 4.0, refused because the limit itself is too
  // fast; 20:01 gives about 4.003 and passes.
  const float pace = minutes / static_cast<float>(hundredths) * 100.0f;
  if (!(pace > kFastestPace)) return TooFastFault(units);
  return {};
}

}  // namespace pacery
