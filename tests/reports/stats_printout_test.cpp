// The stats print-out through the headless frontend: F10, the year and destination
// prompts in the status box, and the report's bytes in "PACERY.OUT" or at a stand-in
// print spooler. Expected report lines are written out by hand from the report's format.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "report_checks.h"

namespace pacery {
namespace {

using testing::Session;
using testing::SpanColour;
using testing::TempDir;
using testing::TestRun;

// Two years: a run a month in 1992 (a race in February), then a page break in January
// 1993 after the run of exactly one hour, and a half marathon race.
std::vector<TestRun> TwoYears() {
  std::vector<TestRun> runs = {{1992, 1, 5, 300, 1440, ""}, {1992, 2, 12, 621, 2400, "CITY 10K"}};
  for (int month = 3; month <= 12; ++month) runs.push_back({1992, month, 12, 300, 1440, ""});
  runs.push_back({1993, 1, 2, 300, 3600, ""});
  runs.push_back({1993, 1, 9, 1311, 5700, "HALF MARATHON"});
  runs.push_back({1993, 2, 20, 300, 1440, ""});
  return runs;
}

const std::string kBlank19(19, ' ');

std::vector<std::string> Heading(int page) {
  return {"RUNNING LOG" + std::string(59, ' ') + "PAGE " + std::to_string(page) + " ", "", "",
          "   DATE        RACE                 MILES      TIME   PACE      L7 DYS  L30 DYS", ""};
}

// The report as CR LF lines.
std::string Bytes(const std::vector<std::vector<std::string>>& parts) {
  std::string bytes;
  for (const auto& part : parts) {
    for (const std::string& line : part) bytes += line + "\r\n";
  }
  return bytes;
}

std::vector<std::string> Year1992Lines() {
  std::vector<std::string> lines = {
      "JAN 5, 1992   " + kBlank19 + "    3.00     24:00   8:00        3.0      3.0",
      "",
      "** TOTAL MILEAGE FOR JAN 1992 --      3.0 MILES",
      "",
      "FEB 12, 1992  CITY 10K           "
      "    6.21     40:00   6:26        6.2      6.2",
      "",
      "** TOTAL MILEAGE FOR FEB 1992 --      6.2 MILES",
      "",
      // 29 days after the race: it still counts in the last 30 days.
      "MAR 12, 1992  " + kBlank19 + "    3.00     24:00   8:00        3.0      9.2",
      "",
      "** TOTAL MILEAGE FOR MAR 1992 --      3.0 MILES",
      "",
  };
  for (const char* month : {"APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV"}) {
    lines.push_back(std::string(month) + " 12, 1992  " + kBlank19 +
                    "    3.00     24:00   8:00        3.0      3.0");
    lines.push_back("");
    lines.push_back("** TOTAL MILEAGE FOR " + std::string(month) + " 1992 --      3.0 MILES");
    lines.push_back("");
  }
  for (const char* line : {"DEC 12, 1992                     "
                           "    3.00     24:00   8:00        3.0      3.0",
                           "", "** TOTAL MILEAGE FOR DEC 1992 --      3.0 MILES",
                           "** TOTAL MILEAGE FOR 1992 ------     39.2 MILES", ""}) {
    lines.push_back(line);
  }
  return lines;
}

const std::string kHourRun = "JAN 2, 1993   " + kBlank19 + "    3.00   1:00:00  20:00        3.0      6.0";
const std::string kHalfMarathon =
    "JAN 9, 1993   HALF MARATHON      "
    "   13.11   1:35:00   7:15       13.1     19.1";
const std::vector<std::string> kYear1993Ending = {
    "",
    "** TOTAL MILEAGE FOR JAN 1993 --     16.1 MILES",
    "",
    "FEB 20, 1993  " + kBlank19 + "    3.00     24:00   8:00        3.0      3.0",
    "",
    "** TOTAL MILEAGE FOR FEB 1993 --      3.0 MILES",
    "** TOTAL MILEAGE FOR 1993 ------     19.1 MILES",
    "",
};

// Every year of TwoYears(): the page closes at 55 lines after the hour run, before the
// month's total, and the next page opens at the half marathon.
std::string AllYearsReport() {
  return Bytes({Heading(1),
                Year1992Lines(),
                {kHourRun, "\f"},
                Heading(2),
                {kHalfMarathon},
                kYear1993Ending,
                {"** TOTAL MILEAGE ---------------     58.3 MILES\f"}});
}

TEST(StatsPrintoutTest, AllYearsToTheFile) {
  Session s;
  WriteLogFiles(*s.dir, TwoYears());
  s.Run("{F10}{Enter}F");
  EXPECT_EQ(s.File("PACERY.OUT"), AllYearsReport());
  EXPECT_EQ(s.Text(34, 52, 27), "      STATUS/INFO BOX      ");
  EXPECT_EQ(SpanColour(s, 34, 52, 27), 7);
  // What became of it stands in the box until the next key.
  // A number stays with its word when the message wraps.
  EXPECT_EQ(s.Text(36, 52, 27), " WRITTEN TO PACERY.OUT:    ");
  EXPECT_EQ(s.Text(37, 52, 27), " 2 PAGES                   ");
  EXPECT_EQ(s.ColourAt(36, 53), 15);
  EXPECT_EQ(s.program.notice, "WRITTEN TO PACERY.OUT: 2 PAGES");
}

TEST(StatsPrintoutTest, TheWordAfterPrintingCountsThePagesAndGoesWithTheNextKey) {
  struct Case {
    std::vector<TestRun> runs;
    const char* keys;
    long pages;
    const char* said;
  } cases[] = {
      {TwoYears(), "{F10}1992{Enter}F", 1, "WRITTEN TO PACERY.OUT: 1 PAGE"},
      {TwoYears(), "{F10}{Enter}F", 2, "WRITTEN TO PACERY.OUT: 2 PAGES"},
      {{{1994, 5, 1, 500, 2400, ""}}, "{F10}F", 1, "WRITTEN TO PACERY.OUT: 1 PAGE"},
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, c.runs);
    s.Run(c.keys);
    EXPECT_EQ(s.program.notice, c.said) << c.keys;
    const std::string report = s.File("PACERY.OUT");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\f'), c.pages) << "one form feed ends each sheet";
    // Any key takes the word away; a scroll key still scrolls.
    Session t(s.dir);
    t.Run(std::string(c.keys) + "{Down}");
    EXPECT_TRUE(t.program.notice.empty()) << c.keys;
    EXPECT_EQ(t.Text(36, 52, 27), std::string(27, ' ')) << c.keys;
    EXPECT_TRUE(testing::ShowsMainScreen(t)) << c.keys;
  }
}

TEST(StatsPrintoutTest, AChosenYear) {
  {
    // The last 7 and 30 days reach back into 1992; the race of 1993 keeps its description.
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run("{F10}1993{Enter}f");
    EXPECT_EQ(s.File("PACERY.OUT"), Bytes({Heading(1),
                                           {kHourRun, kHalfMarathon},
                                           kYear1993Ending,
                                           {"** TOTAL MILEAGE ---------------     58.3 MILES\f"}}));
  }
  {
    // The grand total ends with the chosen year.
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run("{F10}1992{Enter}F");
    EXPECT_EQ(s.File("PACERY.OUT"),
              Bytes({Heading(1), Year1992Lines(), {"** TOTAL MILEAGE ---------------     39.2 MILES\f"}}));
  }
}

TEST(StatsPrintoutTest, APageClosesAfterTheMonthBlockThatFillsIt) {
  std::vector<TestRun> runs = TwoYears();
  runs.erase(runs.begin() + 12);  // without the hour run the half marathon brings 55 lines
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.Run("{F10}{Enter}F");
  const std::string report = s.File("PACERY.OUT");
  const std::string half = "JAN 9, 1993   HALF MARATHON         13.11   1:35:00   7:15       13.1     16.1";
  const std::string page_end = half +
                               "\r\n\r\n** TOTAL MILEAGE FOR JAN 1993 --     13.1 MILES\r\n\r\n\f\r\n" +
                               Bytes({Heading(2)}) + "FEB 20, 1993  ";
  EXPECT_NE(report.find(page_end), std::string::npos);
  EXPECT_EQ(report.find('\f'), report.find(page_end) + page_end.find('\f'));
  // 54 lines of page one stand before the half marathon's line.
  EXPECT_EQ(std::count(report.begin(), report.begin() + static_cast<long>(report.find(half)), '\n'), 54);
}

TEST(StatsPrintoutTest, YearPromptAcceptsOnlyYearsOfTheLog) {
  struct Case {
    const char* keys;
    const char* typed;
  } cases[] = {
      {"", "    "},        {"3", "    "},           {"1", "1   "},           {"18", "1   "},
      {"19", "19  "},      {"198", "19  "},         {"199", "199 "},         {"1995", "1995"},
      {"19951", "1995"},   {"2", "2   "},           {"21", "2   "},          {"20", "20  "},
      {"2057", "2057"},    {"x.{Up}", "    "},      {"199{Enter}", "199 "},  {"199{Bksp}", "19  "},
      {"{Bksp}1", "1   "}, {"1995{Enter}", "1995"}, {"1991{Enter}", "1991"},
  };
  for (const Case& c : cases) {
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run(std::string("{F10}") + c.keys);
    EXPECT_EQ(s.Text(34, 58, 15), "STATS PRINTOUT ") << c.keys;
    EXPECT_EQ(SpanColour(s, 34, 58, 15), 31) << c.keys;
    EXPECT_EQ(s.Text(36, 53, 5), "YEAR ") << c.keys;
    EXPECT_EQ(SpanColour(s, 36, 53, 5), 15) << c.keys;
    EXPECT_EQ(s.Text(36, 58, 12), "(1992-1993)?") << c.keys;
    EXPECT_EQ(SpanColour(s, 36, 58, 12), 7) << c.keys;
    EXPECT_EQ(s.Text(36, 71, 4), c.typed) << c.keys;
    EXPECT_EQ(SpanColour(s, 36, 71, 4), 15) << c.keys;
  }
}

TEST(StatsPrintoutTest, DestinationPromptFollowsTheYear) {
  for (const char* keys : {"{F10}{Enter}", "{F10}1993{Enter}", "{F10}1992{Enter}x{Up}"}) {
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run(keys);
    EXPECT_EQ(s.Text(36, 52, 27), " TO PRINTER OR FILE (P)?   ") << keys;
    EXPECT_EQ(SpanColour(s, 36, 53, 19), 15) << keys;
    EXPECT_EQ(SpanColour(s, 36, 72, 4), 7) << keys;
  }
  // A log within one year is printed whole without asking for the year.
  Session s;
  WriteLogFiles(*s.dir, {{1994, 3, 1, 300, 1440, ""}, {1994, 3, 2, 300, 1440, ""}});
  s.Run("{F10}");
  EXPECT_EQ(s.Text(36, 52, 27), " TO PRINTER OR FILE (P)?   ");
  s.Run("{F10}F");
  const std::string report = s.File("PACERY.OUT");
  EXPECT_NE(report.find("MAR 2, 1994"), std::string::npos);
  EXPECT_NE(report.find("** TOTAL MILEAGE FOR 1994 ------      6.0 MILES\r\n"), std::string::npos);
  EXPECT_NE(report.find("** TOTAL MILEAGE ---------------      6.0 MILES\f\r\n"), std::string::npos);
}

TEST(StatsPrintoutTest, EscAtEitherPromptWritesNothing) {
  for (const char* keys : {"{F10}{Esc}", "{F10}19{Esc}", "{F10}{Enter}{Esc}", "{F10}1993{Enter}x{Esc}"}) {
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run(keys);
    EXPECT_FALSE(s.dir->Exists("PACERY.OUT")) << keys;
    EXPECT_EQ(s.Text(34, 52, 27), "      STATUS/INFO BOX      ") << keys;
    EXPECT_EQ(SpanColour(s, 34, 52, 27), 7) << keys;
    EXPECT_EQ(s.Text(36, 52, 27), std::string(27, ' ')) << keys;
    EXPECT_TRUE(testing::ShowsMainScreen(s)) << keys;
    EXPECT_TRUE(s.Run(std::string(keys) + "{Esc}")) << keys;  // back on the main screen, Esc quits
  }
}

TEST(StatsPrintoutTest, AFileThatCannotBeWrittenIsReported) {
  Session t;
  WriteLogFiles(*t.dir, TwoYears());
  // The disk fills once the log is loaded and the main screen stands.
  t.device.Observe([&](const Display& display) {
    if (display.console.TextAt(20, 59, 8) == "HOT KEYS") t.files.FailAfter(0);
  });
  t.Run("{F10}{Enter}F");
  EXPECT_EQ(t.program.notice, "NOT WRITTEN: CANNOT OPEN PACERY.OUT: DISK FULL");
  EXPECT_EQ(t.Text(36, 53, 12), "NOT WRITTEN:");
  EXPECT_EQ(t.Text(34, 52, 27), "      STATUS/INFO BOX      ");
  EXPECT_TRUE(testing::ShowsMainScreen(t));
  EXPECT_EQ(t.program.log.LastRun, 14);
}

// A disk that fills while the report is written: the older PACERY.OUT stays as it was, and
// no temporary file is left; the new one takes its place only whole.
TEST(StatsPrintoutTest, AFailedPrintToTheFileKeepsTheOlderOne) {
  const std::string older = "the older report";
  {
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.dir->Write("PACERY.OUT", older);
    EXPECT_EXIT(
        {
          testing::LimitFileSizes(1000);
          s.Run("{F10}{Enter}F");
          std::fputs(s.program.notice.c_str(), stderr);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^NOT WRITTEN: CANNOT WRITE PACERY.OUT: FILE TOO LARGE$");
    EXPECT_EQ(s.File("PACERY.OUT"), older);
    EXPECT_FALSE(s.dir->Exists("PACERY.OUT.TMP"));
  }
  int budget = 0;
  for (;; ++budget) {
    ASSERT_LT(budget, 20);
    Session t;
    WriteLogFiles(*t.dir, TwoYears());
    t.dir->Write("PACERY.OUT", older);
    t.device.Observe([&](const Display& display) {
      if (display.console.TextAt(20, 59, 8) == "HOT KEYS") t.files.FailAfter(budget);
    });
    t.Run("{F10}{Enter}F");
    EXPECT_FALSE(t.dir->Exists("PACERY.OUT.TMP")) << budget;
    if (t.File("PACERY.OUT") == AllYearsReport()) break;
    EXPECT_EQ(t.File("PACERY.OUT"), older) << budget;
    EXPECT_EQ(t.Text(36, 53, 12), "NOT WRITTEN:") << budget;
  }
  EXPECT_GE(budget, 3);  // the write, its sync and the rename each met the full disk
}

// Runs the print-out with a PATH of one directory that holds a stand-in `lp` (or none).
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = ::getenv("PATH");
    saved_path_ = path ? path : "";
    ::setenv("PATH", bin_.Path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }

  void InstallLp(const std::string& body) {
    bin_.Write("lp", "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(bin_.Path() + "/lp", std::filesystem::perms::owner_all);
  }
  std::string Printed() const { return bin_.Read("printed"); }
  std::string PrintedPath() const { return bin_.Path() + "/printed"; }
  // A stand-in that writes its process number here first.
  std::string PidPath() const { return bin_.Path() + "/pid"; }
  pid_t SpoolerPid() const { return static_cast<pid_t>(std::stol(bin_.Read("pid"))); }

 private:
  TempDir bin_;
  std::string saved_path_;
};

TEST_F(PrinterTest, TheSpoolerReceivesTheSameBytesAsTheFile) {
  InstallLp("exec /bin/cat > '" + PrintedPath() + "'");
  for (const char* choose_printer : {"P", "p", "{Enter}"}) {
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run(std::string("{F10}{Enter}F{F10}{Enter}") + choose_printer);
    EXPECT_EQ(Printed(), AllYearsReport()) << choose_printer;
    EXPECT_EQ(s.File("PACERY.OUT"), AllYearsReport()) << choose_printer;
    EXPECT_EQ(s.program.notice, "SENT TO THE PRINTER: 2 PAGES");
  }
}

TEST_F(PrinterTest, ASpoolerThatIsMissingOrFailsIsReported) {
  struct Case {
    const char* lp;  // the stand-in's script, or none
    const char* notice;
  } cases[] = {
      {nullptr, "NOT PRINTED: NO PRINTER (LP OR LPR) FOUND"},
      {"exit 1", "NOT PRINTED: PRINTER NOT READY"},
  };
  for (const Case& c : cases) {
    if (c.lp) InstallLp(c.lp);
    Session s;
    WriteLogFiles(*s.dir, TwoYears());
    s.Run("{F10}{Enter}P");
    EXPECT_EQ(s.program.notice, c.notice);
    EXPECT_EQ(s.Text(36, 53, 12), "NOT PRINTED:");
    EXPECT_EQ(s.Text(34, 52, 27), "      STATUS/INFO BOX      ");
    EXPECT_TRUE(testing::ShowsMainScreen(s));
    EXPECT_EQ(s.Text(41, 3, 5), "   15");
  }
}

// Whether every process of the group has ended (or is only left for its parent to reap)
// within a second: what the kernel still has to do after a SIGKILL is not instant.
bool GroupEnds(pid_t group) {
  const auto lives = [group] {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // pid (name) state ppid pgrp ...: the name may hold blanks, so read after its ")".
      std::istringstream after(line.substr(line.rfind(')') + 1));
      char state = 0;
      pid_t parent = 0;
      pid_t process_group = 0;
      if (after >> state >> parent >> process_group && process_group == group && state != 'Z') return true;
    }
    return false;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (lives()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A spooler that never finishes, whether it reads nothing, reads the report and sleeps, or
// leaves a report larger than a pipe holds unread: after a bounded wait the box says the
// printer did not answer, the spooler is ended, and the main screen serves the next keys.
TEST_F(PrinterTest, AHangingSpoolerIsEndedAndTheMainScreenComesBack) {
  std::vector<TestRun> large;  // a report of some 200 KB
  for (int i = 0; i < 2500; ++i)
    large.push_back({1993 + i / 336, 1 + i / 28 % 12, 1 + i % 28, 300, 1440, ""});
  const struct {
    const char* what;
    std::string lp;
    const std::vector<TestRun>& runs;
  } cases[] = {
      {"never reads", "echo $$ > '" + PidPath() + "'; exec /bin/sleep 1000", TwoYears()},
      {"reads, then sleeps", "echo $$ > '" + PidPath() + "'; /bin/cat > /dev/null; /bin/sleep 1000",
       TwoYears()},
      {"never reads a large report", "echo $$ > '" + PidPath() + "'; exec /bin/sleep 1000", large},
      {"leaves a child behind", "echo $$ > '" + PidPath() + "'; /bin/sleep 1000 & wait", TwoYears()},
  };
  for (const auto& c : cases) {
    InstallLp(c.lp);
    Session s;
    s.disk.SetPrinterWait(0.5);
    WriteLogFiles(*s.dir, c.runs);
    std::string printer_notice;
    s.device.Observe([&](const Display& display) {
      if (display.console.TextAt(36, 53, 12) == "NOT PRINTED:")
        printer_notice = display.console.TextAt(36, 53, 25);
    });
    EXPECT_FALSE(s.Run("{F10}{Enter}P{F10}{Enter}F")) << c.what;
    EXPECT_EQ(printer_notice, "NOT PRINTED: PRINTER DID ") << c.what;
    EXPECT_NE(s.File("PACERY.OUT"), "") << c.what;  // the keys after it were served
    EXPECT_TRUE(testing::ShowsMainScreen(s)) << c.what;
    const pid_t spooler = SpoolerPid();
    EXPECT_EQ(::kill(spooler, 0), -1) << c.what;  // ended and waited for: no such process
    EXPECT_TRUE(GroupEnds(spooler)) << c.what << ": a process of the spooler's group lives on";
  }
}

// A race file from elsewhere with control codes and bytes beyond ASCII in a description:
// the screen shows them as pictures, but the printer and the file get a "?" for each, in a
// report laid out exactly as with a plain description.
TEST_F(PrinterTest, TheReportCarriesNoControlCodesOfADescription) {
  InstallLp("exec /bin/cat > '" + PrintedPath() + "'");
  std::vector<TestRun> runs = TwoYears();
  runs[1].race = std::string("\x1b[2J\aCITY\x7f\xC9\x01\x00Z\x9b", 15);
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.Run("{F10}{Enter}F{F10}{Enter}P");
  std::string expected = AllYearsReport();
  const std::string plain = "CITY 10K" + std::string(11, ' ');
  ASSERT_NE(expected.find(plain), std::string::npos);
  expected.replace(expected.find(plain), plain.size(), "?[2J?CITY????Z?" + std::string(4, ' '));
  EXPECT_EQ(s.File("PACERY.OUT"), expected);
  EXPECT_EQ(Printed(), expected);
}

}  // namespace
}  // namespace pacery
