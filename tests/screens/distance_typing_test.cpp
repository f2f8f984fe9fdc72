// Typing a distance under the entry field's rules (empty at first, a default for Enter, up
// to 99 whole miles) and the pace chart's (0 at first, no default, up to 79 whole miles):
// the same keys side by side, where the rules part and where they agree.
#include "screens/distance_typing.h"

#include <gtest/gtest.h>

#include <string>

namespace pacery {
namespace {

constexpr DistanceRules kFieldRules = {.starts_empty = true, .fallback = 300, .largest_first_digit = 9};
constexpr DistanceRules kChartRules = {.starts_empty = false, .fallback = 0, .largest_first_digit = 7};

// "=1234" when a key accepts that distance, "left" on Esc, else the shown text in brackets.
std::string Outcome(const DistanceRules& rules, std::string_view keys) {
  DistanceTyping typing(rules);
  for (const char c : keys) {
    const KeyResult result = typing.Type(c);
    if (result == KeyResult::Accept) return "=" + std::to_string(typing.Distance());
    if (result == KeyResult::Leave) return "left";
  }
  return "[" + typing.Shown() + "]";
}

struct TypingCase {
  const char* keys;  // \b Backspace, \r Enter, \x1b Esc
  const char* field;
  const char* chart;
};

TEST(DistanceTyping, FieldAndChartRulesSideBySide) {
  const TypingCase cases[] = {
      // Where they part: the start, a leading point, Backspace to the start, Enter on nothing.
      {"", "[]", "[ 0   ]"},
      {".", "[]", "[ 0.  ]"},
      {".5", "[ 5   ]", "[ 0.5 ]"},
      {"1\b", "[]", "[ 0   ]"},
      {"1\b.", "[]", "[ 0.  ]"},
      {"\r", "=300", "[ 0   ]"},
      {"0\r", "=300", "[ 0   ]"},
      {"1\b\r", "=300", "[ 0   ]"},
      // The second whole-mile digit: after 0..9 in the field, after 0..7 on the chart.
      {"85", "[85   ]", "[ 8   ]"},
      {"95.99\r", "=9599", "=999"},
      // Where they agree.
      {"75.99\r", "=7599", "=7599"},
      {"123", "[12   ]", "[12   ]"},
      {"053", "[53   ]", "[53   ]"},
      {"12.345", "[12.34]", "[12.34]"},
      {"12.34\b", "[12.3 ]", "[12.3 ]"},
      {"12.34\b\b\b\b", "[ 1   ]", "[ 1   ]"},
      {"05\r", "=500", "=500"},
      {"0.5\r", "=50", "=50"},
      {"K", "[]", "[ 0   ]"},
      {"10K", "=621", "=621"},
      {"0.01K", "=1", "=1"},
      {"12.3H", "=1311", "=1311"},
      {"M", "=2622", "=2622"},
      {"4\x1b", "left", "left"},
      {"4X,", "[ 4   ]", "[ 4   ]"},
  };
  for (const TypingCase& c : cases) {
    EXPECT_EQ(Outcome(kFieldRules, c.keys), c.field) << "field, keys " << ::testing::PrintToString(c.keys);
    EXPECT_EQ(Outcome(kChartRules, c.keys), c.chart) << "chart, keys " << ::testing::PrintToString(c.keys);
  }
}

// A field whose default is refused has none: Enter on nothing waits.
TEST(DistanceTyping, NoFallbackEnterWaitsForADistance) {
  EXPECT_EQ(Outcome({.starts_empty = true, .fallback = 0}, "\r"), "[]");
  EXPECT_EQ(Outcome({.starts_empty = true, .fallback = 0}, "3\r"), "=300");
}

// In kilometres a comma is the decimal point as the point is, once and only after whole
// kilometres; in miles it is no key at all (the table above).
TEST(DistanceTyping, AKilometreCommaIsTheDecimalPoint) {
  constexpr DistanceRules kKilometres = {.starts_empty = true, .fallback = 300, .units = Units::Kilometres};
  struct Case {
    const char* keys;
    const char* outcome;
  } cases[] = {
      {"10,5", "[ 10.5]"},   {"10,5\r", "=652"},   {"10.5\r", "=652"},   {"10,", "[ 10. ]"},
      {",5", "[  5  ]"},     {"10,,5", "[ 10.5]"}, {"10,.5", "[ 10.5]"}, {"10,5,", "[ 10.5]"},
      {"10,\b5", "[105  ]"}, {"160,9\r", "=9998"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(kKilometres, c.keys), c.outcome) << ::testing::PrintToString(c.keys);
  }
}

}  // namespace
}  // namespace pacery
