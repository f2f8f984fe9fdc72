// The numbers of the text formats: what is a number and what is not, at the ends of a
// double's range and of the longest text taken.
#include "import/values.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pacery {
namespace {

TEST(Numbers, DecimalsAreNumbersAndNothingElseIs) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const std::vector<Case> cases = {
      {"5", 5},
      {" -3.25\t", -3.25},
      {"+7", 7},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1.5E-3", 0.0015},
      {"51.5000001", 51.5000001},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {"--1", std::nullopt},
      {"1,5", std::nullopt},
      {"5 km", std::nullopt},
      // The longest text taken is 64 characters, blanks around it aside.
      {"1." + std::string(62, '0'), 1},
      {" 1." + std::string(62, '0') + " ", 1},
      {"1." + std::string(63, '0'), std::nullopt},
      // Past a double's range: held at the largest double, or taken as zero; past a long
      // double's, none.
      {"1e308", 1e308},
      {"1e309", std::numeric_limits<double>::max()},
      {"-1e309", -std::numeric_limits<double>::max()},
      {"1e-400", 0},
      {"1e5000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    const std::optional<long double> wide = ParseNumber(c.text);
    EXPECT_EQ(wide.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (wide && c.value) {
      EXPECT_EQ(*wide, static_cast<long double>(*c.value)) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace pacery
