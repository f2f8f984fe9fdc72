// Switching the display between the text console and the graphics surface. Like a mode
// change of the EGA, entering a mode clears what that mode shows.
#pragma once

#include "display/device.h"

namespace pacery {

// The 640 x 350 surface, cleared, with the default palette and text cells of 25 or 43 rows.
inline void EnterGraphicsMode(Display& display, int text_rows) {
  display.graphics.Clear();
  display.graphics.SetTextRows(text_rows);
  display.mode = DisplayMode::Graphics;
}

// The 80-column text screen of 25 or 43 rows, cleared.
inline void EnterTextMode(Display& display, int rows) {
  display.mode = DisplayMode::Text;
  display.console.SetTextMode(rows);
}

}  // namespace pacery
