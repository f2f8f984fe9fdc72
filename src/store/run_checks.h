// What makes a distance and a time ones the log takes, judged the same for a run typed in
// and for one read from another program's file: 0.01 to 99.99 miles, and a time of at most
// 8:59:59 whose pace is slower than 4:00 a mile.
#pragma once

#include <string_view>

#include "store/format.h"
#include "store/units.h"

namespace pacery {

inline constexpr int kMaxDistance = 9999;  // hundredths of a mile: two whole-mile digits
inline constexpr int kMaxTime = kNineHours - 1;
inline constexpr float kFastestPace = 4.0f;  // minutes per mile, refused and anything faster

// The time field's own words when a digit would make ten hours or more.
inline constexpr std::string_view kTooLongFault = "longer than 8:59:59";

// Why the log would not take the distance, or the time over the distance; empty when it would.
// The reasons are in the runner's unit: in kilometres "longer than 160.9 km" and "2:29 a km
// or faster", the same limits reckoned per kilometre.
std::string_view DistanceFault(long long hundredths, Units units = Units::Miles);
std::string_view TimeFault(long long seconds, long long hundredths, Units units = Units::Miles);

inline bool DistanceFits(long long hundredths) { return DistanceFault(hundredths).empty(); }
inline bool TimeFits(long long seconds, long long hundredths) {
  return TimeFault(seconds, hundredths).empty();
}

}  // namespace pacery
