// Saving onto a disk that refuses: a write-protected data file, a read-only disk, a full
// disk, a data file replaced by a directory, each met by every kind of change through the
// real program. The status box names the file and the reason, nothing is half-written, no
// journal stays behind, and the tables are what a fresh start reads; a change that does not
// need the refusing file is saved as usual.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "reliability.h"
#include "support/ordinary_user.h"
#include "support/screen_check.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::LogOnDisk;
using testing::ScratchDirectory;
using testing::Session;
using testing::TwoRaceLog;

// The notice as the status box shows it: message lines 36 to 39 from column 53.
std::string NoticeOnScreen(const Session& s) { return testing::NoticeLines(s.Screen()); }

void MakeDirectoryOf(const Session& s, const char* name) {
  const std::string path = s.dir->Path() + "/" + name;
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
}

struct Refusal {
  const char* what;
  std::function<void(Session&)> arm;
  const char* notice;      // as the status box wraps it
  bool only_race_writers;  // a change that leaves the race file alone is saved
};

const Refusal kRefusals[] = {
    {"write-protected run file", [](Session& s) { s.files.RefuseWrites("PACERY.RUN", "Permission denied"); },
     "NOT SAVED: cannot open|PACERY.RUN: Permission|denied", false},
    {"write-protected race file", [](Session& s) { s.files.RefuseWrites("RACES.RUN", "Permission denied"); },
     "NOT SAVED: cannot open|RACES.RUN: Permission|denied", true},
    {"read-only disk", [](Session& s) { s.files.FailAfter(0, "Read-only file system"); },
     "NOT SAVED: cannot open|PACERY.RUN: Read-only|file system", false},
    {"full disk", [](Session& s) { s.files.FailAfter(0, "No space left on device"); },
     "NOT SAVED: cannot open|PACERY.RUN: No space left|on device", false},
    {"run file replaced by a directory", [](Session& s) { MakeDirectoryOf(s, "PACERY.RUN"); },
     "NOT SAVED: cannot open|PACERY.RUN: Is a|directory", false},
    {"race file replaced by a directory", [](Session& s) { MakeDirectoryOf(s, "RACES.RUN"); },
     "NOT SAVED: cannot open|RACES.RUN: Is a directory", false},
};

struct Change {
  const char* what;
  const char* keys;
  bool writes_races;
};

const Change kChanges[] = {
    {"new run", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}{Enter}", false},
    {"new race", " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}", true},
    {"change of an ordinary run", "E{Up}{Up}{Enter}C{Enter}{Enter}7{Enter}{Enter}{Enter}", false},
    {"deletion of a race run", "E{Up}{Up}{Up}{Enter}DY", true},
};

TEST(FailingDiskTest, ARefusedSaveSaysWhyAndLeavesTheLogWhole) {
  for (const Change& change : kChanges) {
    auto reference = ScratchDirectory();
    WriteLogFiles(*reference, TwoRaceLog());
    Session unharmed(reference);
    unharmed.Run(change.keys);
    const std::string saved_log = Describe(unharmed.program.log);

    for (const Refusal& refusal : kRefusals) {
      const std::string label = std::string(change.what) + ", " + refusal.what;
      Session s(ScratchDirectory());
      WriteLogFiles(*s.dir, TwoRaceLog());
      const std::string run_file = s.File("PACERY.RUN");
      const std::string race_file = s.File("RACES.RUN");
      const std::string log_before = Describe(LogOnDisk(*s.dir));
      bool armed = false;
      s.device.Observe([&](const Display& display) {
        const std::string title = display.console.TextAt(34, 58, 4);
        if (!armed && (title == "ENTE" || title == " EDI")) {
          refusal.arm(s);
          armed = true;
        }
      });
      s.Run(change.keys);
      ASSERT_TRUE(armed) << label;

      const bool refused = change.writes_races || !refusal.only_race_writers;
      EXPECT_EQ(NoticeOnScreen(s), refused ? refusal.notice : "") << label;
      if (refused) {
        EXPECT_EQ(s.ColourAt(36, 53), 15) << label;
      }
      EXPECT_FALSE(s.dir->Exists("PACERY.JNL")) << label;
      s.files.Heal();
      EXPECT_EQ(Describe(s.program.log), Describe(LogOnDisk(*s.dir))) << label;
      if (!refused) {
        EXPECT_EQ(Describe(s.program.log), saved_log) << label;
        continue;
      }
      // Whatever can still be read is as it was; a file that became a directory reads as empty.
      const bool runs_readable = std::filesystem::is_regular_file(s.dir->Path() + "/PACERY.RUN");
      const bool races_readable = std::filesystem::is_regular_file(s.dir->Path() + "/RACES.RUN");
      if (runs_readable) {
        EXPECT_TRUE(s.File("PACERY.RUN") == run_file) << label;
      }
      if (races_readable) {
        EXPECT_TRUE(s.File("RACES.RUN") == race_file) << label;
      }
      if (runs_readable && races_readable) {
        EXPECT_EQ(Describe(s.program.log), log_before) << label;
      }
    }
  }
}

// The same through the real file system; root writes to write-protected files, so the
// program runs as an ordinary user.
TEST(FailingDiskTest, AReallyWriteProtectedRunFileIsRefused) {
  Session s;
  WriteLogFiles(*s.dir, TwoRaceLog());
  const std::string run_file = s.File("PACERY.RUN");
  ::chmod((s.dir->Path() + "/PACERY.RUN").c_str(), 0444);
  std::string why;
  const auto ran = testing::AsOrdinaryUser(*s.dir, why, [&] {
    s.Run(kChanges[0].keys);
    EXPECT_EQ(NoticeOnScreen(s), "NOT SAVED: cannot open|PACERY.RUN: Permission|denied");
    EXPECT_EQ(s.program.log.LastRun, 4);
  });
  if (ran == testing::OrdinaryUser::Impossible) GTEST_SKIP() << why;
  EXPECT_EQ(s.File("PACERY.RUN"), run_file);
  EXPECT_FALSE(s.dir->Exists("PACERY.JNL"));
}

}  // namespace
}  // namespace pacery
