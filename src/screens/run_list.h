// The run list on the left of the main screen: 35 runs on rows 5 to 39, the year header on
// row 3, the totals on rows 41 and 42, and the values of the personal-best box.
#pragma once

#include <string>

#include "screens/program.h"

namespace pacery {

inline constexpr int kListRows = 35;
inline constexpr int kFirstListRow = 5;
// The column where the edit screen's marker points at a run.
inline constexpr int kEditMarkerColumn = 9;

// The screen row of run i in the current window.
inline int ListRowOf(const Window& window, int i) { return i - window.top + kFirstListRow; }

// A figure of a mask as wide as it needs: a total too wide for its mask's field loses the
// overflow sign in front of it and takes the room it needs, so that totals of every size a
// log can reach are shown in full.
std::string WithoutOverflowSign(std::string masked);
// Writes a figure of a mask whose field is `width` columns from `column`, then `after`: a
// figure too wide for the field grows to the left, so that it ends where the field does.
void WriteGrownLeft(Console& console, int row, int column, int width, TextColour colour,
                    const std::string& masked, const std::string& after);

// Draws the values of the main screen from the tables over the frame, in place.
void DrawRunList(Program& program);

}  // namespace pacery
