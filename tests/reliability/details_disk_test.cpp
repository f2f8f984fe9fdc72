// A disk that fills up at each write and sync in turn while a change of a log with details
// is saved (a run inserted ahead of runs with details, and a name typed on a card): the run,
// race and details files are all before the change or all after it, the tables are what a
// fresh start reads, and the status box says so whenever the change did not reach the files.
#include <gtest/gtest.h>

#include "reliability.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::ScratchDirectory;
using testing::Session;
using testing::StartAgain;
using testing::StartState;

std::string Box(const Session& s) {
  std::string text;
  for (int row = 36; row <= 39; ++row) text += s.Text(row, 53, 26);
  return text;
}

TEST(DetailsDiskTest, AFullDiskLeavesRunsAndDetailsBothBeforeOrBothAfter) {
  for (const char* keys :
       {"E{Up}{Up}{Up}{Enter}I{Enter}{Enter}{Enter}2000{Enter}YFIRST{Enter}", "CNEvening run{Enter}{Esc}"}) {
    auto reference = ScratchDirectory();
    testing::WriteDetailedLog(*reference, testing::TwoRaceLog());
    const StartState before = StartAgain(reference);
    int operations = 0;
    {
      Session s(reference);
      s.Run(keys);
      operations = s.files.OperationsSoFar();
    }
    const StartState after = StartAgain(reference);
    ASSERT_NE(before, after) << keys;
    bool saw_journal_only = false;
    for (int k = 0; k < operations; ++k) {
      auto dir = ScratchDirectory();
      testing::WriteDetailedLog(*dir, testing::TwoRaceLog());
      Session s(dir);
      s.files.FailAfter(k, "No space left on device");
      s.Run(keys);
      const std::string shown = Describe(s.program.log);
      const std::string box = Box(s);
      s.files.Heal();
      const StartState found = StartAgain(dir);
      ASSERT_TRUE(found == before || found == after) << keys << " full after " << k << "\n" << found.log;
      EXPECT_EQ(shown, found.log) << keys << " full after " << k;
      const bool journal_only = box.find("SAVED TO PACERY.JNL ONLY") != std::string::npos;
      saw_journal_only = saw_journal_only || journal_only;
      if (found == before) {
        EXPECT_NE(box.find("NOT SAVED"), std::string::npos) << keys << " " << k << box;
      }
      if (journal_only) {
        EXPECT_EQ(found, after) << keys << " " << k;
      }
    }
    EXPECT_TRUE(saw_journal_only) << keys;
  }
}

}  // namespace
}  // namespace pacery
