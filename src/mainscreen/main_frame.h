// The fixed part of the main screen: the frame and headings of the run list, the
// personal-best box, the band legend, the scroll-key legend, the hot keys, the status box.
#pragma once

#include "platform/console.h"

namespace pacery {

// Clears the 43-row screen and draws the frame; the values come from DrawRunList.
void DrawMainFrame(Console& console);

}  // namespace pacery
