// The sources' part of an import on real folders: a file judged before and unchanged is
// passed over unread, one whose size or time of writing changed is read again; the record
// keeps what it can hold; a source that goes away while it is read keeps what was read whole
// and no more; watches are found by their activity folder in any case, each drive once.
#include "import/import_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "import/fit_builder.h"
#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::PassingFileSystem;
using testing::PutFile;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr std::int64_t kMarch9 = 1709967600;
constexpr std::int64_t kDay = 86400;

// Counts the files opened, and may take the source away once `gone_after` have been.
class WatchedFiles : public PassingFileSystem {
 public:
  explicit WatchedFiles(FileSystem& inner) : PassingFileSystem(inner) {}
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override {
    if (opened == gone_after) fs::remove_all(taken_away);
    ++opened;
    return PassingFileSystem::Open(name, mode);
  }
  int opened = 0;
  int gone_after = -1;
  std::string taken_away;
};

struct Folder {
  Folder() { fs::create_directories(path()); }
  std::string path() const { return dir.Path() + "/runs"; }
  SourceLook Look(const JudgedFiles& judged) { return LookAtSources(files, {{path(), false}}, judged); }
  TempDir dir;
  DiskFileSystem disk{"/", DiskFileSystem::Links::Followed};
  WatchedFiles files{disk};
};

TEST(ImportSourcesTest, AFileJudgedBeforeIsPassedOverUnreadUntilItChanges) {
  Folder folder;
  PutFile(folder.path() + "/a.fit", OneRunFit(kMarch9, 8000, 2400));
  PutFile(folder.path() + "/b.fit", OneRunFit(kMarch9 + kDay, 8000, 2400));
  const Log log;
  JudgedFiles judged;
  SourceLook first = folder.Look(judged);
  ASSERT_EQ(first.read.size(), 2u);
  RecordJudged(judged, first, PlanImport(log, first.read), true);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[folder.path() + "/a.fit"].digest, first.read[0].digest);

  folder.files.opened = 0;
  const SourceLook again = folder.Look(judged);
  EXPECT_TRUE(again.read.empty());
  EXPECT_EQ(again.passed_over, std::vector<int>{2});
  EXPECT_EQ(folder.files.opened, 0);

  // One byte more, or another time of writing, and the file is read again.
  struct Case {
    const char* what;
    std::int64_t size;
    std::int64_t modified_ns;
  };
  const FileStamp stamp = judged[folder.path() + "/a.fit"];
  for (const Case c :
       {Case{"size", stamp.size + 1, stamp.modified_ns}, Case{"time", stamp.size, stamp.modified_ns - 1},
        Case{"both the same", stamp.size, stamp.modified_ns}}) {
    JudgedFiles changed = judged;
    changed[folder.path() + "/a.fit"] = {c.size, c.modified_ns, stamp.digest};
    const SourceLook look = folder.Look(changed);
    const bool same = c.size == stamp.size && c.modified_ns == stamp.modified_ns;
    EXPECT_EQ(look.read.size(), same ? 0u : 1u) << c.what;
    EXPECT_EQ(look.passed_over, std::vector<int>{same ? 2 : 1}) << c.what;
  }
}

TEST(ImportSourcesTest, ALookFromTheScreensRecordsOnlyFilesWithNothingToAdd) {
  Folder folder;
  PutFile(folder.path() + "/a.fit", OneRunFit(kMarch9, 8000, 2400));
  PutFile(folder.path() + "/copy.fit", OneRunFit(kMarch9, 8000, 2400));
  PutFile(folder.path() + "/broken.fit", "no FIT");
  PutFile(folder.path() + "/odd\tname.fit", "no FIT either");
  const Log log;
  JudgedFiles judged;
  const SourceLook look = folder.Look(judged);
  const ImportPlan plan = PlanImport(log, look.read);
  EXPECT_EQ(NewRunsBySource(look, plan), std::vector<int>{1});
  RecordJudged(judged, look, plan, false);
  // The run to add stays new; the duplicate and the unreadable files are judged, a name
  // with a control character in it as it is shown.
  EXPECT_EQ(judged.count(folder.path() + "/a.fit"), 0u);
  EXPECT_EQ(judged.count(folder.path() + "/copy.fit"), 1u);
  EXPECT_EQ(judged.count(folder.path() + "/broken.fit"), 1u);
  EXPECT_EQ(judged.count(folder.path() + "/odd\\tname.fit"), 1u);
  EXPECT_EQ(judged.size(), 3u);

  // The record read back is the record written; a damaged line is passed over.
  TempDir log_dir;
  DiskFileSystem log_files(log_dir.Path());
  const Status written = WriteJudgedFiles(log_files, judged);
  ASSERT_TRUE(written.ok()) << written.Reason();
  log_dir.Write("JUDGED.RUN", log_dir.Read("JUDGED.RUN") + "12\tnot a time\t\t/x.fit\n");
  const JudgedFiles read = ReadJudgedFiles(log_files);
  ASSERT_EQ(read.size(), 3u);
  for (const auto& [name, stamp] : judged) {
    ASSERT_EQ(read.count(name), 1u) << name;
    EXPECT_EQ(read.at(name).size, stamp.size);
    EXPECT_EQ(read.at(name).modified_ns, stamp.modified_ns);
    EXPECT_EQ(read.at(name).digest, stamp.digest);
  }
}

TEST(ImportSourcesTest, ASourceGoneWhileReadKeepsWhatWasReadWhole) {
  Folder folder;
  PutFile(folder.path() + "/a.fit", OneRunFit(kMarch9, 8000, 2400));
  PutFile(folder.path() + "/b.fit", OneRunFit(kMarch9 + kDay, 8000, 2400));
  PutFile(folder.path() + "/c.fit", OneRunFit(kMarch9 + 2 * kDay, 8000, 2400));
  folder.files.gone_after = 1;
  folder.files.taken_away = folder.path();
  const SourceLook look = folder.Look({});
  ASSERT_EQ(look.read.size(), 1u);
  EXPECT_EQ(look.read[0].name, folder.path() + "/a.fit");
  EXPECT_TRUE(look.read[0].result.ok());
  EXPECT_EQ(look.reached, std::vector<Status>{Status::Failure("gone while it was read")});
  JudgedFiles judged;
  RecordJudged(judged, look, PlanImport(Log{}, look.read), true);
  EXPECT_EQ(judged.size(), 1u);

  // A source not there at all is one line, and nothing is read.
  const SourceLook missing = folder.Look({});
  EXPECT_TRUE(missing.read.empty());
  ASSERT_EQ(missing.reached.size(), 1u);
  EXPECT_EQ(missing.reached[0].Reason(), "No such file or directory");
}

TEST(ImportSourcesTest, WatchesAreFoundByTheirActivityFolderInAnyCaseEachDriveOnce) {
  TempDir dir;
  const std::string media = dir.Path() + "/media";
  const std::string mnt = dir.Path() + "/mnt";
  fs::create_directories(media + "/FR255/GARMIN/Activity");
  fs::create_directories(media + "/OLD/Garmin/Activities");
  fs::create_directories(media + "/SHOUTING/GARMIN/ACTIVITY");
  fs::create_directories(media + "/STICK/Photos");
  fs::create_directories(media + "/HALF/GARMIN");
  fs::create_directories(mnt);
  fs::create_directory_symlink(media + "/FR255", mnt + "/again");
  DiskFileSystem outside{"/", DiskFileSystem::Links::Followed};
  const std::vector<ImportSource> watches = FindWatches(outside, {media, mnt, dir.Path() + "/nowhere"});
  std::vector<std::string> paths;
  for (const ImportSource& watch : watches) {
    EXPECT_TRUE(watch.watch);
    paths.push_back(watch.path);
  }
  EXPECT_EQ(paths,
            (std::vector<std::string>{media + "/FR255/GARMIN/Activity", media + "/OLD/Garmin/Activities",
                                      media + "/SHOUTING/GARMIN/ACTIVITY"}));
}

}  // namespace
}  // namespace pacery
