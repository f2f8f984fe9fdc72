// The names Syncthing, Nextcloud and Dropbox give the copies they keep of a file two
// computers changed, told from every other name; and the copies of Pacery's own files in a
// folder gathered by the computer that left them.
#include "store/conflict_copies.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;

TEST(ConflictCopiesTest, TheNamesOfTheThreeSyncTools) {
  struct Case {
    std::string name;
    std::optional<ConflictCopy> copy;
  } cases[] = {
      {"PACERY.sync-conflict-20270104-101010-ABCDEFG.RUN",
       ConflictCopy{"PACERY.sync-conflict-20270104-101010-ABCDEFG.RUN", "PACERY.RUN", SyncTool::Syncthing,
                    "ABCDEFG", "20270104-101010"}},
      {"DETAILS.sync-conflict-20270104-235959-Q2RS7XZ.RUN",
       ConflictCopy{"DETAILS.sync-conflict-20270104-235959-Q2RS7XZ.RUN", "DETAILS.RUN", SyncTool::Syncthing,
                    "Q2RS7XZ", "20270104-235959"}},
      {"RACES (conflicted copy 2027-01-04 101010).RUN",
       ConflictCopy{"RACES (conflicted copy 2027-01-04 101010).RUN", "RACES.RUN", SyncTool::Nextcloud, "",
                    "2027-01-04 101010"}},
      {"PACERY (laptop's conflicted copy 2027-01-04).RUN",
       ConflictCopy{"PACERY (laptop's conflicted copy 2027-01-04).RUN", "PACERY.RUN", SyncTool::Dropbox,
                    "laptop", "2027-01-04"}},
      {"PACERY (Ann\u2019s MacBook\u2019s conflicted copy 2027-01-04).RUN",
       ConflictCopy{"PACERY (Ann\u2019s MacBook\u2019s conflicted copy 2027-01-04).RUN", "PACERY.RUN",
                    SyncTool::Dropbox, "Ann\u2019s MacBook", "2027-01-04"}},
      // Not copies: the files themselves, a device of six characters, a time of five digits,
      // a mark with text after the extension, a bracket that is no copy's.
      {"PACERY.RUN", std::nullopt},
      {"PACERY.sync-conflict-20270104-101010-ABCDEF.RUN", std::nullopt},
      {"PACERY.sync-conflict-20270104-10101-ABCDEFG.RUN", std::nullopt},
      {"PACERY.sync-conflict-2027010-101010-ABCDEFG.RUN", std::nullopt},
      {".sync-conflict-20270104-101010-ABCDEFG.RUN", std::nullopt},
      {"PACERY (conflicted copy 2027-01-04).RUN.bak", std::nullopt},
      {"PACERY (copy 2).RUN", std::nullopt},
      {"PACERY ('s conflicted copy 2027-01-04).RUN", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ConflictCopyOf(c.name), c.copy) << c.name;
}

TEST(ConflictCopiesTest, OneComputersCopiesAreOneRoundOldestFirst) {
  TempDir dir;
  for (const char* name : {"PACERY.RUN", "RACES.RUN", "PACERY.sync-conflict-20270104-101010-AAAAAAA.RUN",
                           "DETAILS.sync-conflict-20270104-101011-AAAAAAA.RUN",
                           "PACERY.sync-conflict-20270105-080000-AAAAAAA.RUN",
                           "PACERY.sync-conflict-20270104-101010-BBBBBBB.RUN",
                           "PACERY.sync-conflict-20270104-101010-BBBBBBB.LCK", "PACERY.BAK",
                           "PACERY.sync-conflict-20270104-101010-BBBBBBB.BAK",
                           "notes.sync-conflict-20270104-101010-AAAAAAA.txt"}) {
    dir.Write(name, "x");
  }
  DiskFileSystem files(dir.Path());
  std::string error;
  const std::vector<ConflictRound> rounds = FindConflictRounds(files, error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(rounds.size(), 3u);
  // Computer A: its run and details files of the 4th, then its run file of the 5th.
  ASSERT_EQ(rounds[0].data.size(), 2u);
  EXPECT_EQ(rounds[0].CopyOf("PACERY.RUN")->name, "PACERY.sync-conflict-20270104-101010-AAAAAAA.RUN");
  EXPECT_EQ(rounds[0].CopyOf("DETAILS.RUN")->name, "DETAILS.sync-conflict-20270104-101011-AAAAAAA.RUN");
  EXPECT_EQ(rounds[0].CopyOf("RACES.RUN"), nullptr);
  // The lock's copy holds nothing of the log: it is only put away, with the first round.
  ASSERT_EQ(rounds[0].working.size(), 1u);
  EXPECT_EQ(rounds[0].working[0].name, "PACERY.sync-conflict-20270104-101010-BBBBBBB.LCK");
  ASSERT_EQ(rounds[1].data.size(), 1u);
  EXPECT_EQ(rounds[1].data[0].name, "PACERY.sync-conflict-20270105-080000-AAAAAAA.RUN");
  ASSERT_EQ(rounds[2].data.size(), 1u);
  EXPECT_EQ(rounds[2].data[0].device, "BBBBBBB");
  // A backup's copy and another program's are none of the log's.
  EXPECT_TRUE(rounds[2].working.empty());
}

}  // namespace
}  // namespace pacery
