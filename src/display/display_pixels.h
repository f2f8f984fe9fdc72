// The display as an EGA monitor shows it: 640 x 350 RGB pixels, row by row from the top left.
// Text modes draw every cell as its glyph of the mode's IBM PC font (8 x 14 cells for 25 rows,
// 8 x 8 for 43, the rows below the last cell row left black) in the cell's colour on black;
// the graphics mode is the surface's own pixels through its palette.
#pragma once

#include <vector>

#include "display/device.h"

namespace pacery {

// Blinking characters (colours 16..31) and the typing cursor show in the first half of the
// blink and are blank in the second. The EGA toggles them every 16 frames of its 60 Hz refresh.
enum class BlinkPhase { kShown, kHidden };
inline constexpr double kBlinkHalfPeriodSeconds = 16.0 / 60.0;

// The phase at a time on any clock that counts seconds.
BlinkPhase BlinkPhaseAt(double seconds);
// The next time after `seconds` at which the phase changes.
double NextBlinkChange(double seconds);
// True when the picture depends on the blink: a text mode with a blinking cell or the cursor.
bool DependsOnBlink(const Display& display);

std::vector<Rgb> DisplayPixels(const Display& display, BlinkPhase phase);

}  // namespace pacery
