#include "store/units.h"

#include <cmath>
#include <limits>

namespace pacery {

namespace {
constexpr float kHalfHundredth = 0.005f;
}  // namespace

int NearestEven(float value) {
  // Out of range the conversion would be undefined; such values only come from foreign files.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
  if (!(std::fabs(value) < kLimit)) return value > 0 ? static_cast<int>(kLimit) : -static_cast<int>(kLimit);
  return static_cast<int>(std::nearbyint(value));
}

int KilometresToHundredths(int kilometre_hundredths) {
  return NearestEven(static_cast<float>(kilometre_hundredths) * kMilesPerKilometre + kHalfHundredth);
}

}  // namespace pacery
