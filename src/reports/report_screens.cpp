// The shared pieces of the statistics screens; rows and columns count from 1, top left,
// as everywhere on the 43-row text screen.
#include "reports/report_screens.h"

#include "mainscreen/colours.h"
#include "mainscreen/main_frame.h"
#include "platform/cp437.h"
#include "store/format.h"

namespace pacery {

namespace {
constexpr int kFirstBandRow = 3;
constexpr int kTopBand = 5;
constexpr int kMilesPerBand = 3;
constexpr int kNineHours = 32400;
constexpr int kPagingLegendRow = 10;
}  // namespace

void DrawBandLegend(Console& console, int column) {
  for (int band = 0; band < kTopBand; ++band) {
    const int upper = kMilesPerBand * band + kMilesPerBand;
    const float top_hundredth = static_cast<float>(upper * 100 - 1) / 100.0f;
    const std::string text = PlainNumber(kMilesPerBand * band) + "TO " +
                             FormatMask(upper < 10 ? "#.##" : "##.##", top_hundredth) + " MILES";
    console.WriteAt(kFirstBandRow + band, column, ColourCycle[static_cast<std::size_t>(band)], text);
  }
  console.WriteAt(kFirstBandRow + kTopBand, column + 1, ColourCycle[kTopBand], "15 MILES OR HIGHER");
}

void DrawListLegends(Console& console, int column) {
  DrawBandLegend(console, column - 1);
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
