// What the command line may say: the word "NEW" asks for a fresh log, the words export and
// import for the log's functions beside the screens, and a few options ask for something
// other than the screens or name the log's folder. A word that looks like an option ("-"
// first) and is none of them, or a word that is no command, is a mistake, never a word to
// pass over.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/window/window.h"
#include "platform/status.h"
#include "store/units.h"

namespace pacery {

inline constexpr std::string_view kNewWord = "NEW";

// The tail with leading blanks skipped, cut at the end of the line and upper-cased, is
// exactly "NEW": a trailing blank or a second word makes it differ.
bool WantsNewLog(std::string_view command_tail);

struct CommandOption {
  std::string_view name;
  // The word the usage names its value by; an option with one takes the next word as its
  // value, whatever that begins with.
  std::string_view value = {};
  bool shown = true;  // false for a short form, which the usage and the completion leave out

  bool TakesValue() const { return !value.empty(); }
};

inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kShortHelpOption = "-h";
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr std::string_view kDirOption = "--dir";
inline constexpr std::string_view kChartOption = "--chart-png";
inline constexpr std::string_view kChartFromOption = "--chart-from";
inline constexpr std::string_view kEndOfOptions = "--";
inline constexpr std::string_view kKilometresOption = "--km";
inline constexpr std::string_view kMilesOption = "--miles";

// The program's options, each once: the reading of the command line, the usage and (by a
// test that holds them to it) the bash completion and the manual's synopsis follow it.
inline constexpr std::array<CommandOption, 11> kCommandOptions = {{
    {kHelpOption},
    {kShortHelpOption, {}, false},
    {kVersionOption},
    {kDirOption, "DIR"},
    {kChartOption, "FILE"},
    {kChartFromOption, "YEAR"},
    {"--window"},
    {"--scale", "N"},
    {"--aspect"},
    {kKilometresOption},
    {kMilesOption},
}};

// Every form of the command line, one a line, after "usage: ".
std::string Usage();

// Where the screens are shown: in the terminal, or in a window of their own when the words
// say --window (with --scale N and --aspect). The other words are left for the program.
struct FrontendRequest {
  bool window = false;
  WindowOptions options;
  std::vector<std::string_view> words;
};

inline constexpr int kLargestWindowScale = 16;

// A failure says what is wrong with the window's options.
Result<FrontendRequest> ReadFrontendRequest(const std::vector<std::string_view>& words);

// What the words ask for. Options may stand anywhere before "--"; the first other word is
// the command (export, import) or NEW, and the words after a command are its own, but for
// --dir and the command's --help.
enum class Command { Screens, Export, Import, ChartPng, Help, Version };

struct CommandLine {
  Command command = Command::Screens;
  bool command_help = false;              // `pacery import --help`: the command's usage, nothing done
  std::optional<std::string> folder;      // --dir DIR
  std::string chart_file;                 // --chart-png FILE
  std::optional<std::string> chart_from;  // --chart-from YEAR: the chart of a long log from that year
  // --km or --miles, the last one said; none leaves the choice to the environment.
  std::optional<Units> units;
  bool new_log = false;
  // For a command, the words after its name; else the options left for the screens.
  std::vector<std::string_view> words;
};

// A failure is a command line that makes no sense, and what is wrong with it: nothing is done.
Result<CommandLine> ReadCommandLine(const std::vector<std::string_view>& words);

}  // namespace pacery
