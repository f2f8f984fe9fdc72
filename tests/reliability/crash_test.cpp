// Every kind of change of the log, stopped after each of its writes and syncs in turn as if
// Pacery died there (the write that meets the stop torn in half). A fresh start on the same
// directory must find the log as it was before the change or as it is after it, in both
// files' bytes and in the tables, never a mix; and what the stopped run showed afterwards
// must be what that start reads.
#include <gtest/gtest.h>

#include "reliability.h"
#include "store/changes.h"
#include "store/datafiles.h"
#include "store/shoes.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::GrownLog;
using testing::ScratchDirectory;
using testing::Session;
using testing::StartAgain;
using testing::StartState;
using testing::TwoRaceLog;

// The log's folder with a list of shoes: a pair the runs are run in and one retired, the
// first chosen for new runs.
void WithShoes(testing::TempDir& dir) {
  DiskFileSystem disk(dir.Path());
  Log log;
  LoadLog(log, disk);
  const std::uint32_t pair = AddShoe(log.shoes, "Pegasus 40 blue", Units::Miles);
  ToggleRetired(log.shoes, AddShoe(log.shoes, "Old trail", Units::Miles));
  log.shoes.default_pair = pair;
  RunDetails details;
  details.shoe = pair;
  SetDetails(log, log.LastRun, details);
  CommitChange(log, disk, {});
}

struct ChangeKind {
  const char* name;
  const char* command_tail;
  const char* keys;
  std::vector<testing::TestRun> (*log)() = TwoRaceLog;
  bool details = false;                        // every run has details, in a details file beside the log
  void (*setup)(testing::TempDir&) = nullptr;  // what the folder holds besides the runs
};

const ChangeKind kKinds[] = {
    {"new run", "", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}{Enter}"},
    {"new race", "", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}"},
    {"change of a race run", "", "E{Up}{Up}{Up}{Enter}C{Enter}{Enter}7{Enter}{Enter}N"},
    {"insertion ahead of the races", "",
     "E{Up}{Up}{Up}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YFIRST{Enter}"},
    {"deletion of a race run", "", "E{Up}{Up}{Up}{Enter}DY"},
    {"NEW", "NEW", ""},
    // The files of a grown log: past the 2000 and 200 records that a new log's files hold.
    {"new race on a grown log", "", " {Enter}{Enter}{Enter}2000{Enter}YPARK{Enter}", GrownLog},
    {"insertion far back in a grown log", "",
     "E{PgUp}{PgUp}{PgUp}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YEARLY{Enter}", GrownLog},
    {"deletion of a race run in a grown log", "", "E{Up}{Up}{Up}{Up}{Enter}DY", GrownLog},
    {"NEW on a grown log", "NEW", "", GrownLog},
    // A log with details: their file is written whole in the same change.
    {"a name typed on the card", "", "CNEvening run{Enter}{Esc}", TwoRaceLog, true},
    {"new run beside details", "", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}{Enter}", TwoRaceLog, true},
    {"insertion ahead of runs with details", "",
     "E{Up}{Up}{Up}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YFIRST{Enter}", TwoRaceLog, true},
    {"deletion of a run with details", "", "E{Up}{Up}{Up}{Enter}DY", TwoRaceLog, true},
    {"insertion far back in a grown log with details", "",
     "E{PgUp}{PgUp}{PgUp}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YEARLY{Enter}", GrownLog, true},
    {"NEW on a log with details", "NEW", "", TwoRaceLog, true},
    {"first pair of shoes", "", "SAPegasus 40 blue{Enter}{Esc}"},
    {"new run in the chosen pair", "", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}{Enter}", TwoRaceLog, false,
     WithShoes},
    {"pair retired", "", "SR{Esc}", TwoRaceLog, false, WithShoes},
    {"pair of a run changed on its card", "", "CS{Right}{Enter}{Esc}", TwoRaceLog, false, WithShoes},
    {"NEW over a log with shoes", "NEW", "", TwoRaceLog, false, WithShoes},
};

void WriteFolder(testing::TempDir& dir, const ChangeKind& kind) {
  if (kind.details) {
    testing::WriteDetailedLog(dir, kind.log());
  } else {
    WriteLogFiles(dir, kind.log());
  }
  if (kind.setup) kind.setup(dir);
}

struct Reference {
  StartState before;
  StartState after;
  int operations = 0;  // the writes and syncs of the whole run
};

Reference RunUnharmed(const ChangeKind& kind) {
  Reference reference;
  auto dir = ScratchDirectory();
  WriteFolder(*dir, kind);
  reference.before = StartAgain(dir);
  Session s(dir, kind.command_tail);
  s.Run(kind.keys);
  reference.operations = s.files.OperationsSoFar();
  reference.after = StartAgain(dir);
  return reference;
}

TEST(CrashTest, AChangeStoppedAnywhereIsFoundWholeOrNotAtAll) {
  for (const ChangeKind& kind : kKinds) {
    const Reference reference = RunUnharmed(kind);
    ASSERT_NE(reference.before, reference.after) << kind.name;
    bool reached_after = false;
    for (int k = 0; k <= reference.operations; ++k) {
      auto dir = ScratchDirectory();
      WriteFolder(*dir, kind);
      std::string shown;
      {
        Session stopped(dir, kind.command_tail);
        stopped.files.StopAfter(k);
        stopped.Run(kind.keys);
        shown = Describe(stopped.program.log);
      }
      const StartState found = StartAgain(dir);
      const bool before = found == reference.before;
      const bool after = found == reference.after;
      ASSERT_TRUE(before || after) << kind.name << ", stopped after " << k << "\n" << found.log;
      EXPECT_FALSE(dir->Exists("PACERY.JNL")) << kind.name << " " << k;
      // Once a stop leaves the change made, every later stop does too.
      EXPECT_FALSE(reached_after && before) << kind.name << " " << k;
      reached_after = reached_after || after;
      EXPECT_EQ(shown, found.log) << kind.name << ", stopped after " << k;
    }
    EXPECT_TRUE(reached_after) << kind.name;
  }
}

}  // namespace
}  // namespace pacery
