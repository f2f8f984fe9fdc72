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

Status CheckDistance(long long hundredths, Units units) {
  if (hundredths < 1) return Status::Failure("no distance");
  if (hundredths > kMaxDistance) return Status::Failure(std::string(TooLongDistance(units)));
  return {};
}

Status CheckTime(long long seconds, long long hundredths, Units units) {
  if (seconds < 1) return Status::Failure("no time");
  if (seconds > kMaxTime) return Status::Failure(std::string(kTooLongFault));
  if (hundredths < 1) return Status::Failure("no distance");
  // The pace in minutes as the time field reckons it: whole minutes, then the seconds.
  const long long whole_minutes = seconds / 60;
  const float minutes = static_cast<float>(whole_minutes) + static_cast<float>(seconds % 60) / 60.0f;
  const float pace = minutes / static_cast<float>(hundredths) * 100.0f;
  if (!(pace > kFastestPace)) return Status::Failure(std::string(TooFastFault(units)));
  return {};
}

}  // namespace pacery
