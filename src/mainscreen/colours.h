// The six-colour cycle the screens share and the four rules that pick from it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc_colours.h"

namespace pacery {

inline constexpr std::array<int, 6> ColourCycle = {kYellow, kLightCyan, kLightGreen, kLightBlue, kLightMagenta, kLightRed};

// The band of a distance in hundredths: 0 under 3 miles, one per 3 miles, 5 from 15 on.
int DistanceBand(int hundredths);
int DistanceColour(int hundredths);
int MonthColour(int month);
int YearColour(int year);
int PaceBandColour(int seconds);

}  // namespace pacery
