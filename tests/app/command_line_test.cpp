// How the words of the command line are read: anything beginning with "-" that Pacery does
// not know is a mistyped option wherever it stands before "--", but never the value of a
// known option; a word that is no command and not NEW is a mistyped command.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace pacery {
namespace {

// A row gives one command line and the full complaint expected from ReadCommandLine. Where two
// words are unknown, the earlier one is named: "foo --bogus" complains of foo, "-x -y" of -x. Case
// counts for options but not for NEW, so --HELP is refused while "new" is taken.
TEST(CommandLineTest, AWordThatIsNoOptionNoCommandAndNotNewIsCaught) {
  struct Case {
    // The views point at string literals, which live as long as the program, so the table can hold
    // them without owning any text.
    std::vector<std::string_view> words;
    const char* error;  // empty: none
  } cases[] = {
      {{}, ""},
      {{"NEW"}, ""},
      {{"new"}, ""},
      {{"--help"}, ""},
      {{"-h"}, ""},
      {{"--version"}, ""},
      {{"--chart-png", "chart.png"}, ""},
      {{"--chart-png", "-chart.png"}, ""},  // the file of --chart-png, whatever its name
      {{"--chart-png"}, ""},                // a missing file is the option's own complaint
      {{"--dir", "-odd"}, ""},              // so is the folder of --dir
      {{"--"}, ""},
      {{"--", "NEW"}, ""},
      {{"--dir", "runs", "--", "new"}, ""},
      {{"OLD"}, "unknown command OLD"},
      {{"foo"}, "unknown command foo"},
      {{"NEW", "NEW"}, "unknown command NEW"},
      {{"NEW", "export", "-"}, "unknown command export"},
      {{"--", "--help"}, "unknown command --help"},
      {{"--", "--"}, "unknown command --"},
      {{"--verison"}, "unknown option --verison"},
      {{"-v"}, "unknown option -v"},
      {{"-"}, "unknown option -"},
      {{"--HELP"}, "unknown option --HELP"},
      {{"--help=1"}, "unknown option --help=1"},
      {{"NEW", "--verison"}, "unknown option --verison"},
      {{"--version", "-x"}, "unknown option -x"},
      {{"--chart-png", "a.png", "--bogus"}, "unknown option --bogus"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
      {{"-x", "-y"}, "unknown option -x"},
      {{"foo", "--bogus"}, "unknown command foo"},
      {{"--bogus", "import", "a.fit"}, "unknown option --bogus"},
      {{"--dir"}, "--dir needs the name of a folder"},
      {{"import", "--dir"}, "--dir needs the name of a folder"},
      {{"--dir", "", "NEW"}, "--dir needs the name of a folder"},
      // An option where a value belongs is no value; a name of one dash first is a name.
      {{"--dir", "--km", "export", "-"}, "--dir needs the name of a folder, not the option --km"},
      {{"export", "--dir", "--help", "-"}, "--dir needs the name of a folder, not the option --help"},
      {{"--dir", "-h"}, "--dir needs the name of a folder, not the option -h"},
      {{"--dir", "--"}, "--dir needs the name of a folder, not the option --"},
      {{"--dir", "--kms"}, "--dir needs the name of a folder, not the option --kms"},
      {{"--dir", "-", "export", "-"}, ""},
      {{"--dir", "./--km", "export", "-"}, ""},
      {{"--chart-png", "--km"},
       "--chart-png needs the name of the picture file to write, not the option --km"},
      {{"--chart-png", "-x.png"}, ""},
      {{"--window", "--scale", "3", "--aspect", "NEW"}, ""},
      {{"--window", "--scale"}, ""},  // a missing scale is the option's own complaint
      {{"--window", "import", "a.fit"}, "--window and import do not go together"},
      {{"--chart-png", "a.png", "export", "-"}, "--chart-png and export do not go together"},
      {{"--chart-png", "a.png", "NEW"}, "--chart-png and NEW do not go together"},
      {{"--chart-png", "a.png", "--window"}, "--chart-png and --window do not go together"},
      // Of two words that do not go with the chart, the screens' option is the one named.
      {{"--chart-png", "a.png", "--window", "NEW"}, "--chart-png and --window do not go together"},
      {{"NEW", "--chart-png", "a.png", "--aspect"}, "--chart-png and --aspect do not go together"},
  };
  for (const Case& c : cases) {
    std::string words;
    // A string_view has to become a string before a space can be added to it. The joined words
    // serve only as the message that tells which row failed.
    for (std::string_view word : c.words) words += std::string(word) + " ";
    // The whole text is compared, not a part of it, so changing the wording of a complaint means
    // changing its rows here. Reason() is read without asking ok() first: for a row with an empty
    // error it must be empty, which is how an accepted line is recognised.
    EXPECT_EQ(ReadCommandLine(c.words).Reason(), c.error) << words;
  }
}

// These rows are all valid lines, and each checks every part of the result, so an option that
// leaks into the wrong part is noticed. When --version and --help stand together, help wins.
TEST(CommandLineTest, TheWordsSayWhatToDoAndWhichFolderHoldsTheLog) {
  using W = std::vector<std::string_view>;
  struct Case {
    W words;
    Command command;
    // True when --help or -h stands with import or export, on either side of the command word; the
    // command is then still Import or Export. With no such word the same option gives
    // Command::Help and this stays false.
    bool command_help;
    // nullopt means that no --dir was given. When it is given twice the last one counts: "--dir a
    // --dir b" yields "b".
    std::optional<std::string> folder;
    // NEW counts only for the screens and in any case, as "New" shows. After import it is an
    // ordinary word: "import NEW export" leaves this false and keeps both words in rest.
    bool new_log;
    // A "--" stays in the list for import and export, which still need to know where their options
    // end, but is dropped for the screens: "-- NEW" leaves nothing. The file of --chart-png is not
    // listed here either.
    W rest;  // the command's own words, or the screens' options
  } cases[] = {
      {{}, Command::Screens, false, std::nullopt, false, {}},
      {{"New"}, Command::Screens, false, std::nullopt, true, {}},
      {{"--dir", "runs", "NEW", "--window"}, Command::Screens, false, "runs", true, {"--window"}},
      {{"NEW", "--dir", "a", "--dir", "b"}, Command::Screens, false, "b", true, {}},
      {{"--", "NEW"}, Command::Screens, false, std::nullopt, true, {}},
      {{"--window", "--scale", "3"},
       Command::Screens,
       false,
       std::nullopt,
       false,
       {"--window", "--scale", "3"}},
      {{"--help", "NEW"}, Command::Help, false, std::nullopt, true, {}},
      {{"--dir", "x", "-h"}, Command::Help, false, "x", false, {}},
      {{"--version", "--help"}, Command::Help, false, std::nullopt, false, {}},
      {{"--version"}, Command::Version, false, std::nullopt, false, {}},
      {{"--chart-png", "c.png", "--dir", "x"}, Command::ChartPng, false, "x", false, {}},
      {{"export", "-"}, Command::Export, false, std::nullopt, false, {"-"}},
      {{"EXPORT", "--dir", "x", "-"}, Command::Export, false, "x", false, {"-"}},
      {{"--dir", "x", "export", "--", "-a.csv"}, Command::Export, false, "x", false, {"--", "-a.csv"}},
      {{"export", "--help"}, Command::Export, true, std::nullopt, false, {}},
      {{"--help", "import"}, Command::Import, true, std::nullopt, false, {}},
      {{"import", "--dry-run", "-h", "a.fit"},
       Command::Import,
       true,
       std::nullopt,
       false,
       {"--dry-run", "a.fit"}},
      // After "--" the words are the command's files, whatever they look like.
      {{"import", "--", "--help", "--dir", "x"},
       Command::Import,
       false,
       std::nullopt,
       false,
       {"--", "--help", "--dir", "x"}},
      {{"import", "NEW", "export"}, Command::Import, false, std::nullopt, false, {"NEW", "export"}},
  };
  for (const Case& c : cases) {
    std::string words;
    for (std::string_view word : c.words) words += std::string(word) + " ";
    SCOPED_TRACE(words);
    const Result<CommandLine> read = ReadCommandLine(c.words);
    // The checks below dereference the result, so a refused line has to stop the test here. That
    // also skips the remaining rows.
    ASSERT_TRUE(read.ok()) << read.Reason();
    const CommandLine& line = *read;
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.command_help, c.command_help);
    // Optionals are compared, so a missing folder and an empty name would count as different.
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.new_log, c.new_log);
    // Order matters: "import --dry-run -h a.fit" must leave --dry-run and then a.fit, with only
    // the -h taken out from between them.
    EXPECT_EQ(line.words, c.rest);
  }
}

// ReadFrontendRequest judges only the window's options and passes other words through, even OLD,
// which ReadCommandLine refuses. Scales 3 and 16 are taken; 0, 17, "2x" and a missing number are
// errors, and so are --scale or --aspect without --window.
TEST(CommandLineTest, TheWindowOptionsChooseTheFrontendAndLeaveTheOtherWords) {
  struct Case {
    std::vector<std::string_view> words;
    bool window;
    // Rows without --scale expect kDefaultWindowScale, whether or not a window is asked for.
    int scale;
    bool aspect;
    std::vector<std::string_view> rest;
    // Says only whether the words are refused, not with which text. In a row where it is true, the
    // columns for window, scale, aspect and rest are not compared.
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
    const Result<FrontendRequest> read = ReadFrontendRequest(c.words);
    // This check does not end the test when it fails, so the later rows still run.
    EXPECT_EQ(!read.ok(), c.error) << read.Reason();
    // Both conditions are needed: the first skips rows that expect a refusal, the second keeps an
    // unexpected refusal, already reported above, from being dereferenced below.
    if (c.error || !read.ok()) continue;
    const FrontendRequest& request = *read;
    EXPECT_EQ(request.window, c.window);
    EXPECT_EQ(request.options.scale, c.scale);
    EXPECT_EQ(request.options.aspect, c.aspect);
    EXPECT_EQ(request.words, c.rest);
  }
}

}  // namespace
}  // namespace pacery
