// The pace chart's two drawing steps, named so that the chart reads as its algorithm: a
// row is a pace START + 2i seconds per mile with its finishing time over d hundredths of a
// mile; the split list shows the elapsed time at the marks of the marked pace.
#pragma once

#include "display/console.h"
#include "store/units.h"

namespace pacery {

// Row i (0..104) of the chart: pace and finishing time, in its pace-band colour or marked.
// In kilometres the pace is per kilometre and the time over the kilometres d shows as.
void DrawPaceRow(Console& console, int d, int start, int i, bool marked, Units units = Units::Miles);
// The split list of the pace on row `mark`: miles, 5 or 10 km marks and the finish.
// In kilometres: every 1, 2 or 5 km and the finish.
void DrawSplits(Console& console, int d, int start, int mark, Units units = Units::Miles);

}  // namespace pacery
