// The pace chart's two drawing steps, named so that the chart reads as its algorithm: a
// row is a pace START + 2i seconds per mile with its finishing time over d hundredths of a
// mile; the split list shows the elapsed time at the marks of the marked pace.
#pragma once

#include "platform/console.h"

namespace pacery {

// Row i (0..104) of the chart: pace and finishing time, in its pace-band colour or marked.
void DrawPaceRow(Console& console, int d, int start, int i, bool marked);
// The split list of the pace on row `mark`: miles, 5 or 10 km marks and the finish.
void DrawSplits(Console& console, int d, int start, int mark);

}  // namespace pacery
