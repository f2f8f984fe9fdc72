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
      {{"--window", "--scale", "3", "--aspect", "NEW"}, nullptr},
      {{"--window", "--scale"}, nullptr},  // a missing scale is the option's own complaint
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

TEST(CommandLineTest, TheWindowOptionsChooseTheFrontendAndLeaveTheOtherWords) {
  struct Case {
    std::vector<std::string_view> words;
    bool window;
    int scale;
    bool aspect;
    std::vector<std::string_view> rest;
    bool error;
  } cases[] = {
      {{}, false, kDefaultWindowScale, false, {}, false},
      {{"NEW"}, false, kDefaultWindowScale, false, {"NEW"}, false},
      {{"--window"}, true, kDefaultWindowScale, false, {}, false},
      {{"--window", "NEW"}, true, kDefaultWindowScale, false, {"NEW"}, false},
      {{"NEW", "--window"}, true, kDefaultWindowScale, false, {"NEW"}, false},
      {{"--window", "--scale", "3", "--aspect"}, true, 3, true, {}, false},
      {{"--aspect", "--window", "--scale", "16", "OLD"}, true, 16, true, {"OLD"}, false},
      {{"--window", "--scale", "0"}, true, kDefaultWindowScale, false, {}, true},
      {{"--window", "--scale", "17"}, true, kDefaultWindowScale, false, {}, true},
      {{"--window", "--scale", "2x"}, true, kDefaultWindowScale, false, {}, true},
      {{"--window", "--scale"}, true, kDefaultWindowScale, false, {}, true},
      {{"--scale", "3"}, false, 3, false, {}, true},
      {{"--aspect", "NEW"}, false, kDefaultWindowScale, true, {"NEW"}, true},
  };
  for (const Case& c : cases) {
    std::string words;
    for (std::string_view word : c.words) words += std::string(word) + " ";
    SCOPED_TRACE(words);
    const FrontendRequest request = ReadFrontendRequest(c.words);
    EXPECT_EQ(!request.error.empty(), c.error) << request.error;
    if (c.error) continue;
    EXPECT_EQ(request.window, c.window);
    EXPECT_EQ(request.options.scale, c.scale);
    EXPECT_EQ(request.options.aspect, c.aspect);
    EXPECT_EQ(request.words, c.rest);
  }
}

}  // namespace
}  // namespace pacery
