// The command line's words are stated once, in the tables the program reads them by: the
// usage, the manual's synopsis and the bash completion name every option and command of
// those tables, each value by its name, and nothing else; the commands the README gives a
// runner to copy are ones the program takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/log_commands.h"

namespace pacery {
namespace {

using Words = std::set<std::string>;

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(PACERY_SOURCE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a synopsis in order, without the brackets and bars that group them.
std::vector<std::string> SynopsisWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    word.erase(
        std::remove_if(word.begin(), word.end(), [](char c) { return c == '[' || c == ']' || c == '|'; }),
        word.end());
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// The manual's SYNOPSIS section as plain words: macros dropped, "\-" a hyphen.
std::string ManualSynopsis() {
  std::istringstream in(SourceFile("dist/pacery.1"));
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) {
      inside = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inside) continue;
    if (line.starts_with('.')) line = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' '));
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
    for (std::size_t at; (at = line.find("\\|")) != std::string::npos;) line.erase(at, 2);
    line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    text += line + "\n";
  }
  return text;
}

Words OptionsIn(const std::vector<std::string>& words) {
  Words options;
  for (const std::string& word : words) {
    if (word.size() > 1 && word.front() == '-') options.insert(word);
  }
  return options;
}

Words ShownProgramOptions() {
  Words options;
  for (const CommandOption& option : kCommandOptions) {
    if (option.shown) options.emplace(option.name);
  }
  return options;
}

// Every option a synopsis may name: the program's, import's and the end of the options.
Words AllOptions() {
  Words options = ShownProgramOptions();
  options.insert(kImportOptions.begin(), kImportOptions.end());
  options.emplace(kEndOfOptions);
  return options;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Each option that takes a value is followed by its value's name wherever it stands.
void ExpectValuesNamed(const std::vector<std::string>& words, bool lower_case, const std::string& where) {
  for (const CommandOption& option : kCommandOptions) {
    if (!option.TakesValue()) continue;
    const std::string value = lower_case ? Lower(option.value) : std::string(option.value);
    bool found = false;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      if (words[i] != option.name) continue;
      found = true;
      EXPECT_EQ(words[i + 1], value) << where << ": " << option.name;
    }
    EXPECT_TRUE(found) << where << " does not name " << option.name;
  }
}

void ExpectCommandsNamed(const std::vector<std::string>& words, const std::string& where) {
  for (const std::string_view command : kCommandWords) {
    EXPECT_NE(std::find(words.begin(), words.end(), command), words.end()) << where << ": " << command;
  }
  EXPECT_NE(std::find(words.begin(), words.end(), kNewWord), words.end()) << where << ": " << kNewWord;
}

TEST(CommandWordsTest, TheUsageNamesEveryOptionAndCommandOfTheTablesAndNoOther) {
  const std::vector<std::string> words = SynopsisWords(Usage());
  EXPECT_EQ(OptionsIn(words), AllOptions());
  ExpectValuesNamed(words, false, "the usage");
  ExpectCommandsNamed(words, "the usage");
}

TEST(CommandWordsTest, TheManualsSynopsisNamesEveryOptionAndCommandOfTheTablesAndNoOther) {
  const std::string synopsis = ManualSynopsis();
  ASSERT_FALSE(synopsis.empty());
  const std::vector<std::string> words = SynopsisWords(synopsis);
  EXPECT_EQ(OptionsIn(words), AllOptions());
  ExpectValuesNamed(words, true, "the manual");
  ExpectCommandsNamed(words, "the manual");
}

// What the bash completion offers for `words`, the last of them being completed.
Words Completions(const std::vector<std::string>& words) {
  std::string script = ". '" + std::string(PACERY_SOURCE_DIR) + "/dist/pacery.bash' || exit 1; COMP_WORDS=(";
  for (const std::string& word : words) script += " '" + word + "'";
  script +=
      "); COMP_CWORD=" + std::to_string(words.size() - 1) + "; _pacery; printf '%s\\n' \"${COMPREPLY[@]}\"";
  FILE* shell = ::popen(("bash --norc --noprofile -s <<'EOF'\n" + script + "\nEOF\n").c_str(), "r");
  EXPECT_NE(shell, nullptr);
  if (shell == nullptr) return {};
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) out.append(buffer, got);
  EXPECT_EQ(::pclose(shell), 0) << script;
  Words offered;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) offered.insert(line);
  }
  return offered;
}

Words CommandWords() {
  Words words(kCommandWords.begin(), kCommandWords.end());
  words.emplace(kNewWord);
  return words;
}

TEST(CommandWordsTest, TheCompletionOffersEachCommandsOptionsFromTheTables) {
  Words program = ShownProgramOptions();
  program.emplace(kEndOfOptions);
  EXPECT_EQ(Completions({"pacery", "-"}), program);
  EXPECT_EQ(Completions({"pacery", ""}), CommandWords());
  // Either command reads --dir and --help before "--"; export's file may be standard output.
  const Words each_command = {std::string(kDirOption), std::string(kHelpOption), std::string(kEndOfOptions)};
  Words import = each_command;
  import.insert(kImportOptions.begin(), kImportOptions.end());
  EXPECT_EQ(Completions({"pacery", std::string(kImportWord), "-"}), import);
  Words export_words = each_command;
  export_words.emplace(kStandardOutputName);
  EXPECT_EQ(Completions({"pacery", std::string(kExportWord), "-"}), export_words);
}

TEST(CommandWordsTest, TheCompletionPassesOverTheValueOfEveryOptionThatTakesOne) {
  for (const CommandOption& option : kCommandOptions) {
    if (!option.TakesValue()) continue;
    const std::string name(option.name);
    // The value is no command; the word after it is.
    const Words value = Completions({"pacery", name, ""});
    for (const std::string& command : CommandWords()) EXPECT_EQ(value.count(command), 0U) << name;
    EXPECT_EQ(Completions({"pacery", name, "2020", ""}), CommandWords()) << name;
  }
}

// The command lines of the README's examples, as a runner would copy them: the lines of its
// code blocks that run pacery, without a prompt, variables set before it, a comment or what
// a pipe or "&&" runs after it.
std::vector<std::vector<std::string>> ReadmeCommands() {
  std::vector<std::vector<std::string>> commands;
  std::istringstream in(SourceFile("README.md"));
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      continue;
    }
    if (!fenced && !line.starts_with("    ")) continue;
    for (const char* end : {" #", " |", " &&", ";"}) line = line.substr(0, line.find(end));
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string word; words_in >> word;) words.push_back(word);
    const auto program = std::find(words.begin(), words.end(), "pacery");
    if (program == words.end()) continue;
    const bool only_settings_before = std::all_of(words.begin(), program, [](const std::string& word) {
      return word == "$" || word.find('=') != std::string::npos;
    });
    if (only_settings_before) commands.emplace_back(program + 1, words.end());
  }
  return commands;
}

TEST(CommandWordsTest, TheReadmesCommandsAreOnesTheProgramTakes) {
  const std::vector<std::vector<std::string>> commands = ReadmeCommands();
  // The README shows the screens, both commands and the options of each.
  ASSERT_GE(commands.size(), 10U);
  Words import_options(kImportOptions.begin(), kImportOptions.end());
  import_options.insert({std::string(kDirOption), std::string(kHelpOption), std::string(kEndOfOptions)});
  for (const std::vector<std::string>& command : commands) {
    const std::vector<std::string_view> words(command.begin(), command.end());
    std::string shown = "pacery";
    for (const std::string& word : command) shown += " " + word;
    const Result<CommandLine> read = ReadCommandLine(words);
    EXPECT_TRUE(read.ok()) << shown << ": " << read.Reason();
    if (!read.ok()) continue;
    const CommandLine& line = *read;
    if (line.command == Command::Screens) {
      const Result<FrontendRequest> frontend = ReadFrontendRequest(line.words);
      EXPECT_TRUE(frontend.ok()) << shown << ": " << frontend.Reason();
    }
    if (line.command != Command::Import) continue;
    for (const std::string_view word : line.words) {
      if (word == kEndOfOptions) break;
      if (word.starts_with("--")) {
        EXPECT_EQ(import_options.count(std::string(word)), 1U) << shown;
      }
    }
  }
}

}  // namespace
}  // namespace pacery
