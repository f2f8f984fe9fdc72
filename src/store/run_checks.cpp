#include "store/run_checks.h"

namespace pacery {

std::string_view DistanceFault(long long hundredths) {
  if (hundredths < 1) return "no distance";
  if (hundredths > kMaxDistance) return "longer than 99.99 miles";
  return {};
}

std::string_view TimeFault(long long seconds, long long hundredths) {
  if (seconds < 1) return "no time";
  if (seconds > kMaxTime) return kTooLongFault;
  if (hundredths < 1) return "no distance";
  // The pace in minutes as the time field reckons it: whole minutes, then the seconds.
  const float minutes = static_cast<float>(seconds / 60) + static_cast<float>(seconds % 60) / 60.0f;
  const float pace = minutes / static_cast<float>(hundredths) * 100.0f;
  if (!(pace > kFastestPace)) return "4:00 a mile or faster";
  return {};
}

}  // namespace pacery
