#include "store/run_checks.h"

namespace pacery {

namespace {
constexpr std::string_view kTooFastFault = "4:00 a mile or faster";
constexpr std::string_view kTooLongDistance = "longer than 99.99 miles";
}  // namespace

std::string_view DistanceFault(long long hundredths) {
  if (hundredths < 1) return "no distance";
  if (hundredths > kMaxDistance) return kTooLongDistance;
  return {};
}

std::string_view DistanceFault(long long hundredths, Units units) {
  const std::string_view fault = DistanceFault(hundredths);
  return units == Units::Kilometres && fault == kTooLongDistance ? "longer than 160.9 km" : fault;
}

std::string_view TimeFault(long long seconds, long long hundredths, Units units) {
  const std::string_view fault = TimeFault(seconds, hundredths);
  return units == Units::Kilometres && fault == kTooFastFault ? "2:29 a km or faster" : fault;
}

std::string_view TimeFault(long long seconds, long long hundredths) {
  if (seconds < 1) return "no time";
  if (seconds > kMaxTime) return kTooLongFault;
  if (hundredths < 1) return "no distance";
  // The pace in minutes as the time field reckons it: whole minutes, then the seconds.
  const float minutes = static_cast<float>(seconds / 60) + static_cast<float>(seconds % 60) / 60.0f;
  const float pace = minutes / static_cast<float>(hundredths) * 100.0f;
  if (!(pace > kFastestPace)) return kTooFastFault;
  return {};
}

}  // namespace pacery
