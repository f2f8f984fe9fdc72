// Drawing frames from box characters: one helper for every horizontal rule and every
// column of vertical lines, so each screen states its frame as data.
#pragma once

#include <initializer_list>

#include "platform/console.h"

namespace pacery {

struct RuleChars {
  char left;
  char fill;
  char junction;
  char right;
};

// At (row, column): the left character, then for each count that many fills, with a
// junction between two counts, and the right character at the end.
void DrawRule(Console& console, int row, int column, RuleChars chars, std::initializer_list<int> fills);
// `code` at each of the columns on rows first_row..last_row.
void DrawVerticals(Console& console, int first_row, int last_row, char code, std::initializer_list<int> columns);

}  // namespace pacery
