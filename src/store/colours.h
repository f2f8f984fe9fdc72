// The six-colour cycle the screens share and the four rules that pick from it.
#pragma once

#include <array>
#include <cstdint>

namespace pacery {

// Yellow, light cyan, light green, light blue, light magenta, light red.
inline constexpr std::array<int, 6> ColourCycle = {14, 11, 10, 9, 13, 12};

// The band of a distance in hundredths: 0 under 3 miles, one per 3 miles, 5 from 15 on.
int DistanceBand(int hundredths);
int DistanceColour(int hundredths);
int MonthColour(int month);
int YearColour(int year);
int PaceBandColour(int seconds);

}  // namespace pacery
