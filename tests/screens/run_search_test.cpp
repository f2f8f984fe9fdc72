// The search of the main screen through the headless frontend: `/` and a text move the list
// onto the next run whose name, note or race description holds it, whatever its case and
// accents; `n` goes on to the next and round to the first again; the status box counts the
// runs that hold it; C then opens the card of the run found.
#include <gtest/gtest.h>

#include "store/changes.h"
#include "store/datafiles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

// Sixty runs, one a day from 1 January 2024; run 45 is the race "BRIDGE 10K".
std::vector<TestRun> SixtyRuns() {
  std::vector<TestRun> runs;
  for (int i = 0; i < 60; ++i) {
    runs.push_back(
        {2024, i < 31 ? 1 : 2, i < 31 ? i + 1 : i - 30, 300 + i, 1500 + i, i == 45 ? "BRIDGE 10K" : ""});
  }
  return runs;
}

RunDetails Words(std::string name, std::string note) {
  RunDetails d;
  d.name = std::move(name);
  d.note = std::move(note);
  return d;
}

void Prepare(Session& s) {
  WriteLogFiles(*s.dir, SixtyRuns());
  Log log;
  LoadLog(log, s.disk);
  SetDetails(log, 3, Words("Über die Brücke", ""));
  SetDetails(log, 20, Words("Long run", "back over the BRUCKE, then home"));
  SetDetails(log, 58, Words("Мост", "Tempo"));
  ASSERT_TRUE(CommitChange(log, s.disk, {}).Clean());
}

std::string Box(const Session& s) {
  std::string text;
  for (int row = 36; row <= 39; ++row) text += s.Text(row, 53, 26) + "|";
  return text;
}

TEST(RunSearchTest, SlashFindsTheNextRunHoldingTheTextWhateverItsCaseAndAccents) {
  Session s;
  Prepare(s);
  s.Run("/brucke{Enter}");
  // The first run from the top of the list on: the list shows the newest 35 (25 to 59),
  // so the search goes round to run 3.
  EXPECT_EQ(s.program.ListWindow.top, 3);
  EXPECT_EQ(s.Text(5, 2, 6), " JAN 4");
  EXPECT_EQ(Box(s), "2 RUNS HOLD \"brucke\".     |THIS IS 1: JAN 4, 2024,   |AT THE TOP. C: ITS CARD   |" +
                        std::string(26, ' ') + "|");
  s.Run("/brucke{Enter}n");
  EXPECT_EQ(s.program.ListWindow.top, 20);
  EXPECT_NE(Box(s).find("THIS IS 2: JAN 21, 2024"), std::string::npos) << Box(s);
  s.Run("/brucke{Enter}nn");
  EXPECT_EQ(s.program.ListWindow.top, 3);
  // C opens the card of the run found.
  s.Run(
      "/BR\x9A"
      "CKE{Enter}C");  // Ü as the keyboard gives it, in code page 437
  EXPECT_NE(s.Text(3, 1, 80).find("JAN 4, 2024"), std::string::npos) << s.Text(3, 1, 80);
}

TEST(RunSearchTest, RaceDescriptionsAndOtherScriptsAreSearchedAndAMissSaysSo) {
  Session s;
  Prepare(s);
  s.Run("/bridge{Enter}");
  EXPECT_EQ(s.program.ListWindow.top, 25);  // run 45 is in the newest window already
  EXPECT_NE(Box(s).find("1 RUN HOLDS \"bridge\""), std::string::npos) << Box(s);
  s.Run("/river{Enter}");
  EXPECT_NE(Box(s).find("NO RUN HOLDS \"river\"."), std::string::npos) << Box(s);
  Session fresh;
  Prepare(fresh);
  fresh.Run("n");
  EXPECT_NE(Box(fresh).find("NO SEARCH YET: / ASKS"), std::string::npos) << Box(fresh);
  // Esc while typing leaves the list where it was.
  s.Run("/tempo{Esc}");
  EXPECT_EQ(s.program.ListWindow.top, 25);
}

TEST(RunSearchTest, FoldingMakesCapitalsSmallAndLettersWithoutAccents) {
  RunSearch search;
  Log log;
  log.LastRun = 1;
  SetDetails(log, 0, Words("ÀÉÎÕÜ Çà ŁÓDŹ", ""));
  SetDetails(log, 1, Words("", "МОСТ и Θάλασσα"));
  for (const auto& [text, run] : {std::pair{"aeiou ca lodz", 0}, std::pair{"мост", 1}, std::pair{"θ", 1}}) {
    search.SetText(text);
    EXPECT_EQ(search.FindNext(log, -1), run) << text;
  }
  search.SetText("aeiou  ca");
  EXPECT_EQ(search.FindNext(log, -1), -1);
  EXPECT_EQ(search.Matches(), 0);
}

}  // namespace
}  // namespace pacery
