#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/log_commands.h"
#include "display/keyboard.h"

namespace pacery {

std::string Usage() {
  const std::string with_dir = "pacery [--dir DIR] ";
  return UsageLines({
      with_dir + "[--km | --miles] [--window [--scale N] [--aspect]] [NEW]",
      with_dir + std::string(kExportForm),
      with_dir + std::string(kImportForm),
      with_dir + std::string(kImportSourcesForm),
      with_dir + "[--km | --miles] --chart-png FILE [--chart-from YEAR]",
      "pacery --help | --version | export --help | import --help",
  });
}

// Leading spaces are skipped and the text is cut at the first line end, but a trailing space stays
// and spoils the match: "  new\r" is accepted, "new " is not.
bool WantsNewLog(std::string_view command_tail) {
  const std::size_t start = command_tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view word = command_tail.substr(start);
  word = word.substr(0, word.find_first_of("\r\n"));
  return UpperCase(std::string(word)) == kNewWord;
}

namespace {

const CommandOption* KnownOption(std::string_view word) {
  const auto known = std::find_if(kCommandOptions.begin(), kCommandOptions.end(),
                                  [&](const CommandOption& option) { return option.name == word; });
  return known == kCommandOptions.end() ? nullptr : &*known;
}

bool IsHelpOption(std::string_view word) { return word == kHelpOption || word == kShortHelpOption; }

std::string DoNotGoTogether(std::string_view one, std::string_view other) {
  return std::string(one) + " and " + std::string(other) + " do not go together";
}

// An option's value is never an option of the program's own (or a word of two dashes first):
// `--dir --km` forgot the folder, and must not make one named "--km". "./--km" names such a
// folder; "-odd" is a name.
bool LooksLikeOption(std::string_view word) { return word.starts_with("--") || KnownOption(word) != nullptr; }

std::string NeedsValue(std::string_view option, std::string_view what,
                       const std::vector<std::string_view>& words, std::size_t i) {
  std::string error = std::string(option) + " needs the name of " + std::string(what);
  if (i + 1 < words.size() && LooksLikeOption(words[i + 1]))
    error += ", not the option " + std::string(words[i + 1]);
  return error;
}

// The folder after --dir at `i`, which moves on past it; a failure when none is named.
Status TakeFolder(const std::vector<std::string_view>& words, std::size_t& i, CommandLine& line) {
  if (i + 1 == words.size() || words[i + 1].empty() || LooksLikeOption(words[i + 1]))
    return Status::Failure(NeedsValue(kDirOption, "a folder", words, i));
  line.folder = std::string(words[++i]);
  return {};
}

// The words after a command's name are the command's, but for the program's own --dir and
// the command's --help before "--"; "--" itself stays for the command to read.
Status ReadCommandWords(const std::vector<std::string_view>& words, std::size_t from, CommandLine& line) {
  bool options = true;
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (options && word == kEndOfOptions) options = false;
    if (options && IsHelpOption(word)) {
      line.command_help = true;
    } else if (options && word == kDirOption) {
      if (Status taken = TakeFolder(words, i, line); !taken.ok()) return taken;
    } else {
      line.words.push_back(word);
    }
  }
  return {};
}

std::optional<int> WindowScale(std::string_view word) {
  int scale = 0;
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), scale);
  // The number must fill the whole word: "2x" stops before the end and an empty word fails to
  // convert, so both are refused.
  if (failure != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (scale < 1 || scale > kLargestWindowScale) return std::nullopt;
  return scale;
}

}  // namespace

Result<FrontendRequest> ReadFrontendRequest(const std::vector<std::string_view>& words) {
  FrontendRequest request;
  bool window_option = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--window") {
      request.window = true;
    } else if (words[i] == "--aspect") {
      request.options.aspect = true;
      window_option = true;
    } else if (words[i] == "--scale") {
      window_option = true;
      const auto scale = i + 1 < words.size() ? WindowScale(words[i + 1]) : std::nullopt;
      if (!scale) {
        return Status::Failure("--scale needs a whole number from 1 to " +
                               std::to_string(kLargestWindowScale));
      }
      request.options.scale = *scale;
      ++i;
    } else {
      request.words.push_back(words[i]);
    }
  }
  if (window_option && !request.window) return Status::Failure("--scale and --aspect go with --window");
  return request;
}

namespace {

// The informative options and the chart's, said anywhere before the command.
struct OptionsSaid {
  bool help = false;
  bool version = false;
  bool chart = false;
};

// The option `words[i]`, with its value if it takes one (`i` moves past it).
Status ReadOption(const std::vector<std::string_view>& words, std::size_t& i, CommandLine& line,
                  OptionsSaid& said) {
  const std::string_view word = words[i];
  const CommandOption* option = KnownOption(word);
  if (option == nullptr) return Status::Failure("unknown option " + std::string(word));
  const bool has_value = option->TakesValue() && i + 1 < words.size();
  if (IsHelpOption(word)) {
    said.help = true;
  } else if (word == kVersionOption) {
    said.version = true;
  } else if (word == kDirOption) {
    return TakeFolder(words, i, line);
  } else if (word == kKilometresOption || word == kMilesOption) {
    line.units = word == kKilometresOption ? Units::Kilometres : Units::Miles;
  } else if (word == kChartOption) {
    said.chart = true;
    if (has_value && LooksLikeOption(words[i + 1])) {
      return Status::Failure(NeedsValue(kChartOption, "the picture file to write", words, i));
    } else if (has_value) {
      line.chart_file = std::string(words[++i]);
    }
  } else if (word == kChartFromOption) {
    if (has_value && LooksLikeOption(words[i + 1])) {
      return Status::Failure(std::string(kChartFromOption) + " needs a year, not the option " +
                             std::string(words[i + 1]));
    } else {
      line.chart_from = has_value ? std::string(words[++i]) : std::string();
    }
  } else {
    // The screens' own options, read with the frontend.
    line.words.push_back(word);
    if (has_value) line.words.push_back(words[++i]);
  }
  return {};
}

// What the whole line asks for, once its words are read: a command's own, or what the
// options said, and whether they go together.
Status ChooseCommand(CommandLine& line, const OptionsSaid& said,
                     std::optional<std::string_view> command_word) {
  if (command_word) {
    if (said.chart || line.chart_from)
      return Status::Failure(DoNotGoTogether(said.chart ? kChartOption : kChartFromOption, *command_word));
    line.command_help = line.command_help || said.help;
  } else if (said.help) {
    line.command = Command::Help;
  } else if (said.version) {
    line.command = Command::Version;
  } else if (said.chart) {
    line.command = Command::ChartPng;
    // A screens' option is named before NEW, when there are both.
    if (!line.words.empty()) return Status::Failure(DoNotGoTogether(kChartOption, line.words.front()));
    if (line.new_log) return Status::Failure(DoNotGoTogether(kChartOption, kNewWord));
  } else if (line.chart_from) {
    return Status::Failure(std::string(kChartFromOption) + " goes with " + std::string(kChartOption));
  }
  return {};
}

}  // namespace

Result<CommandLine> ReadCommandLine(const std::vector<std::string_view>& words) {
  CommandLine line;
  bool options = true;
  OptionsSaid said;
  std::optional<std::string_view> command_word;
  for (std::size_t i = 0; i < words.size() && !command_word; ++i) {
    const std::string_view word = words[i];
    Status read;
    if (options && word == kEndOfOptions) {
      options = false;
    } else if (options && word.starts_with('-')) {
      read = ReadOption(words, i, line, said);
    } else if (!line.new_log && (IsCommandWord(word, kExportWord) || IsCommandWord(word, kImportWord))) {
      command_word = word;
      if (!line.words.empty()) return Status::Failure(DoNotGoTogether(line.words.front(), word));
      line.command = IsCommandWord(word, kExportWord) ? Command::Export : Command::Import;
      read = ReadCommandWords(words, i + 1, line);
    } else if (!line.new_log && WantsNewLog(word)) {
      line.new_log = true;
    } else {
      read = Status::Failure("unknown command " + std::string(word));
    }
    if (!read.ok()) return read;
  }
  if (Status chosen = ChooseCommand(line, said, command_word); !chosen.ok()) return chosen;
  return line;
}

}  // namespace pacery
