// A save from the screens while another program holds the log past the wait: the change is
// kept, the status box (or the rows of keys of a screen without one) says who holds the log and offers to
// save again. Enter saves what was typed, byte for byte as an unhindered save writes it, as
// often as the log stays held; Esc drops the change and leaves files and tables as they were.
#include <gtest/gtest.h>

#include "entry_logs.h"
#include "store/datafiles.h"
#include "store/details_file.h"

namespace pacery {
namespace {

using testing::RaceLog;
using testing::Session;

// Every change a screen saves, with the keys that make it and then wait for the save's answer.
// Where the question is asked: the status box, or, on a screen that has none, two rows of it.
struct Rows {
  int message = 0;  // 0: the status box
  int keys = 0;
  int column = 0;
  int width = 0;
};
constexpr Rows kStatusBox{};
constexpr Rows kCardRows{40, 41, 3, 76};
constexpr Rows kShoesRows{40, 41, 2, 78};

struct HeldCase {
  const char* what;
  std::string keys;
  Rows rows = kStatusBox;
};

const std::vector<HeldCase>& Cases() {
  static const std::vector<HeldCase> cases = {
      {"new run", " MAY2{Enter}1994{Enter}5{Enter}4000{Enter}YTOWN 5{Enter}"},
      {"change", "E{Up}{Up}{Up}{Enter}C{Enter}{Enter}7{Enter}{Enter}{Enter}{Enter}"},
      {"insertion", "E{Up}{Up}{Enter}IFEB20{Enter}1994{Enter}{Enter}2000{Enter}YTEMPO{Enter}"},
      {"deletion", "E{Up}{Up}{Up}{Enter}DY"},
      {"name on the card", "CNEVENING RUN{Enter}", kCardRows},
      {"pair added on the shoes screen", "SAPEGASUS{Enter}", kShoesRows},
  };
  return cases;
}

// The three files of the log as bytes, to compare whole.
std::string Files(const Session& s) {
  return s.File("PACERY.RUN") + "|" + s.File("RACES.RUN") + "|" + s.File(kDetailsFile);
}

std::string Trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The message lines of the status box, or the two rows a screen without one asks on.
std::string Question(const Session& s, const Rows& rows) {
  if (rows.message) {
    return Trimmed(s.Text(rows.message, rows.column, rows.width)) + "|" +
           Trimmed(s.Text(rows.keys, rows.column, rows.width));
  }
  std::string text;
  for (int row = 36; row <= 39; ++row) text += (row == 36 ? "" : "|") + Trimmed(s.Text(row, 53, 25));
  return text;
}

std::string Expected(const Rows& rows, const std::string& holder) {
  if (rows.message) return holder + ": NOT SAVED|ENTER  SAVE AGAIN   ESC  DROP THE CHANGE";
  return "LOG HELD BY ANOTHER|PROGRAM" + holder.substr(27) + "|ENTER  SAVE AGAIN|ESC  DROP THE CHANGE";
}

// A session on the race log whose next `held` changes find the log held by process `pid`.
std::unique_ptr<Session> HeldSession(int held, long pid = 4321) {
  auto s = std::make_unique<Session>();
  testing::WriteLogFiles(*s->dir, RaceLog());
  s->files.HoldElsewhere(held, pid);
  return s;
}

TEST(HeldSaveTest, TheChangeWaitsWithTheHolderNamedAndNothingWritten) {
  for (const HeldCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    for (const long pid : {4321L, 4194304L, 0L}) {
      auto s = HeldSession(1, pid);
      const std::string before = Files(*s);
      s->Run(c.keys);
      const std::string holder =
          "LOG HELD BY ANOTHER PROGRAM" + (pid ? " (PROCESS " + std::to_string(pid) + ")" : std::string());
      EXPECT_EQ(Question(*s, c.rows), Expected(c.rows, holder)) << pid;
      EXPECT_TRUE(Files(*s) == before);
    }
  }
}

TEST(HeldSaveTest, EnterSavesWhatWasTypedOnceTheLogIsFreeHoweverOftenItWasHeld) {
  for (const HeldCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    Session plain;
    plain.Start(RaceLog(), c.keys);
    ASSERT_EQ(plain.program.notice, "");
    for (const int held : {1, 2}) {
      auto s = HeldSession(held);
      const std::string before = Files(*s);
      // Still held at the first Enter: asked again, nothing written yet.
      if (held == 2) {
        s->Run(c.keys + "{Enter}");
        EXPECT_TRUE(Files(*s) == before);
        EXPECT_NE(Question(*s, c.rows).find("ENTER  SAVE AGAIN"), std::string::npos);
        s = HeldSession(held);
      }
      // Keys the question passes over before the Enter that saves.
      s->Run(c.keys + "X{Down}" + (held == 2 ? "{Enter}{Enter}" : "{Enter}"));
      EXPECT_TRUE(Files(*s) == Files(plain)) << held;
      EXPECT_TRUE(Files(*s) != before);
      EXPECT_EQ(testing::Describe(s->program.log), testing::Describe(plain.program.log)) << held;
      EXPECT_EQ(s->program.notice, "");
      if (!c.rows.message) {
        EXPECT_EQ(Question(*s, kStatusBox), "|||");
      }
    }
  }
}

TEST(HeldSaveTest, EscDropsTheChangeAndLeavesFilesAndTablesAsTheyWere) {
  for (const HeldCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    for (const int held : {1, 2}) {
      auto s = HeldSession(held);
      const std::string before = Files(*s);
      const std::string log_before = testing::Describe(testing::LogOnDisk(*s->dir));
      s->Run(c.keys + (held == 2 ? "{Enter}{Esc}" : "{Esc}"));
      EXPECT_TRUE(Files(*s) == before) << held;
      EXPECT_EQ(testing::Describe(s->program.log), log_before) << held;
      EXPECT_EQ(s->program.notice, "");
      // Back where the save was asked for, with nothing waiting in the status box.
      EXPECT_EQ(Question(*s, c.rows).find("SAVE AGAIN"), std::string::npos) << Question(*s, c.rows);
      if (!c.rows.message) {
        EXPECT_EQ(Question(*s, kStatusBox), "|||");
      }
      // The log free again, the next save goes through.
      s->Run(c.keys);
      EXPECT_TRUE(Files(*s) != before);
    }
  }
}

// A terminal lost while the question waits answers it as Esc does: the program ends, and
// the change was never written.
TEST(HeldSaveTest, ALostTerminalDropsTheChangeAndEndsTheProgram) {
  for (const HeldCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    auto s = HeldSession(1);
    const std::string before = Files(*s);
    s->device.CloseAfterKeys();
    EXPECT_TRUE(s->Run(c.keys)) << "the program ended";
    EXPECT_TRUE(Files(*s) == before);
    EXPECT_TRUE(s->recorded.writes.empty());
  }
}

// Only a log held past the wait keeps the change: a full disk still drops it with its notice.
TEST(HeldSaveTest, AnotherFailureKeepsItsNotice) {
  auto s = HeldSession(0);
  const std::string before = Files(*s);
  s->files.FailAfter(0);
  s->Run(Cases()[0].keys);
  EXPECT_TRUE(Files(*s) == before);
  EXPECT_EQ(s->program.notice.rfind("NOT SAVED: cannot open", 0), 0U) << s->program.notice;
}

}  // namespace
}  // namespace pacery
