#include "store/units.h"

#include <cmath>
#include <limits>

namespace pacery {

namespace {
constexpr float kHalfHundredth = 0.005f;
}  // namespace

int NearestEven(float value) {
  // Out of range the conversion would be undefined; such values only come from foreign files.
  constexpr int kHalfRange = std::numeric_limits<int>::max() / 2;
  constexpr float kLimit = static_cast<float>(kHalfRange);
  if (!(std::fabs(value) < kLimit)) return value > 0 ? static_cast<int>(kLimit) : -static_cast<int>(kLimit);
  return static_cast<int>(std::nearbyint(value));
}

int MileHundredthsOfTypedKilometres(int kilometre_hundredths) {
  return NearestEven(static_cast<float>(kilometre_hundredths) * kMilesPerKilometre + kHalfHundredth);
}

namespace {
// `value` x 10^-`drop` to the nearest integer, halves away from zero.
long long DropDecimals(long long value, int drop) {
  long long divisor = 1;
  for (int k = 0; k < drop; ++k) divisor *= 10;
  const long long magnitude = value < 0 ? -value : value;
  const long long rounded = (2 * magnitude + divisor) / (2 * divisor);
  return value < 0 ? -rounded : rounded;
}
}  // namespace

int MileHundredthsOfKilometreTenths(int tenths) {
  // tenths / 10 km over 0.01609344 km: tenths x 10^7 / 1609344, halves up.
  constexpr long long kTenthsScale = 10000000;
  const long long magnitude = tenths < 0 ? -static_cast<long long>(tenths) : tenths;
  const long long rounded =
      (2 * magnitude * kTenthsScale + kKilometreE8PerHundredth) / (2 * kKilometreE8PerHundredth);
  return static_cast<int>(tenths < 0 ? -rounded : rounded);
}

long long KilometresOf(long long hundredths, int decimals) {
  return DropDecimals(hundredths * kKilometreE8PerHundredth, kKilometreDecimals - decimals);
}

}  // namespace pacery
