// The fixed part of the main screen: the frame and headings of the run list, the
// personal-best box, the band legend, the scroll-key legend, the hot keys, the status box.
#pragma once

#include <string_view>

#include "display/console.h"
#include "store/units.h"

namespace pacery {

// Clears the 43-row screen and draws the frame, its headings and legend in `units`; the
// values come from DrawRunList.
void DrawMainFrame(Console& console, Units units = Units::Miles);

// The four paging keys of a list of `items` (one is an `item`) on rows row..row+3 from
// `column`: "PgUp  LAST 30 RUNS", "PgDn  NEXT 30 RUNS", then the arrows with "LAST RUN" and
// "NEXT RUN". The statistics screens show them beside their lists as the main screen does.
void DrawPagingLegend(Console& console, int row, int column, std::string_view items, std::string_view item);

}  // namespace pacery
