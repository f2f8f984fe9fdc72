// Checks the report tests share beyond the readable rows of the screen check: the one colour
// a stretch of cells shares, and the main screen standing again after a report.
#pragma once

#include <string>

#include "support/session.h"

namespace pacery::testing {

// The colour of `length` cells from a position when they all share one, else -1.
inline int SpanColour(const Session& s, int row, int column, int length) {
  const int colour = s.ColourAt(row, column);
  for (int c = column + 1; c < column + length; ++c) {
    if (s.ColourAt(row, c) != colour) return -1;
  }
  return colour;
}

// The main screen is back: its hot-key box and status box title stand where they belong.
inline bool ShowsMainScreen(const Session& s) {
  return s.Text(20, 59, 8) == "HOT KEYS" && s.Text(34, 52, 27) == "      STATUS/INFO BOX      " &&
         s.Text(2, 4, 4) == "DATE";
}

}  // namespace pacery::testing
