// What the command line may say: the word "NEW" asks for a fresh log, and a few options
// ask for something other than the screens. A word that looks like an option ("-" first)
// and is none of them is a mistake, never a word to pass over.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window.h"

namespace pacery {

// The tail with leading blanks skipped, cut at the end of the line and upper-cased, is
// exactly "NEW": a trailing blank or a second word makes it differ.
bool WantsNewLog(std::string_view command_tail);

struct CommandOption {
  std::string_view name;
  bool takes_value;  // the next word is its value, whatever it begins with
};

inline constexpr std::array<CommandOption, 7> kCommandOptions = {{
    {"--help", false},
    {"-h", false},
    {"--version", false},
    {"--chart-png", true},
    {"--window", false},
    {"--scale", true},
    {"--aspect", false},
}};

// The first word of the command line (the words after the program's name) that begins
// with "-" and is no option Pacery knows, or nothing.
std::optional<std::string_view> UnknownOption(const std::vector<std::string_view>& words);

// Where the screens are shown: in the terminal, or in a window of their own when the words
// say --window (with --scale N and --aspect). The other words are left for the program.
struct FrontendRequest {
  bool window = false;
  WindowOptions options;
  std::vector<std::string_view> words;
  std::string error;  // what is wrong with the window's options, if anything
};

inline constexpr int kLargestWindowScale = 16;

FrontendRequest ReadFrontendRequest(const std::vector<std::string_view>& words);

}  // namespace pacery
