// A merge of another computer's conflict copies, stopped after each of its writes and syncs
// in turn as if Pacery died there: the files hold the log as it was or as merged, never a
// mix, and the next start finishes the merge, with every run once and every copy kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "reliability.h"
#include "store/datafiles.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::LogOnDisk;
using testing::ScratchDirectory;
using testing::Session;
using testing::StartAgain;
using testing::TempDir;
using testing::TwoRaceLog;

constexpr const char* kRunCopy = "PACERY.sync-conflict-19940401-101010-LAPTOP1.RUN";
constexpr const char* kRaceCopy = "RACES.sync-conflict-19940401-101010-LAPTOP1.RUN";
constexpr const char* kDetailsCopy = "DETAILS.sync-conflict-19940401-101011-LAPTOP1.RUN";
constexpr const char* kFolder = "MERGED-2026-12-20";

// The log of the desktop, with the laptop's copies beside it: the laptop changed a race run,
// deleted another run and added a race; the desktop added a run of its own.
std::shared_ptr<TempDir> DesktopWithCopies() {
  auto laptop = ScratchDirectory();
  WriteLogFiles(*laptop, TwoRaceLog());
  std::make_unique<Session>(laptop)->Run(
      "E{Up}{Up}{Up}{Enter}C{Enter}{Enter}7{Enter}{Enter}N"
      "E{Up}{Enter}DY JUN1{Enter}1994{Enter}3{Enter}2000{Enter}YPARK{Enter}{Esc}");
  auto desktop = ScratchDirectory();
  WriteLogFiles(*desktop, TwoRaceLog());
  std::make_unique<Session>(desktop)->Run(" JUN2{Enter}1994{Enter}4{Enter}2400{Enter}N{Esc}");
  desktop->Write(kRunCopy, laptop->Read("PACERY.RUN"));
  desktop->Write(kRaceCopy, laptop->Read("RACES.RUN"));
  desktop->Write(kDetailsCopy, laptop->Read("DETAILS.RUN"));
  return desktop;
}

bool AnyCopyBesideTheLog(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().filename().string().find("sync-conflict") != std::string::npos) return true;
  }
  return false;
}

TEST(MergeCrashTest, AMergeStoppedAnywhereIsFinishedByTheNextStart) {
  const std::string before = Describe(LogOnDisk(*DesktopWithCopies()));
  std::string merged;
  int operations = 0;
  {
    auto dir = DesktopWithCopies();
    auto s_held = std::make_unique<Session>(dir);
    Session& s = *s_held;
    s.Run("");
    merged = Describe(s.program.log);
    operations = s.files.OperationsSoFar();
    ASSERT_NE(merged, before);
    ASSERT_FALSE(AnyCopyBesideTheLog(*dir));
  }
  bool reached_merged = false;
  for (int k = 0; k <= operations; ++k) {
    auto dir = DesktopWithCopies();
    {
      auto stopped_held = std::make_unique<Session>(dir);
      Session& stopped = *stopped_held;
      stopped.files.StopAfter(k);
      stopped.Run("");
    }
    const std::string found = Describe(LogOnDisk(*dir));
    ASSERT_TRUE(found == before || found == merged) << "stopped after " << k << "\n" << found;
    reached_merged = reached_merged || found == merged;
    // The next start finds the log merged once, and every copy put away whole.
    EXPECT_EQ(StartAgain(dir).log, merged) << "stopped after " << k;
    EXPECT_FALSE(dir->Exists("PACERY.JNL")) << k;
    EXPECT_FALSE(AnyCopyBesideTheLog(*dir)) << k;
    const std::string folder = std::string(kFolder) + "/";
    EXPECT_EQ(dir->Read(folder + kRunCopy).size(), dir->Read("PACERY.RUN").size()) << k;
    EXPECT_TRUE(dir->Exists(folder + kRaceCopy)) << k;
    EXPECT_TRUE(dir->Exists(folder + kDetailsCopy)) << k;
  }
  EXPECT_TRUE(reached_merged);
}

}  // namespace
}  // namespace pacery
