// Leaving an entry without saving, and saving onto a disk that fails. Esc in any field of
// any mode leaves the tables, the files and the list as they were; a failed write leaves
// the tables agreeing with what the files hold and says so in the status box.
#include <gtest/gtest.h>

#include "entry_logs.h"

namespace pacery {
namespace {

using testing::After;
using testing::Describe;
using testing::LogOnDisk;
using testing::RaceLog;
using testing::Session;

constexpr char kMarker = 27;

// The left half of the main screen, rows 1 to 42, as text.
std::string ListArea(const Session& s) {
  std::string text;
  for (int row = 1; row <= 42; ++row) text += s.Text(row, 1, 50) + "\n";
  return text;
}

void ExpectPlainStatusBox(const Session& s, const std::string& keys) {
  EXPECT_EQ(s.Text(34, 52, 27), "      STATUS/INFO BOX      ") << keys;
  EXPECT_EQ(s.ColourAt(34, 58), 7) << keys;
  for (int row = 36; row <= 39; ++row) EXPECT_EQ(s.Text(row, 52, 27), std::string(27, ' ')) << keys << row;
}

TEST(AbandonTest, EscInEveryFieldOfEveryModeUndoesEverything) {
  const auto before = After(RaceLog(), "");
  const std::string change = "E{Up}{Up}{Enter}C";
  const std::string change_race = "E{Up}{Up}{Up}{Enter}C";
  const std::string insert = "E{Up}{Up}{Enter}I";
  struct Case {
    std::string keys;
    bool marker_stays;  // Esc at the race prompt of a change or insertion leaves the marker
  } cases[] = {
      {" ", false},
      {" MA", false},
      {" {Enter}", false},
      {" {Enter}{Enter}", false},
      {" {Enter}{Enter}{Enter}", false},
      {" {Enter}{Enter}{Enter}4000{Enter}", false},
      {" {Enter}{Enter}{Enter}4000{Enter}YABC", false},
      {change, false},
      {change + "MAR2", false},
      {change + "{Enter}", false},
      {change + "MAR2{Enter}{Enter}", false},
      {change + "MAR2{Enter}{Enter}7{Enter}", false},
      {change + "MAR2{Enter}{Enter}7{Enter}3000{Enter}", true},
      {change + "{Enter}{Enter}{Enter}{Enter}Y", false},
      {change_race + "{Enter}{Enter}{Enter}{Enter}", true},
      {change_race + "{Enter}{Enter}{Enter}{Enter}{Enter}{Bksp}", false},
      {"E{PgUp}{Enter}C{Enter}{Enter}{Enter}", false},
      {"E{Enter}C{Enter}{Enter}9{Enter}", false},
      {"E{Enter}C{Enter}{Enter}9{Enter}{Enter}", true},
      {insert, false},
      {insert + "{Enter}", false},
      {insert + "{Enter}{Enter}", false},
      {insert + "{Enter}{Enter}{Enter}", false},
      {insert + "{Enter}{Enter}{Enter}2000{Enter}", true},
      {insert + "{Enter}{Enter}{Enter}2000{Enter}Y", false},
      {"E{PgUp}{Enter}I{Enter}{Enter}{Enter}2000{Enter}", true},
  };
  for (const auto& c : cases) {
    Session s;
    s.Start(RaceLog(), c.keys + "{Esc}");
    EXPECT_EQ(Describe(s.program.log), Describe(before->program.log)) << c.keys;
    EXPECT_EQ(s.recorded.writes.size(), 0u) << c.keys;
    EXPECT_EQ(s.File("PACERY.RUN"), before->File("PACERY.RUN")) << c.keys;
    EXPECT_EQ(s.File("RACES.RUN"), before->File("RACES.RUN")) << c.keys;
    ExpectPlainStatusBox(s, c.keys);
    std::string list = ListArea(s);
    int markers = 0;
    for (char& cell : list) {
      if (cell == kMarker) {
        ++markers;
        cell = ' ';
      }
    }
    EXPECT_EQ(markers, c.marker_stays ? 1 : 0) << c.keys;
    EXPECT_EQ(list, ListArea(*before)) << c.keys;
  }
}

// A failed save is reported in the status box once the list is drawn again, and the tables
// are read back the way the next start reads them, so that both say the same: the log as it
// was when the journal did not reach the disk, the whole change when it did.
struct FailureCase {
  std::string keys;
  int writes_allowed;  // the journal is its write, its sync and the directory's
  bool saved;
};

TEST(FailedWriteTest, TheTablesAgreeWithTheFilesAndTheBoxSaysSo) {
  const auto before = After(RaceLog(), "");
  const FailureCase cases[] = {
      {" JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}", 0, false},
      {" JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}", 2, false},
      {" JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}", 5, true},
      {"E{Up}{Up}{Up}{Up}{Enter}C{Enter}{Enter}4{Enter}{Enter}YNEW{Enter}", 4, true},
      {"E{Up}{Up}{Up}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YFIRST{Enter}", 3, true},
      {"E{Up}{Up}{Up}{Enter}DY", 0, false},
      {"E{Up}{Up}{Up}{Enter}DY", 6, true},
  };
  for (const FailureCase& c : cases) {
    Session s;
    // The disk fills up once the entry or the edit screen has begun, after start-up.
    bool armed = false;
    s.device.Observe([&](const Display& display) {
      const std::string title = display.console.TextAt(34, 58, 4);
      if (!armed && (title == "ENTE" || title == "CHAN" || title == "INSE" || title == " EDI")) {
        s.files.FailAfter(c.writes_allowed);
        armed = true;
      }
    });
    s.Start(RaceLog(), c.keys);
    EXPECT_TRUE(armed) << c.keys;
    s.files.Heal();
    EXPECT_EQ(Describe(s.program.log), Describe(LogOnDisk(*s.dir))) << c.keys;
    EXPECT_EQ(s.Text(36, 53, 9), c.saved ? "SAVED TO " : "NOT SAVED") << c.keys;
    EXPECT_EQ(s.ColourAt(36, 53), 15) << c.keys;
    EXPECT_EQ(s.program.ListWindow.bottom, s.program.log.LastRun) << c.keys;
    const auto expected = c.saved ? After(RaceLog(), c.keys) : After(RaceLog(), "");
    EXPECT_EQ(Describe(s.program.log), Describe(expected->program.log)) << c.keys;
    EXPECT_TRUE(s.File("PACERY.RUN") == expected->File("PACERY.RUN")) << c.keys;
    EXPECT_TRUE(s.File("RACES.RUN") == expected->File("RACES.RUN")) << c.keys;
  }
}

TEST(FailedWriteTest, TheNoticeGoesWithTheNextKey) {
  Session s;
  s.device.Observe([&](const Display& display) {
    if (display.console.TextAt(39, 53, 5) == "RACE ") s.files.FailAfter(0);
  });
  s.Start(RaceLog(), " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}{Enter}{Down}");
  EXPECT_EQ(s.Text(36, 52, 27), std::string(27, ' '));
  EXPECT_EQ(s.program.log.LastRun, 4);
}

}  // namespace
}  // namespace pacery
