/*
 * Builds the pieces of a frame as text and writes them to the console, moving the cursor before
 * each write.
 */
#include "platform/frame.h"

#include <string>

namespace pacery {

void DrawRule(Console& console, int row, int column, RuleChars chars, std::initializer_list<int> fills) {
  std::string line(1, chars.left);
  bool first = true;
  for (int count : fills) {
    if (!first) line += chars.junction;
    // A count must not be negative: the cast would make it huge. Fills {3, 2} make a line of 8
    // characters.
    line.append(static_cast<std::size_t>(count), chars.fill);
    first = false;
  }
  line += chars.right;
  console.MoveCursor(row, column);
  console.WriteText(line);
}

void DrawVerticals(Console& console, int first_row, int last_row, char code, std::initializer_list<int> columns) {
  const std::string text(1, code);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column : columns) {
      console.MoveCursor(row, column);
      console.WriteText(text);
    }
  }
}

}  // namespace pacery
