/*
 * Picks colours from the table ColourCycle: distances go through a band held within 0 to kTopBand,
 * while months, years and paces wrap round six entries.
 */
#include "screens/colours.h"

namespace pacery {

namespace {
// Every index reaches the table, whatever a foreign data file holds.
PaletteColour Cycle(long long index) { return ColourCycle[static_cast<std::size_t>(((index % 6) + 6) % 6)]; }
}  // namespace

int DistanceBand(int hundredths) {
  constexpr int kHundredthsPerBand = kMilesPerBand * 100;
  if (hundredths >= kTopBand * kHundredthsPerBand) return kTopBand;
  if (hundredths < 0) return 0;
  return hundredths / kHundredthsPerBand;
}

PaletteColour DistanceColour(int hundredths) {
  return ColourCycle[static_cast<std::size_t>(DistanceBand(hundredths))];
}
int KilometreBand(long long tenths) {
  constexpr int kTenthsPerBand = kKilometresPerBand * 10;
  constexpr int kTopBandFrom = kTopBand * kTenthsPerBand;
  // Tested while the value is still a long long, so the cast below cannot overflow.
  if (tenths >= kTopBandFrom) return kTopBand;
  if (tenths < 0) return 0;
  return static_cast<int>(tenths / kTenthsPerBand);
}

int DistanceBand(int hundredths, Units units) {
  return units == Units::Miles ? DistanceBand(hundredths) : KilometreBand(KilometreTenthsOf(hundredths));
}

PaletteColour DistanceColour(int hundredths, Units units) {
  return BandColour(DistanceBand(hundredths, units));
}
// The band indexes the table without wrapping, so it must already lie within 0 to kTopBand.
PaletteColour BandColour(int band) { return ColourCycle[static_cast<std::size_t>(band)]; }
PaletteColour MonthColour(int month) { return Cycle(month - 1); }
// 1992 takes entry 0; 1991 gives -1, which wraps to entry 5.
PaletteColour YearColour(int year) { return Cycle(year - 1992); }
// 29 seconds give entry 0, 30 give entry 1, and 180 come round to entry 0 again.
PaletteColour PaceBandColour(int seconds) { return Cycle(seconds / 30); }

}  // namespace pacery
