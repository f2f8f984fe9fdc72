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

// Hundredths of a kilometre typed with K after them as hundredths of a mile, by the old
// program's single-precision rule: times 0.62137, plus half a hundredth, then to the nearest
// (so 10 km gives 621 and 21.1 km gives 1311).
int MileHundredthsOfTypedKilometres(int kilometre_hundredths);

// The unit the screens, the chart and the print-out show and take distances in. The log
// keeps hundredths of a mile whichever it is, so a log is the same bytes in both.
enum class Units { Miles, Kilometres };

// A mile is exactly 1609.344 m; every other measure of it in the program is made from this.
inline constexpr long long kMillimetresPerMile = 1'609'344;
// Hundredths of a mile times this are kilometres times 10^8 (a hundredth is 0.01609344 km), so
// every conversion can be worked out in whole numbers and rounded once.
inline constexpr long long kKilometreE8PerHundredth = kMillimetresPerMile;
inline constexpr int kKilometreDecimals = 8;

// Tenths of a kilometre as hundredths of a mile, exactly and rounded half up (10.0 km: 621,
// 42.2: 2622), as the screens in kilometres take them.
int MileHundredthsOfKilometreTenths(int tenths);
// Hundredths of a mile in kilometres to `decimals` places (0 to 8), as a whole number of
// those places, rounded half up and negative values mirrored: 621 is 10 km to 0 places and
// 999 to 2 (9.99 km).
long long KilometresOf(long long hundredths, int decimals);
// The tenths of a kilometre a distance shows as (621: 100). A hundredth of a mile is 16 m,
// so tenths of a kilometre typed come back as typed.
inline long long KilometreTenthsOf(long long hundredths) { return KilometresOf(hundredths, 1); }

}  // namespace pacery
