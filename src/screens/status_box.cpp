// The status box's own texts and the failure notice, which waits there until the next key.
#include "screens/status_box.h"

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

namespace {
bool IsNumber(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a line of at most `width` characters of the message ends: at the last blank that
// fits, but never between a number and the word it counts ("9 PAGES" stays together).
std::size_t LineBreak(std::string_view message, std::size_t width) {
  if (message.size() <= width) return message.size();
  std::size_t space = message.substr(0, width + 1).rfind(' ');
  while (space != std::string_view::npos && space > 0) {
    const std::size_t word_start = message.substr(0, space).rfind(' ') + 1;  // npos + 1 is 0
    if (!IsNumber(message.substr(word_start, space - word_start)) || word_start == 0) break;
    space = word_start - 1;
  }
  return space != std::string_view::npos && space > 0 ? space : width;
}
}  // namespace

void ShowNotice(Console& console, std::string_view message) {
  constexpr std::size_t kLineWidth = kStatusWidth - 2;
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(console, row);
  int row = kStatusFirstLine;
  while (!message.empty() && row <= kStatusLastLine) {
    const std::size_t take = LineBreak(message, kLineWidth);
    console.WriteAt(row++, kStatusTextColumn, kBrightColour, message.substr(0, take));
    message.remove_prefix(take);
    while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  }
}

void ShowRefusal(Program& program, int row, std::string_view reason) {
  program.keyboard().ShowUntilNextKey(row, kStatusTextColumn, kBrightColour, UpperCase(std::string(reason)),
                                      kRefusalWidth);
}

void PostNotice(Program& program, std::string_view message) {
  program.notice = std::string(message);
  ShowNotice(program.console(), program.notice);
}

}  // namespace pacery
