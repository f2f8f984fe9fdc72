// "pacery NEW" through the headless frontend, as a habit or a script runs it twice: the
// first backs the log up and starts anew, the second finds nothing to back up, keeps the
// backups of the first and says so in the status box until the next key.
#include <gtest/gtest.h>

#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TempDir;

std::string StatusLines(const Session& s) {
  std::string text;
  for (int row = 36; row <= 39; ++row) text += s.Text(row, 52, 27) + "|";
  return text;
}

const std::string kBlankStatus = std::string(27, ' ') + "|" + std::string(27, ' ') + "|" +
                                 std::string(27, ' ') + "|" + std::string(27, ' ') + "|";

TEST(NewLogTest, ASecondNewKeepsTheRunsInTheBackups) {
  auto dir = std::make_shared<TempDir>();
  WriteLogFiles(*dir, {{1994, 3, 1, 500, 2000, ""}, {1994, 3, 2, 600, 2400, "TEN K"}});
  const std::string runs = dir->Read("PACERY.RUN");
  const std::string races = dir->Read("RACES.RUN");
  {
    Session first(dir, "NEW");
    first.Run("");
    EXPECT_EQ(first.program.log.LastRun, -1);
    EXPECT_EQ(StatusLines(first), kBlankStatus) << "a log backed up as always says nothing";
  }
  for (const char* tail : {"NEW", "new"}) {
    Session again(dir, tail);
    again.Run("");
    EXPECT_EQ(again.program.log.LastRun, -1) << tail;
    EXPECT_EQ(dir->Read("PACERY.BAK"), runs) << tail;
    EXPECT_EQ(dir->Read("RACES.BAK"), races) << tail;
    EXPECT_EQ(StatusLines(again),
              " NOTHING TO BACK UP: THE   | LOG WAS EMPTY. ANY OLDER  |"
              " BACKUPS ARE KEPT.         |                           |")
        << tail;
    EXPECT_EQ(again.ColourAt(36, 53), 15);
  }
  // The word goes with the next key, which still does its work.
  Session after(dir, "NEW");
  after.Run("{Up}");
  EXPECT_EQ(StatusLines(after), kBlankStatus);
  EXPECT_EQ(dir->Read("PACERY.BAK"), runs);
}

TEST(NewLogTest, NewInAnEmptyDirectoryMakesTheFilesAndNoBackups) {
  Session s("NEW");
  s.Run("");
  EXPECT_EQ(s.File("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_FALSE(s.dir->Exists("PACERY.BAK"));
  EXPECT_FALSE(s.dir->Exists("RACES.BAK"));
  EXPECT_EQ(s.program.notice, "NOTHING TO BACK UP: THE LOG WAS EMPTY. ANY OLDER BACKUPS ARE KEPT.");
}

}  // namespace
}  // namespace pacery
