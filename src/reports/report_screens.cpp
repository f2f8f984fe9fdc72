// The shared pieces of the statistics screens; rows and columns count from 1, top left,
// as everywhere on the 43-row text screen.
#include "reports/report_screens.h"

#include "display/cp437.h"
#include "screens/colours.h"
#include "screens/main_frame.h"
#include "store/format.h"

namespace pacery {

namespace {
constexpr int kFirstBandRow = 3;
constexpr int kPagingLegendRow = 10;
}  // namespace

void DrawBandLegend(Console& console, int column, Units units) {
  // Each band ends one shown place below the next: 2.99 miles, 4.9 km.
  const bool miles = units == Units::Miles;
  const int width = BandWidth(units);
  const int places = miles ? 100 : 10;
  const std::string name = " " + std::string(UnitsName(units));
  for (int band = 0; band < kTopBand; ++band) {
    const int upper = width * band + width;
    const float top_place = static_cast<float>(upper * places - 1) / static_cast<float>(places);
    const bool one_digit = top_place < 10.0f;
    const std::string_view mask = miles ? (one_digit ? "#.##" : "##.##") : (one_digit ? "#.#" : "##.#");
    const int lower = width * band;
    const std::string text = PlainNumber(lower) + "TO " + FormatMask(mask, top_place) + name;
    console.WriteAt(kFirstBandRow + band, column, TextColour(BandColour(band)), text);
  }
  console.WriteAt(kFirstBandRow + kTopBand, column + 1, TextColour(BandColour(kTopBand)),
                  std::to_string(width * kTopBand) + name + " OR HIGHER");
}

void DrawListLegends(Console& console, int column, Units units) {
  DrawBandLegend(console, column - 1, units);
  DrawPagingLegend(console, kPagingLegendRow, column, "RACES", "RACE");
}

std::string ElapsedTime(long long seconds) {
  // ClockTime caps at nine hours; past that the hours form of RunListTime is the same form.
  return seconds < kNineHours ? ClockTime(seconds) : RunListTime(static_cast<int>(seconds));
}

int RaceRun(const Log& log, int r) {
  if (r < 0 || r > log.LastRace) return -1;
  const int run = log.races.run[static_cast<std::size_t>(r)];
  return run >= 0 && run <= log.LastRun ? run : -1;
}

}  // namespace pacery
