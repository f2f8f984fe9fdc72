// Distances as the runner types them: miles in hundredths, kilometres converted in single
// precision, and the two race distances every runner knows. A real becomes an integer by
// rounding to the nearest, halves to even, wherever the program stores or draws one.
#pragma once

namespace pacery {

inline constexpr float kMilesPerKilometre = 0.62137f;
inline constexpr int kHalfMarathonHundredths = 1311;
inline constexpr int kMarathonHundredths = 2622;

// Distances go into the mileage totals as miles, in single precision.
inline float MilesOf(int hundredths) { return static_cast<float>(hundredths) / 100.0f; }

// The nearest integer, halves to even.
int NearestEven(float value);

// Hundredths of a kilometre as hundredths of a mile: times 0.62137, plus half a hundredth,
// then to the nearest (so 10 km gives 621 and 21.1 km gives 1311).
int KilometresToHundredths(int kilometre_hundredths);

}  // namespace pacery
