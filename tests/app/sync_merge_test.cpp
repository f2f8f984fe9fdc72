// One log in a folder two computers sync: each changes it apart, the sync tool keeps one
// computer's files and the other's as conflict copies, and Pacery merges them, at start and
// while the main screen waits, into one log that holds every run once, says so in the status
// box and puts the copies away in the day's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "store/csv_export.h"
#include "store/datafiles.h"
#include "store/dates.h"
#include "store/details_file.h"
#include "store/journal.h"
#include "support/folder_watch_double.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::LogOnDisk;
using testing::Session;
using testing::TempDir;
using testing::TestRun;

const std::vector<TestRun> kBase = {
    {2026, 12, 1, 500, 2400, ""},
    {2026, 12, 3, 620, 2800, "CITY 10K"},
    {2026, 12, 5, 800, 3900, ""},
    {2026, 12, 7, 1000, 4800, ""},
};

// The runs as "MONTH/DAY miles seconds".
std::string RunsOf(const Log& log) {
  std::string text;
  for (int i = 0; i <= log.LastRun; ++i) {
    text += std::to_string(log.runs.date[i] % 2000 / 100) + "/" + std::to_string(log.runs.date[i] % 100) +
            " " + std::to_string(log.runs.distance[i]) + " " + std::to_string(log.runs.time[i]) + "; ";
  }
  return text;
}

std::string StatusBox(const Session& s) {
  std::string text;
  for (int row = 36; row <= 39; ++row) text += s.Text(row, 53, 25) + "|";
  return text;
}

// The laptop and the desktop, each with the log in a folder of its own, changed apart.
struct TwoComputers {
  std::shared_ptr<TempDir> laptop = std::make_shared<TempDir>();
  std::shared_ptr<TempDir> desktop = std::make_shared<TempDir>();

  TwoComputers() {
    testing::WriteLogFiles(*laptop, kBase);
    testing::WriteLogFiles(*desktop, kBase);
    // The laptop makes Dec 7 a 12-miler, deletes Dec 1 and adds a run today.
    std::make_unique<Session>(laptop)->Run(
        "E{Enter}C{Enter}{Enter}12{Enter}{Enter}NE{Up}{Up}{Up}{Enter}DY "
        "{Enter}{Enter}3{Enter}2400{Enter}N{Esc}");
    // The desktop deletes Dec 5 and adds another run today.
    std::make_unique<Session>(desktop)->Run("E{Up}{Enter}DY {Enter}{Enter}4{Enter}3000{Enter}N{Esc}");
  }

  // What Syncthing leaves in `to` once the two meet: each file both changed is the one of
  // `to`, beside a conflict copy of the one of `from`.
  static void Sync(const TempDir& from, const TempDir& to) {
    for (const auto& [file, copy] :
         {std::pair{"PACERY.RUN", "PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"},
          std::pair{"RACES.RUN", "RACES.sync-conflict-20261220-101010-LAPTOP1.RUN"},
          std::pair{"DETAILS.RUN", "DETAILS.sync-conflict-20261220-101011-LAPTOP1.RUN"}}) {
      if (from.Exists(file) && from.Read(file) != (to.Exists(file) ? to.Read(file) : ""))
        to.Write(copy, from.Read(file));
    }
  }
};

constexpr std::string_view kMerged = "1/12 1000 4800; ";

TEST(SyncMergeTest, AtStartTheOtherComputersCopiesAreMergedSaidAndPutAway) {
  TwoComputers two;
  ASSERT_EQ(RunsOf(LogOnDisk(*two.laptop)), "12/3 620 2800; 12/5 800 3900; 12/7 1200 4800; 12/20 300 1440; ");
  ASSERT_EQ(RunsOf(LogOnDisk(*two.desktop)),
            "12/1 500 2400; 12/3 620 2800; 12/7 1000 4800; 12/20 400 1800; ");
  // What a change remembers for merging is no detail of a run: the export has no more columns.
  EXPECT_TRUE(two.laptop->Exists("DETAILS.RUN"));
  EXPECT_EQ(LogAsCsv(LogOnDisk(*two.laptop)).substr(0, kCsvHeader.size() + 1),
            std::string(kCsvHeader) + "\n");
  TwoComputers::Sync(*two.laptop, *two.desktop);
  ASSERT_TRUE(two.desktop->Exists("PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));

  auto desktop_held = std::make_unique<Session>(two.desktop);
  Session& desktop = *desktop_held;
  desktop.Run("");
  // The laptop's change, its deletion and its new run; the desktop's own deletion holds.
  EXPECT_EQ(RunsOf(desktop.program.log), "12/3 620 2800; 12/7 1200 4800; 12/20 300 1440; 12/20 400 1800; ");
  EXPECT_EQ(StatusBox(desktop),
            "MERGED 3 RUNS FROM       |ANOTHER COMPUTER         |                         |                  "
            "       |");
  EXPECT_EQ(Describe(LogOnDisk(*two.desktop)), Describe(desktop.program.log));
  // The list shows the merged log from its first run, the race marked.
  EXPECT_EQ(desktop.Text(5, 2, 8), "*DEC 3  ");
  // The copies wait, whole, in the day's folder beside the backups; none is left beside the log.
  const std::string folder = "MERGED-2026-12-20/";
  EXPECT_EQ(two.desktop->Read(folder + "PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"),
            two.laptop->Read("PACERY.RUN"));
  EXPECT_EQ(two.desktop->Read(folder + "DETAILS.sync-conflict-20261220-101011-LAPTOP1.RUN"),
            two.laptop->Read("DETAILS.RUN"));
  for (const auto& entry : std::filesystem::directory_iterator(two.desktop->Path()))
    EXPECT_EQ(entry.path().filename().string().find("sync-conflict"), std::string::npos) << entry.path();
  // The race stays with its run.
  ASSERT_EQ(desktop.program.log.LastRace, 0);
  EXPECT_EQ(desktop.program.log.races.run[0], 0);
  EXPECT_EQ(desktop.program.log.races.description[0], "CITY 10K");

  // The laptop, once the merged files reach it, holds the same log; had it merged the
  // desktop's copy itself, it would hold it too.
  TwoComputers other_way;
  TwoComputers::Sync(*other_way.desktop, *other_way.laptop);
  auto laptop_held = std::make_unique<Session>(other_way.laptop);
  Session& laptop = *laptop_held;
  laptop.Run("");
  EXPECT_EQ(Describe(laptop.program.log), Describe(desktop.program.log));
  EXPECT_EQ(StatusBox(laptop).substr(0, 42), "MERGED 2 RUNS FROM       |ANOTHER COMPUTER");
}

TEST(SyncMergeTest, CopiesThatAppearWhileTheMainScreenWaitsAreMergedThen) {
  TwoComputers two;
  auto desktop_held = std::make_unique<Session>(two.desktop);
  Session& desktop = *desktop_held;
  bool synced = false;
  // The copies arrive once the main screen has waited a while.
  desktop.device.Observe([&](const Display&) {
    if (!synced && desktop.device.Now() > 1000.0 + 2.0) {
      TwoComputers::Sync(*two.laptop, *two.desktop);
      synced = true;
    }
  });
  desktop.Run("{Idle}{Idle}{Idle}");
  EXPECT_TRUE(synced);
  EXPECT_EQ(RunsOf(desktop.program.log), "12/3 620 2800; 12/7 1200 4800; 12/20 300 1440; 12/20 400 1800; ");
  EXPECT_EQ(StatusBox(desktop).substr(0, 42), "MERGED 3 RUNS FROM       |ANOTHER COMPUTER");
  EXPECT_TRUE(two.desktop->Exists("MERGED-2026-12-20/PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));
}

// A change is stamped by the frontend's clock: the headless one's is noon of its day in UTC
// and the seconds its fake clock has run, so that a script stamps alike each time.
TEST(SyncMergeTest, TheHeadlessClockStampsAlikeEveryTime) {
  HeadlessDevice device({2026, 12, 20});
  EXPECT_EQ(device.UtcSeconds(), 1'797'768'000 + 1000);
  device.SetToday({2000, 2, 29});
  EXPECT_EQ(device.UtcSeconds(), 951'825'600 + 1000);
}

TEST(SyncMergeTest, ALookWithNothingToMergeLeavesTheScreenAsItWas) {
  auto s_held = std::make_unique<Session>();
  Session& s = *s_held;
  s.Run("E{Idle}{Idle}");
  // A refusal stands until the next key, however long the screen waits.
  EXPECT_EQ(s.Text(39, 53, 11), "NO RUNS YET");
}

TEST(SyncMergeTest, TheLocksAndJournalsCopiesArePutAwayUnappliedAndANewLogTakesNoCopysRuns) {
  TwoComputers two;
  const Log desktop_log = LogOnDisk(*two.desktop);
  // A journal of a change the laptop made on its log, and its lock, as copies.
  two.desktop->Write("PACERY.sync-conflict-20261220-101012-LAPTOP1.LCK", "4242 laptop\n");
  LogChange change;
  change.writes.push_back({DataFile::Runs, 1, RunRecord(MakeDateCode(2026, 12, 2), 700, 3000)});
  two.desktop->Write("PACERY.sync-conflict-20261220-101012-LAPTOP1.JNL", EncodeJournal(change));
  {
    auto desktop_held = std::make_unique<Session>(two.desktop);
    Session& desktop = *desktop_held;
    desktop.Run("");
    EXPECT_EQ(Describe(desktop.program.log), Describe(desktop_log));
    // Nothing of the log was merged, so nothing is said.
    EXPECT_EQ(StatusBox(desktop).find_first_not_of(" |"), std::string::npos) << StatusBox(desktop);
  }
  EXPECT_TRUE(two.desktop->Exists("MERGED-2026-12-20/PACERY.sync-conflict-20261220-101012-LAPTOP1.LCK"));
  EXPECT_TRUE(two.desktop->Exists("MERGED-2026-12-20/PACERY.sync-conflict-20261220-101012-LAPTOP1.JNL"));

  // "NEW" starts an empty log: the laptop's copies go away whole, their runs stay out.
  TwoComputers::Sync(*two.laptop, *two.desktop);
  auto fresh_held = std::make_unique<Session>(two.desktop, "NEW");
  Session& fresh = *fresh_held;
  fresh.Run("");
  EXPECT_EQ(fresh.program.log.RunCount(), 0);
  EXPECT_EQ(Describe(LogOnDisk(*two.desktop)), Describe(fresh.program.log));
  EXPECT_TRUE(two.desktop->Exists("MERGED-2026-12-20/PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));
  EXPECT_FALSE(two.desktop->Exists("PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));
}

// What Syncthing leaves in `to` of the files both computers had as `base`: a file only `from`
// changed is taken as it is, one both changed is `to`'s beside a conflict copy of `from`'s.
void SyncFrom(const TempDir& base, const TempDir& from, const TempDir& to) {
  for (const std::string file : {"PACERY.RUN", "RACES.RUN", "DETAILS.RUN"}) {
    const auto bytes = [&](const TempDir& dir) { return dir.Exists(file) ? dir.Read(file) : std::string(); };
    if (bytes(from) == bytes(base)) continue;
    if (bytes(to) == bytes(base)) {
      to.Write(file, bytes(from));
    } else {
      to.Write(file.substr(0, file.size() - 4) + ".sync-conflict-20261220-101010-LAPTOP1.RUN", bytes(from));
    }
  }
}

TEST(SyncMergeTest, ARaceFileOnlyTheOtherComputerChangedIsTakenForItsRunsNotThese) {
  TempDir base;
  testing::WriteLogFiles(base, kBase);
  auto laptop = std::make_shared<TempDir>();
  auto desktop = std::make_shared<TempDir>();
  testing::WriteLogFiles(*laptop, kBase);
  testing::WriteLogFiles(*desktop, kBase);
  // The laptop deletes Dec 1, so the race of Dec 3 is race of run 0 in its race file; the
  // desktop changes the time of Dec 3 and leaves its race file alone.
  std::make_unique<Session>(laptop)->Run("E{Up}{Up}{Up}{Enter}DY{Esc}");
  std::make_unique<Session>(desktop)->Run(
      "E{Up}{Up}{Enter}C{Enter}{Enter}{Enter}2900{Enter}{Enter}{Enter}{Esc}");
  ASSERT_EQ(RunsOf(LogOnDisk(*desktop)), "12/1 500 2400; 12/3 620 1740; 12/5 800 3900; 12/7 1000 4800; ");
  SyncFrom(base, *laptop, *desktop);
  ASSERT_FALSE(desktop->Exists("RACES.sync-conflict-20261220-101010-LAPTOP1.RUN"));

  auto merged_held = std::make_unique<Session>(desktop);

  Session& merged = *merged_held;
  merged.Run("");
  EXPECT_EQ(RunsOf(merged.program.log), "12/3 620 1740; 12/5 800 3900; 12/7 1000 4800; ");
  ASSERT_EQ(merged.program.log.LastRace, 0);
  EXPECT_EQ(merged.program.log.races.run[0], 0);
  EXPECT_EQ(merged.program.log.races.description[0], "CITY 10K");
  EXPECT_EQ(Describe(LogOnDisk(*desktop)), Describe(merged.program.log));
}

TEST(SyncMergeTest, WithAFolderWatchTheWaitLooksForCopiesToo) {
  TwoComputers two;
  auto desktop_held = std::make_unique<Session>(two.desktop);
  Session& desktop = *desktop_held;
  DiskFileSystem outside{"/", DiskFileSystem::Links::Followed};
  // The watch sees nothing of the log's folder: the copies arrive at its first ask, and the
  // main screen finds them at the look after that wait; Esc at the next.
  testing::ScriptedFolderWatch watch([&](int ask) {
    if (ask == 1) TwoComputers::Sync(*two.laptop, *two.desktop);
    if (ask == 2) desktop.device.AddTimedWaitKeys("{Esc}");
    return FolderChanges{};
  });
  desktop.surroundings.outside = &outside;
  desktop.surroundings.folder_watch = &watch;
  EXPECT_TRUE(desktop.Run(""));
  EXPECT_GE(watch.asks, 2);
  EXPECT_EQ(RunsOf(LogOnDisk(*two.desktop)),
            "12/3 620 2800; 12/7 1200 4800; 12/20 300 1440; 12/20 400 1800; ");
  EXPECT_TRUE(two.desktop->Exists("MERGED-2026-12-20/PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));
}

TEST(SyncMergeTest, ACopyThatCannotBeReadIsSaidAndLeftWhereItIs) {
  TwoComputers two;
  TwoComputers::Sync(*two.laptop, *two.desktop);
  two.desktop->Write("DETAILS.sync-conflict-20261220-101011-LAPTOP1.RUN", "not details");
  const Log before = LogOnDisk(*two.desktop);
  auto desktop_held = std::make_unique<Session>(two.desktop);
  Session& desktop = *desktop_held;
  desktop.Run("");
  EXPECT_EQ(Describe(desktop.program.log), Describe(before));
  EXPECT_EQ(StatusBox(desktop).substr(0, 11), "NOT MERGED:");
  EXPECT_TRUE(two.desktop->Exists("PACERY.sync-conflict-20261220-101010-LAPTOP1.RUN"));
  EXPECT_FALSE(two.desktop->Exists("MERGED-2026-12-20"));
}

}  // namespace
}  // namespace pacery
