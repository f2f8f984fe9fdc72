// The status box's own texts and the failure notice, which waits there until the next key.
#include "mainscreen/status_box.h"

#include <algorithm>
#include <string>

namespace pacery {

void RestoreStatusBox(Console& console) {
  console.WriteAt(kStatusTitleRow, kStatusTitleColumn, kNormalColour, kStatusTitle);
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(console, row);
}

void ShowStatusTitle(Console& console, std::string_view title) {
  console.WriteAt(kStatusTitleRow, kStatusFunctionTitleColumn, kBlinkingTitleColour, title);
}

void BlankStatusLine(Console& console, int row) {
  console.WriteAt(row, kStatusTitleColumn, kNormalColour, std::string(kStatusWidth, ' '));
}

// Breaks the message at spaces, cuts a word longer than a line, and drops what is left after the
// last line.
void ShowNotice(Console& console, std::string_view message) {
  constexpr std::size_t line_width = kStatusWidth - 2;
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(console, row);
  int row = kStatusFirstLine;
  while (!message.empty() && row <= kStatusLastLine) {
    std::size_t take = std::min(line_width, message.size());
    if (take < message.size()) {
      // Looks one character past the line, so that words filling it exactly stay whole. At a width
      // of 10, "cannot run now" gives "cannot run", but "cannot read it" gives "cannot".
      const std::size_t space = message.substr(0, take + 1).rfind(' ');
      // A space at 0 does not count, as it would take nothing and draw an empty row.
      if (space != std::string_view::npos && space > 0) take = space;
    }
    console.WriteAt(row++, kStatusTextColumn, kBrightColour, message.substr(0, take));
    message.remove_prefix(take);
    while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  }
}

void ShowRefusal(Program& program, int row, std::string_view reason) {
  program.keyboard().ShowUntilNextKey(row, kStatusTextColumn, kBrightColour, UpperCase(std::string(reason)),
                                      kRefusalWidth);
}

// Shows the message at once and also keeps it in program.notice; ShowNotice alone only draws.
void PostNotice(Program& program, std::string_view message) {
  program.notice = std::string(message);
  ShowNotice(program.console(), program.notice);
}

}  // namespace pacery
