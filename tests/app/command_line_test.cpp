// Which words of the command line are taken for mistyped options: anything beginning with
// "-" that Pacery does not know, wherever it stands, but never the value of a known option.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace pacery {
namespace {

TEST(CommandLineTest, AWordLikeAnOptionThatIsNoneIsCaught) {
  struct Case {
    std::vector<std::string_view> words;
    const char* unknown;  // null: none
  } cases[] = {
      {{}, nullptr},
      {{"NEW"}, nullptr},
      {{"new"}, nullptr},
      {{"--help"}, nullptr},
      {{"-h"}, nullptr},
      {{"--version"}, nullptr},
      {{"--chart-png", "chart.png"}, nullptr},
      {{"--chart-png", "-chart.png"}, nullptr},  // the file of --chart-png, whatever its name
      {{"--chart-png"}, nullptr},                // a missing file is the option's own complaint
      {{"OLD"}, nullptr},                        // an ordinary word: not NEW, the log as it is
      {{"--verison"}, "--verison"},
      {{"-v"}, "-v"},
      {{"-"}, "-"},
      {{"--"}, "--"},
      {{"--HELP"}, "--HELP"},
      {{"--help=1"}, "--help=1"},
      {{"NEW", "--verison"}, "--verison"},
      {{"--version", "-x"}, "-x"},
      {{"--chart-png", "a.png", "--bogus"}, "--bogus"},
      {{"-x", "-y"}, "-x"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (std::string_view word : c.words) words += std::string(word) + " ";
    const auto unknown = UnknownOption(c.words);
    if (c.unknown == nullptr) {
      EXPECT_FALSE(unknown.has_value()) << words << "-> " << *unknown;
    } else {
      ASSERT_TRUE(unknown.has_value()) << words;
      EXPECT_EQ(*unknown, c.unknown) << words;
    }
  }
}

}  // namespace
}  // namespace pacery
