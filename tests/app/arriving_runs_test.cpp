// Runs that come in by themselves, through the headless frontend: the main screen looks at
// the remembered folder and the watch at start and whenever the watch double says their
// folders changed, says what is new in the status box, lists it on I and brings it in with
// Enter as one change; Esc leaves it for later; a change the disk refuses loses nothing.
#include "app/arriving_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "import/fit_builder.h"
#include "screens/status_box.h"
#include "support/folder_watch_double.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::PutFile;
using testing::ScriptedFolderWatch;
using testing::Session;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr std::int64_t kMarch9 = 1709967600;  // 2024-03-09 07:00 UTC
constexpr std::int64_t kDay = 86400;

// A session whose import sources are a remembered folder and a watch under a mount place of
// its own, watched by the double.
struct Arrivals {
  // The script is told the session and which ask of the watch it is, from 1.
  using Script = std::function<FolderChanges(Arrivals&, int)>;
  explicit Arrivals(Script script) : watch([this, script](int ask) { return script(*this, ask); }) {
    fs::create_directories(folder());
    fs::create_directories(media());
    s.dir->Write("SOURCES.RUN", folder() + "\n");
    s.surroundings.outside = &outside;
    s.surroundings.folder_watch = &watch;
    s.surroundings.mount_places = {media()};
  }
  std::string folder() const { return places.Path() + "/sync"; }
  std::string media() const { return places.Path() + "/media"; }
  std::string activity() const { return media() + "/FR255/GARMIN/Activity"; }
  // A run of 8 km in 40 minutes, starting `days` after 9 March 2024.
  void PutRun(const std::string& path, int days = 0) const {
    PutFile(path, OneRunFit(kMarch9 + days * kDay, 8000, 2400));
  }
  // Starts the program with one run new in the remembered folder; true when it ended by itself.
  bool StartWithARunInTheFolder() {
    PutRun(folder() + "/a.fit");
    return s.Run("");
  }
  // Esc at the main screen's next wait: the program ends.
  void Quit() { s.device.AddTimedWaitKeys("{Esc}"); }
  std::string StatusLine(int offset) const {
    return s.Text(kStatusFirstLine + offset, kStatusTextColumn, 25);
  }

  TempDir places;
  Session s;
  DiskFileSystem outside{"/", DiskFileSystem::Links::Followed};
  ScriptedFolderWatch watch;
};

std::string Padded(std::string text, std::size_t width = 25) {
  text.resize(width, ' ');
  return text;
}

TEST(ArrivingRunsTest, NewFilesAreToldListedAndImportedWithEnter) {
  std::vector<std::string> seen;
  Arrivals arrivals([&](Arrivals& a, int ask) -> FolderChanges {
    switch (ask) {
      case 1:
        seen.push_back(a.StatusLine(0));
        PutFile(a.activity() + "/B.FIT", OneRunFit(kMarch9 + kDay, 5000, 1500));
        a.PutRun(a.activity() + "/A.FIT");
        return {{a.activity()}, false};
      case 2:
        seen.push_back(a.StatusLine(0));
        seen.push_back(a.StatusLine(1));
        a.s.device.AddTimedWaitKeys("i");
        a.s.device.AddKeys("{Enter}");
        return {};
      default:
        seen.push_back(a.StatusLine(0));
        seen.push_back(a.s.Text(5, 3, 6) + "|" + a.s.Text(6, 3, 6));
        a.Quit();
        return {};
    }
  });
  ASSERT_TRUE(arrivals.StartWithARunInTheFolder());
  ASSERT_EQ(seen.size(), 5u);
  // At start, the folder's run; then the watch's other run joins it, the same run once.
  EXPECT_EQ(seen[0], Padded("1 NEW RUN TO IMPORT"));
  EXPECT_EQ(seen[1], Padded("2 NEW RUNS ON THE WATCH"));
  EXPECT_EQ(seen[2], Padded("PRESS I TO SEE THEM"));
  // In, and on the list at once; the status box offers nothing more.
  EXPECT_EQ(seen[3], Padded(""));
  EXPECT_EQ(seen[4], "MAR 9 |MAR 10");
  const Log& log = arrivals.s.program.log;
  ASSERT_EQ(log.RunCount(), 2);
  EXPECT_EQ(log.runs.distance[0], 497);
  EXPECT_EQ(log.runs.distance[1], 311);
  // On disk, and every file judged.
  EXPECT_EQ(testing::LogOnDisk(*arrivals.s.dir).RunCount(), 2);
  const std::string judged = arrivals.s.File("JUDGED.RUN");
  for (const std::string name : {"/sync/a.fit", "/GARMIN/Activity/A.FIT", "/GARMIN/Activity/B.FIT"})
    EXPECT_NE(judged.find(name + std::string("\n")), std::string::npos) << name;
  // The watch watches the folder, the watch's activity folder and the mount place.
  for (const std::string& folder : {arrivals.folder(), arrivals.activity(), arrivals.media()}) {
    EXPECT_NE(std::find(arrivals.watch.watched.begin(), arrivals.watch.watched.end(), folder),
              arrivals.watch.watched.end())
        << folder;
  }
}

TEST(ArrivingRunsTest, TheListSaysWhatTheImportWouldDoAndEscLeavesTheRuns) {
  std::string list_title;
  std::vector<std::string> lines;
  std::string before;
  std::string after;
  Arrivals arrivals([&](Arrivals& a, int ask) -> FolderChanges {
    if (ask == 1) {
      before = a.StatusLine(0);
      a.s.device.AddTimedWaitKeys("i");
      a.s.device.Observe([&](const Display& display) {
        if (!lines.empty() || display.console.TextAt(43, 13, 26) != "ENTER IMPORTS THE NEW RUNS") return;
        list_title = display.console.TextAt(1, 26, 30);
        for (int row = 3; row <= 7; ++row) lines.push_back(display.console.TextAt(row, 1, 80));
      });
      a.s.device.AddKeys("{Esc}");
    } else {
      after = a.StatusLine(0);
      a.Quit();
    }
    return {};
  });
  arrivals.PutRun(arrivals.folder() + "/a.fit");
  PutFile(arrivals.folder() + "/ride.fit", OneRunFit(kMarch9 + kDay, 20000, 2400));
  PutFile(arrivals.folder() + "/broken.fit", "not a FIT file");
  arrivals.PutRun(arrivals.activity() + "/A.FIT");
  ASSERT_TRUE(arrivals.s.Run(""));
  EXPECT_EQ(list_title, "RUNS NEW IN THE IMPORT SOURCES");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], Padded("IN " + arrivals.folder(), 80));
  EXPECT_EQ(lines[1], Padded("2024-03-09   4.97 mi  0:40:00  added  a.fit", 80));
  EXPECT_EQ(lines[2].substr(0, 20), "unreadable: broken.f");
  EXPECT_EQ(lines[3].substr(0, 40), "2024-03-10  12.43 mi  0:40:00  skipped: ") << lines[3];
  EXPECT_EQ(lines[4], Padded("ON THE WATCH " + arrivals.activity(), 80));
  EXPECT_EQ(before, Padded("1 NEW RUN TO IMPORT"));
  EXPECT_EQ(after, before);
  EXPECT_EQ(arrivals.s.program.log.RunCount(), 0);
  EXPECT_FALSE(arrivals.s.dir->Exists("PACERY.RUN") && testing::LogOnDisk(*arrivals.s.dir).RunCount() > 0);
}

// Each screen of the list of a folder of `files` runs a day apart, as the keys move it: its
// first and last rows' dates, and what it says of where it stands.
struct ListScreen {
  std::string rows;
  std::string place;
};
std::vector<ListScreen> ListScreens(int files, std::string_view keys) {
  std::vector<ListScreen> screens;
  Arrivals arrivals([&](Arrivals& a, int ask) -> FolderChanges {
    if (ask == 1) {
      a.s.device.AddTimedWaitKeys("i");
      a.s.device.Observe([&](const Display& display) {
        if (display.console.TextAt(43, 13, 26) != "ENTER IMPORTS THE NEW RUNS") return;
        screens.push_back({display.console.TextAt(3, 1, 10) + "|" + display.console.TextAt(40, 1, 10),
                           display.console.TextAt(42, 53, 28)});
      });
      a.s.device.AddKeys(keys);
    } else {
      a.Quit();
    }
    return {};
  });
  for (int day = 0; day < files; ++day) {
    PutFile(arrivals.folder() + "/" + std::to_string(100 + day) + ".fit",
            OneRunFit(kMarch9 + day * kDay, 8000, 2400));
  }
  EXPECT_TRUE(arrivals.s.Run(""));
  return screens;
}

// A list longer than the screen shows where it stands and scrolls; the keys' line stays.
TEST(ArrivingRunsTest, ALongListScrolls) {
  // A header and 40 runs: 41 lines, 38 at a time.
  const std::vector<ListScreen> screens = ListScreens(40, "{PgDn}{Up}{Home}{End}{Esc}");
  // The folder's header first, its path cut to the ten characters looked at.
  std::vector<std::string> rows;
  for (const ListScreen& screen : screens)
    rows.push_back(screen.rows.starts_with("IN ") ? "IN|" + screen.rows.substr(11) : screen.rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"IN|2024-04-14", "2024-03-11|2024-04-17", "2024-03-10|2024-04-16",
                                            "IN|2024-04-14", "2024-03-11|2024-04-17"}));
  EXPECT_EQ(screens.front().place, " LINES 1-38 OF 41  PgUp PgDn");
  EXPECT_EQ(screens.back().place, " LINES 4-41 OF 41  PgUp PgDn");
}

TEST(ArrivingRunsTest, TheListSaysWhereItStandsOnlyWhenItIsLongerThanTheScreen) {
  EXPECT_EQ(ListScreens(37, "{Esc}").at(0).place, std::string(28, ' '));  // 38 lines: all at once
  EXPECT_EQ(ListScreens(38, "{Esc}").at(0).place, " LINES 1-38 OF 39  PgUp PgDn");
}

// A new log starts with every file new again, and the sources remembered still.
TEST(ArrivingRunsTest, ANewLogForgetsTheFilesJudgedAndKeepsTheSources) {
  for (const std::string tail : {"", "NEW"}) {
    int offer = -1;
    Arrivals arrivals([&](Arrivals& a, int) -> FolderChanges {
      offer = a.s.program.arriving->new_runs;
      a.Quit();
      return {};
    });
    arrivals.s.surroundings.command_tail = tail;
    arrivals.PutRun(arrivals.folder() + "/a.fit");
    const struct stat before = [&] {
      struct stat st {};
      ::stat((arrivals.folder() + "/a.fit").c_str(), &st);
      return st;
    }();
    arrivals.s.dir->Write("JUDGED.RUN",
                          "PACERY JUDGED FILES 1\n" + std::to_string(before.st_size) + "\t" +
                              std::to_string(before.st_mtim.tv_sec * 1000000000LL + before.st_mtim.tv_nsec) +
                              "\t\t" + arrivals.folder() + "/a.fit\n");
    ASSERT_TRUE(arrivals.s.Run(""));
    EXPECT_EQ(offer, tail.empty() ? 0 : 1) << tail;
    EXPECT_EQ(arrivals.s.File("SOURCES.RUN"), arrivals.folder() + "\n") << tail;
  }
}

// While another program holds the log, the import waits below the list with the holder
// named; Enter saves the runs once it lets go, Esc drops the change and the runs stay offered.
TEST(ArrivingRunsTest, AnImportWhileTheLogIsHeldWaitsBelowTheList) {
  for (const std::string answer : {"{Enter}", "{Esc}"}) {
    std::string question;
    int offered_after = -1;
    Arrivals arrivals([&](Arrivals& a, int ask) -> FolderChanges {
      if (ask == 1) {
        a.s.files.HoldElsewhere(1, 4321);
        a.s.device.AddTimedWaitKeys("i");
        a.s.device.AddKeys("{Enter}");
        a.s.device.Observe([&](const Display& display) {
          if (question.empty() && display.console.TextAt(43, 1, 17) == "ENTER  SAVE AGAIN")
            question = display.console.TextAt(42, 1, 60);
        });
        a.s.device.AddKeys(answer);
      } else {
        offered_after = a.s.program.arriving->new_runs;
        a.Quit();
      }
      return {};
    });
    ASSERT_TRUE(arrivals.StartWithARunInTheFolder());
    EXPECT_EQ(question, Padded("LOG HELD BY ANOTHER PROGRAM (PROCESS 4321): NOT SAVED", 60)) << answer;
    const bool saved = answer == "{Enter}";
    EXPECT_EQ(arrivals.s.program.log.RunCount(), saved ? 1 : 0) << answer;
    EXPECT_EQ(testing::LogOnDisk(*arrivals.s.dir).RunCount(), saved ? 1 : 0) << answer;
    EXPECT_EQ(offered_after, saved ? 0 : 1) << answer;
  }
}

// A change the disk refuses keeps the runs on offer, with why in the status box; with nothing
// new, I says so.
TEST(ArrivingRunsTest, ARefusedImportLosesNothingAndIWithNothingNewSaysSo) {
  std::vector<std::string> seen;
  std::string refusal;
  Arrivals arrivals([&](Arrivals& a, int ask) -> FolderChanges {
    seen.push_back(a.StatusLine(0));
    if (ask == 1) {
      a.s.files.FailAfter(0, "disk full");
      a.s.device.AddTimedWaitKeys("i");
      a.s.device.AddKeys("{Enter}");
    } else if (ask == 2) {
      // The notice goes with the next key, and the offer is back.
      a.s.files.Heal();
      a.s.device.AddTimedWaitKeys("{Down}");
    } else if (ask == 3) {
      std::remove((a.folder() + "/a.fit").c_str());
      return {{a.folder()}, false};
    } else if (ask == 4) {
      a.s.device.AddTimedWaitKeys("i");
    } else {
      refusal = a.s.Text(kStatusLastLine, kStatusTextColumn, 11);
      a.Quit();
    }
    return {};
  });
  ASSERT_TRUE(arrivals.StartWithARunInTheFolder());
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], Padded("1 NEW RUN TO IMPORT"));
  EXPECT_EQ(seen[1].substr(0, 10), "NOT SAVED:") << seen[1];
  EXPECT_EQ(seen[2], Padded("1 NEW RUN TO IMPORT"));
  // The file gone before it came in: nothing is offered, and I says so.
  EXPECT_EQ(seen[3], Padded(""));
  EXPECT_EQ(refusal, "NO NEW RUNS");
  EXPECT_EQ(arrivals.s.program.log.RunCount(), 0);
}

}  // namespace
}  // namespace pacery
