/*
 * Composes rules, vertical lines and whole table frames as plain Console text in the colour
 * already set. DrawTableFrame relies on drawing order: the dividers go over the finished vertical
 * lines, so their crossings and tees replace the line characters there. A list of fills gives the
 * column widths, and each junction follows from their running sum.
 */
#include "display/frame.h"

#include <string>

namespace pacery {

// Fills {3, 2} give 8 cells: left, three fills, junction, two fills, right.
void DrawRule(Console& console, int row, int column, RuleChars chars, std::initializer_list<int> fills) {
  std::string line(1, chars.left);
  bool first = true;
  for (int count : fills) {
    if (!first) line += chars.junction;
    line.append(static_cast<std::size_t>(count), chars.fill);
    first = false;
  }
  line += chars.right;
  console.MoveCursor(row, column);
  console.WriteText(line);
}

void DrawVerticals(Console& console, int first_row, int last_row, char code,
                   std::initializer_list<int> columns) {
  const std::string text(1, code);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column : columns) {
      console.MoveCursor(row, column);
      console.WriteText(text);
    }
  }
}

void DrawTableFrame(Console& console, int column, int top, int bottom, std::initializer_list<int> dividers,
                    std::initializer_list<int> fills) {
  DrawRule(console, top, column, kDoubleTopRule, fills);
  // Each fill is followed by one line cell. From column 1, fills {3, 2} put a single line at
  // column 5 and the right side at column 8, where DrawRule puts its junction and right character.
  int right = column;
  for (int count : fills) right += count + 1;
  for (int row = top + 1; row < bottom; ++row) {
    int junction = column;
    for (int count : fills) {
      junction += count + 1;
      console.MoveCursor(row, junction);
      console.WriteText(std::string(1, junction == right ? cp437::kDoubleVertical : cp437::kVertical));
    }
    console.MoveCursor(row, column);
    console.WriteText(std::string(1, cp437::kDoubleVertical));
  }
  for (int row : dividers) DrawRule(console, row, column, kDividerRule, fills);
  DrawRule(console, bottom, column, kDoubleBottomRule, fills);
}

}  // namespace pacery
