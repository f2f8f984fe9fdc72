// `pacery import` and its sources through the real program: --remember keeps absolute
// folders in the log's folder, --forget takes one off, no path imports from them all and the
// watches mounted, --sources tells what each holds that is new, and a second import adds
// nothing and says how many files it passed over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/run_program.h"
#include "import/fit_builder.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::PutFile;
using testing::RunProgram;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr std::int64_t kMarch9 = 1709967600;
constexpr std::int64_t kDay = 86400;

// A log's folder with a mount place of its own, so that no test reaches the machine's drives.
class SourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(media());
    ::setenv("PACERY_MOUNT_PLACES", media().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("PACERY_MOUNT_PLACES"); }
  std::string media() const { return places.Path() + "/media"; }
  ProgramRun Import(std::vector<std::string> words) {
    words.insert(words.begin(), "import");
    return RunProgram(dir.Path(), words);
  }
  TempDir dir;
  TempDir places;
};

TEST_F(SourcesTest, RememberKeepsAbsoluteFoldersAndForgetTakesThemOff) {
  fs::create_directories(dir.Path() + "/sync");
  const std::string sync = dir.Path() + "/sync";
  ProgramRun run =
      Import({"--remember", "sync", "./sync/", "../" + fs::path(dir.Path()).filename().string() + "/sync"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "remembered: " + sync + "\nalready remembered: " + sync + "\nalready remembered: " + sync + "\n");
  EXPECT_EQ(dir.Read("SOURCES.RUN"), sync + "\n");

  run = Import({"--remember", "no-such-folder"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no-such-folder is no folder"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("SOURCES.RUN"), sync + "\n");

  run = Import({"--forget", "sync"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "forgotten: " + sync + "\n");
  EXPECT_EQ(dir.Read("SOURCES.RUN"), "");
  run = Import({"--forget", "sync"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "not remembered: " + sync + "\n");
}

TEST_F(SourcesTest, NoPathImportsTheSourcesAndTheWatchesOnceAndASecondTimeNothing) {
  const std::string sync = dir.Path() + "/sync";
  const std::string watch = media() + "/FR255/GARMIN/Activity";
  PutFile(sync + "/a.fit", OneRunFit(kMarch9, 8000, 2400));
  PutFile(sync + "/b.fit", OneRunFit(kMarch9 + kDay, 8000, 2400));
  PutFile(watch + "/A.FIT", OneRunFit(kMarch9, 8000, 2400));
  PutFile(watch + "/C.FIT", OneRunFit(kMarch9 + 2 * kDay, 8000, 2400));
  ASSERT_EQ(Import({"--remember", "sync"}).status, 0);

  ProgramRun run = Import({"--sources"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, sync + ": 2 new runs (0 files seen before)\n" + watch +
                         " (watch): 1 new run (0 files seen before)\n");

  run = Import({"--dry-run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(dir.Exists("JUDGED.RUN"));
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));

  run = Import({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2024-03-09   4.97 mi  0:40:00  added  " + sync + "/a.fit\n" +
                         "2024-03-10   4.97 mi  0:40:00  added  " + sync + "/b.fit\n" +
                         "2024-03-09   4.97 mi  0:40:00  duplicate of " + sync + "/a.fit  " + watch +
                         "/A.FIT\n" + "2024-03-11   4.97 mi  0:40:00  added  " + watch + "/C.FIT\n" +
                         "added 3, skipped 1, unreadable 0, 0 files seen before\n");

  run = Import({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "added 0, skipped 0, unreadable 0, 4 files seen before\n");
  run = Import({"--sources"});
  EXPECT_EQ(run.out, sync + ": nothing new (2 files seen before)\n" + watch +
                         " (watch): nothing new (2 files seen before)\n");

  // A copy under another name is read, found the same run, and judged.
  PutFile(watch + "/B2.FIT", OneRunFit(kMarch9 + kDay, 8000, 2400));
  run = Import({});
  EXPECT_EQ(run.out.substr(run.out.find("added 0")),
            "added 0, skipped 1, unreadable 0, 4 files seen before\n");
  EXPECT_EQ(Import({}).out, "added 0, skipped 0, unreadable 0, 5 files seen before\n");

  // A watch taken away is simply not there; a remembered folder gone is one line.
  fs::remove_all(media() + "/FR255");
  fs::remove_all(sync);
  run = Import({});
  EXPECT_EQ(run.out,
            "gone: " + sync +
                ": No such file or directory\nadded 0, skipped 0, unreadable 0, 0 files seen before\n");
}

TEST_F(SourcesTest, WordsThatMakeNoSenseAreRefused) {
  fs::create_directories(dir.Path() + "/sync");
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--remember"}, 2, "--remember needs at least one folder"},
      {{"--forget"}, 2, "--forget needs at least one folder"},
      {{"--sources", "sync"}, 2, "--sources takes no path"},
      {{"--remember", "sync", "--forget", "sync"}, 2, "--remember and --forget do not go together"},
      {{"--dry-run", "--remember", "sync"}, 2, "--dry-run and --remember do not go together"},
      {{"--moving-time", "--sources"}, 2, "--moving-time and --sources do not go together"},
      {{}, 1, "no sources to import from"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Import(c.words);
    EXPECT_EQ(run.status, c.status) << c.error;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  EXPECT_FALSE(dir.Exists("SOURCES.RUN"));
  // After "--" a word is a folder, whatever it begins with.
  fs::create_directories(dir.Path() + "/--sources");
  const ProgramRun run = Import({"--remember", "--", "--sources"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("SOURCES.RUN"), dir.Path() + "/--sources\n");
}

}  // namespace
}  // namespace pacery
