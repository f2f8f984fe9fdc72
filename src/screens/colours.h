// The six-colour cycle the screens share and the four rules that pick from it.
#pragma once

#include <array>
#include <cstdint>

#include "display/pc_colours.h"
#include "store/units.h"

namespace pacery {

// ColourCycle is the old program's name for its table.
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr std::array<PaletteColour, 6> ColourCycle = {kYellow,    kLightCyan,    kLightGreen,
                                                             kLightBlue, kLightMagenta, kLightRed};

// The distance bands: each as wide as this in the unit shown, the last from five widths on.
inline constexpr int kMilesPerBand = 3;
inline constexpr int kKilometresPerBand = 5;
inline constexpr int kTopBand = 5;
constexpr int BandWidth(Units units) { return units == Units::Miles ? kMilesPerBand : kKilometresPerBand; }

// The band of a distance in hundredths: 0 under 3 miles, one per 3 miles, 5 from 15 on.
int DistanceBand(int hundredths);
PaletteColour DistanceColour(int hundredths);
// In kilometres the bands are 5 km wide, 5 from 25 km on, judged on the tenths of a
// kilometre shown: a run shown as 5.0 is in the band of 5 to 10 km.
int KilometreBand(long long tenths);
int DistanceBand(int hundredths, Units units);
PaletteColour DistanceColour(int hundredths, Units units);
// The colour of a band, 0..5.
PaletteColour BandColour(int band);
PaletteColour MonthColour(int month);
PaletteColour YearColour(int year);
PaletteColour PaceBandColour(int seconds);

}  // namespace pacery
