#include "mainscreen/colours.h"

namespace pacery {

namespace {
// Every index reaches the table, whatever a foreign data file holds.
int Cycle(long long index) { return ColourCycle[static_cast<std::size_t>(((index % 6) + 6) % 6)]; }
}  // namespace

int DistanceBand(int hundredths) {
  if (hundredths >= 1500) return 5;
  if (hundredths < 0) return 0;
  return hundredths / 300;
}

int DistanceColour(int hundredths) { return ColourCycle[static_cast<std::size_t>(DistanceBand(hundredths))]; }
int MonthColour(int month) { return Cycle(month - 1); }
int YearColour(int year) { return Cycle(year - 1992); }
int PaceBandColour(int seconds) { return Cycle(seconds / 30); }

}  // namespace pacery
