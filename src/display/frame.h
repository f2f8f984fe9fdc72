// Drawing frames from box characters: one helper for every horizontal rule and every
// column of vertical lines, so each screen states its frame as data.
#pragma once

#include <initializer_list>
#include <string_view>

#include "display/console.h"
#include "display/cp437.h"

namespace pacery {

struct RuleChars {
  char left;
  char fill;
  char junction;
  char right;
};

// The rules of a table in a double frame: its top and bottom, and a single divider.
inline constexpr RuleChars kDoubleTopRule{cp437::kDoubleTopLeft, cp437::kDoubleHorizontal,
                                          cp437::kDoubleTopTee, cp437::kDoubleTopRight};
inline constexpr RuleChars kDividerRule{cp437::kDoubleLeftTee, cp437::kHorizontal, cp437::kCross,
                                        cp437::kDoubleRightTee};
inline constexpr RuleChars kDoubleBottomRule{cp437::kDoubleBottomLeft, cp437::kDoubleHorizontal,
                                             cp437::kDoubleBottomTee, cp437::kDoubleBottomRight};

// At (row, column): the left character, then for each count that many fills, with a
// junction between two counts, and the right character at the end.
void DrawRule(Console& console, int row, int column, RuleChars chars, std::initializer_list<int> fills);
// `code` at each of the columns on rows first_row..last_row.
void DrawVerticals(Console& console, int first_row, int last_row, char code,
                   std::initializer_list<int> columns);

// A table in a double frame from `column`, rows top..bottom: the double top rule, double
// sides and single column lines at the junctions the fills give, the single divider rules
// on the rows named (over the lines), then the double bottom rule.
void DrawTableFrame(Console& console, int column, int top, int bottom, std::initializer_list<int> dividers,
                    std::initializer_list<int> fills);

// A text at its place in a frame: a heading or a label.
struct Label {
  int row;
  int column;
  std::string_view text;
};

// Every one of `labels` in `colour`.
void DrawLabels(Console& console, TextColour colour, const auto& labels) {
  for (const Label& label : labels) console.WriteAt(label.row, label.column, colour, label.text);
}

}  // namespace pacery
