// Expected cells of the report screens, written the way their layouts are given: runs of
// code page 437 codes ("201, 8 x 205, 209") and the one colour a stretch of cells shares.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "support/session.h"

namespace pacery::testing {

// {code, count} pairs in order: Codes({{201, 1}, {205, 8}, {209, 1}}).
inline std::string Codes(std::initializer_list<std::pair<int, int>> runs) {
  std::string text;
  for (const auto& [code, count] : runs)
    text.append(static_cast<std::size_t>(count), static_cast<char>(code));
  return text;
}

inline std::string Code(int code) { return std::string(1, static_cast<char>(code)); }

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
