// The help viewer through the headless frontend: F1 on the main screen, the 25-row screen
// with its title and key line, the page of 21 lines on rows 3 to 23, the keys judged by
// their last character, the file read afresh or its built-in copy, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/builtin_files.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

// The text is 78 characters long and ends before the last column of the bottom row, where printing
// could scroll the screen.
constexpr std::string_view kKeyLine =
    "Use arrow keys, PgUp, PgDn to move through Help file         ESC to leave Help";

// Lines of different lengths, so that a shorter line must blank what a longer one left.
std::string HelpFile(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "LINE " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '*') + "\r\n";
  return text;
}

// Rows are read back at their full 80 columns, so the expected text needs its blanks too. Longer
// text is cut to 80.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Rows 3 to 23 show lines top..bottom of HelpFile and blanks below.
void ExpectPage(const Session& s, int top, int bottom, const std::string& context) {
  // Row 3 holds line top and row 23 line top + 20. Rows past bottom must be blank, and their
  // colour is not checked; an empty file is given as bottom -1. The first wrong row ends the check
  // of this page.
  for (int row = 3; row <= 23; ++row) {
    const int i = top + row - 3;
    const std::string want =
        i <= bottom ? "LINE " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '*') : "";
    ASSERT_EQ(s.Text(row, 1, 80), Padded(want)) << context << ", row " << row;
    if (i <= bottom) {
      ASSERT_EQ(s.ColourAt(row, 1), 7) << context << ", row " << row;
    }
  }
}

TEST(HelpViewerTest, TheScreenHasItsTitleKeyLineAndFirstPage) {
  Session s;
  s.dir->Write("PACERY.DOC", HelpFile(50));
  EXPECT_FALSE(s.Run("{F1}"));
  EXPECT_EQ(s.Screen().Rows(), 25);
  EXPECT_EQ(s.Text(1, 1, 80), Padded(std::string(29, ' ') + "Pacery On-Line Help"));
  EXPECT_EQ(s.ColourAt(1, 30), 15);
  EXPECT_EQ(s.Text(25, 1, 80), Padded(std::string(kKeyLine)));
  EXPECT_EQ(s.ColourAt(25, 1), 15);
  EXPECT_EQ(s.ColourAt(25, 78), 15);
  // Rows 2 and 24 stay blank and set the page apart from the title and the key line.
  EXPECT_EQ(s.Text(2, 1, 80), Padded(""));
  EXPECT_EQ(s.Text(24, 1, 80), Padded(""));
  EXPECT_EQ(s.Text(1, 1, 1), " ");  // the key line did not scroll the screen
  ExpectPage(s, 0, 20, "first page");
}

TEST(HelpViewerTest, KeysMoveThePageByTheirLastCharacter) {
  struct Case {
    int lines;
    const char* keys;
    int top;
    int bottom;
  } cases[] = {
      {50, "", 0, 20},
      {50, "{PgDn}", 20, 40},
      {50, "{PgDn}{PgDn}", 29, 49},
      {50, "{PgDn}{PgDn}{PgDn}", 29, 49},
      {50, "{PgDn}{PgDn}{PgDn}{PgUp}", 9, 29},
      {50, "{PgDn}{PgDn}{PgDn}{PgUp}{PgUp}", 0, 20},
      {50, "{Down}", 1, 21},
      {50, "{Down}{Up}", 0, 20},
      {50, "{Up}{PgUp}", 0, 20},
      {50, "q", 20, 40},
      {50, "Q", 20, 40},
      {50, "p", 1, 21},
      {50, "PPPh", 2, 22},
      {50, "qqqi", 9, 29},
      {50, "{F1}{Enter}5x{Right}{Left}{F10}", 0, 20},
      {50, "{End}{Home}", 0, 20},
      {21, "{PgDn}{Down}q{PgUp}{Up}", 0, 20},
      {5, "{PgDn}{Down}", 0, 4},
      {0, "{PgDn}{Down}{PgUp}{Up}", 0, -1},
      {600,
       "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}"
       "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}",
       579, 599},
  };
  for (const Case& c : cases) {
    // Each case gets a new session, so no position carries over from the one before.
    Session s;
    s.dir->Write("PACERY.DOC", HelpFile(c.lines));
    s.Run(std::string("{F1}") + c.keys);
    ExpectPage(s, c.top, c.bottom, std::to_string(c.lines) + " lines, keys " + c.keys);
  }
}

TEST(HelpViewerTest, EscReturnsToTheMainScreenAsItWas) {
  std::vector<TestRun> runs;
  for (int i = 0; i < 60; ++i) runs.push_back({1995, 1 + i / 28, 1 + i % 28, 400 + i, 1800, ""});
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.dir->Write("PACERY.DOC", HelpFile(30));
  const std::string run_file = s.File("PACERY.RUN");
  EXPECT_FALSE(s.Run("{PgUp}{F1}{PgDn}{Esc}"));
  EXPECT_EQ(s.Screen().Rows(), 43);
  EXPECT_EQ(s.surroundings.display.mode, DisplayMode::Text);
  EXPECT_EQ(s.Text(20, 59, 8), "HOT KEYS");
  EXPECT_EQ(s.program.ListWindow.top, 0);
  EXPECT_EQ(s.program.ListWindow.bottom, 34);
  EXPECT_EQ(s.Text(5, 3, 5), "JAN 1");
  EXPECT_EQ(s.File("PACERY.RUN"), run_file);
}

TEST(HelpViewerTest, EachOpeningReadsTheFileAfreshFromItsFirstLine) {
  Session s;
  s.dir->Write("PACERY.DOC", HelpFile(30));
  // The observer swaps the file while the help title is on the screen, that is, during the first
  // opening. The flag makes it write once. The second {F1} must then show the new text, which a
  // copy kept from the first opening would not.
  bool replaced = false;
  s.device.Observe([&](const Display& display) {
    if (!replaced && display.console.TextAt(1, 30, 6) == "Pacery") {
      s.dir->Write("PACERY.DOC", "ANOTHER TEXT\r\n");
      replaced = true;
    }
  });
  EXPECT_FALSE(s.Run("{F1}{PgDn}{Esc}{F1}"));
  EXPECT_EQ(s.Text(3, 1, 80), Padded("ANOTHER TEXT"));
  EXPECT_EQ(s.Text(4, 1, 80), Padded(""));
}

TEST(HelpViewerTest, WithoutAFileTheBuiltInHelpIsShown) {
  Session s;
  EXPECT_FALSE(s.Run("{F1}"));
  const std::string builtin(*BuiltinCopy(kHelpFile));
  // The built-in text is compared by its first line alone, so its wording can change without
  // touching this test.
  const std::string first_line = builtin.substr(0, builtin.find("\r\n"));
  EXPECT_EQ(s.Text(3, 1, 80), Padded(first_line));
  // Showing the built-in copy must not leave a file behind.
  EXPECT_FALSE(s.dir->Exists("PACERY.DOC"));
}

TEST(HelpViewerTest, AnUnreadableFileIsSaidInOneLineAndEscStillReturns) {
  Session s;
  // A directory of that name exists but cannot be read as a file. This must give the message and
  // not the built-in help, which is for a missing file.
  std::filesystem::create_directory(s.dir->Path() + "/PACERY.DOC");
  EXPECT_FALSE(s.Run("{F1}{PgDn}{Down}"));
  EXPECT_EQ(s.Text(3, 1, 33), "The help file could not be read: ");
  EXPECT_NE(s.Text(3, 1, 80).find("PACERY.DOC"), std::string::npos) << s.Text(3, 1, 80);
  EXPECT_EQ(s.Text(4, 1, 80), Padded(""));

  Session back;
  std::filesystem::create_directory(back.dir->Path() + "/PACERY.DOC");
  EXPECT_FALSE(back.Run("{F1}{Esc}"));
  EXPECT_EQ(back.Screen().Rows(), 43);
  EXPECT_EQ(back.Text(20, 59, 8), "HOT KEYS");
}

TEST(HelpViewerTest, LinesAreShownAsTheyStandAndCutAtEightyColumns) {
  Session s;
  // With 79 letters in front, X falls in column 80 and stays, while Y and Z are dropped and do not
  // wrap to the next row.
  const std::string wide(79, 'W');
  // "end" is a separate string because its e is a hex digit and would be read as part of the \xFF
  // escape. The tab byte must appear as one character and not be expanded.
  const std::string bytes = std::string("\x01\x09\xB0\xDB\xFF", 5) + "end";
  // The second line ends in a bare line feed and the last in nothing; both must count as whole
  // lines.
  s.dir->Write("PACERY.DOC", wide + "XYZ\r\n" + bytes + "\nlast line without an end");
  EXPECT_FALSE(s.Run("{F1}"));
  EXPECT_EQ(s.Text(3, 1, 80), wide + "X");
  EXPECT_EQ(s.Text(4, 1, 80), Padded(bytes));
  EXPECT_EQ(s.Text(5, 1, 80), Padded("last line without an end"));
  EXPECT_EQ(s.Text(6, 1, 80), Padded(""));
}

// The built-in help, page by page as the runner reads it: every section in the order of its
// contents, the old ones first, and the new ones with what they must tell.
TEST(HelpViewerTest, TheBuiltInHelpTellsEverySectionInTurn) {
  std::string text;
  std::string previous;
  for (int pages = 0;; ++pages) {
    Session s;
    std::string script = "{F1}";
    for (int i = 0; i < pages; ++i) script += "{PgDn}";
    ASSERT_FALSE(s.Run(script));
    std::string page;
    for (int row = 3; row <= 23; ++row) page += s.Text(row, 1, 80) + "\n";
    if (page == previous) break;
    // Pages overlap by one line; the first line of a later page is the last of the one before.
    text += pages == 0 ? page : page.substr(page.find('\n') + 1);
    previous = page;
    ASSERT_LT(pages, 40) << "the help never ends";
  }
  const std::vector<std::string> sections = {
      "1  STARTING PACERY",
      "2  THE MAIN SCREEN",
      "3  HOT KEYS OF THE MAIN SCREEN",
      "4  ENTERING A NEW RUN",
      "5  EDITING, INSERTING",
      "6  THE COLOURS",
      "7  MONTHLY MILEAGE CHART",
      "8  PACE CHART",
      "9  RACE STATISTICS",
      "10  TRAINING STATISTICS",
      "11  PRINTING THE LOG",
      "12  THIS HELP",
      "13  FILES",
      "14  LIMITS AND GOOD TO KNOW",
      "15  WHERE THE LOG LIVES",
      "16  A LOG OF 9,999 RUNS",
      "17  REFUSALS AND THEIR REASONS",
      "18  BRINGING RUNS IN (import)",
      "19  TAKING THE LOG OUT (export)",
      "20  PACERY IN A WINDOW",
      "21  THE PRINTER",
      "22  KILOMETRES",
      "23  MORE KEYS: W, B, HOME, END, G",
      "24  THE COMMAND LINE",
  };
  std::size_t at = 0;
  for (const std::string& section : sections) {
    // A heading stands at the start of its line, its number right-aligned in three columns.
    const std::string heading = (section[1] == ' ' ? "\n  " : "\n ") + section;
    const std::size_t found = text.find(heading, at);
    ASSERT_NE(found, std::string::npos) << section << " is missing or out of order";
    at = found;
  }
  for (const char* told :
       {"up to 9,999 runs and 999 races", "pacery import ~/watch/2026", "pacery export runs.csv",
        "--moving-time", "pacery --window --scale 3", "lp, or lpr", "~/.local/share/pacery", "PACERY_DIR",
        "pacery --km", "PACERY_UNITS=km", "LONGER THAN 99.99 MILES", "Home, End", "Good running!",
        "Space goes on to the main screen at once", "10.5 or 10,5", "light cyan     5 to 10 km",
        "Home and End go to the first", "the hot-key box has no room for: W the weeks"}) {
    EXPECT_NE(text.find(told), std::string::npos) << told;
  }
  // The first section tells where the log lives, as section 15 does.
  const std::string first = text.substr(text.find("1  STARTING PACERY"), text.find(" 2  THE MAIN SCREEN"));
  for (const char* told :
       {"~/.local/share/pacery", "$XDG_DATA_HOME/pacery", "--dir DIR", "PACERY_DIR", "section 15"}) {
    EXPECT_NE(first.find(told), std::string::npos) << told;
  }
}

}  // namespace
}  // namespace pacery
