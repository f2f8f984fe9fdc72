// Paths the runner names: a file replaced whole or not at all, and the walk of an import's
// paths through folders, links, loops and things that are not files.
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Directory iteration has no set order, so the names are sorted to let a test compare the whole
// list. Folders are listed too.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFileAt, WritesANewFileOrReplacesAnOldOneWhole) {
  TempDir dir;
  const std::string path = dir.Path() + "/log.csv";
  std::string error;
  ASSERT_TRUE(ReplaceFileAt(path, "first\n", error)) << error;
  EXPECT_EQ(dir.Read("log.csv"), "first\n");
  ASSERT_TRUE(ReplaceFileAt(path, "second\n", error)) << error;
  EXPECT_EQ(dir.Read("log.csv"), "second\n");
  // The exact listing, beyond the file's bytes, makes a temporary file left beside log.csv fail
  // the test.
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"log.csv"});
}

TEST(ReplaceFileAt, AFailureLeavesNothingBehind) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(ReplaceFileAt(dir.Path() + "/missing/log.csv", "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  // A folder where the file should go: the rename fails after the bytes were written.
  fs::create_directory(dir.Path() + "/taken");
  // An entry inside lets the test tell a folder left alone from one removed and made again.
  dir.Write("taken/keep", "kept");
  error.clear();
  EXPECT_FALSE(ReplaceFileAt(dir.Path() + "/taken", "x", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(dir.Read("taken/keep"), "kept");
}

TEST(FindFiles, ReadsFoldersByNameThroughLinksAndEachThingOnce) {
  TempDir dir;
  const std::string root = dir.Path();
  fs::create_directories(root + "/watch/2025");
  dir.Write("watch/b.fit", "");
  dir.Write("watch/a.gpx", "");
  dir.Write("watch/2025/c.tcx", "");
  dir.Write("lone.csv", "");
  // This link leads back up to watch, so a walk that did not recognise a folder it had visited
  // would go round through watch/2025/loop again and again.
  fs::create_directory_symlink(root + "/watch", root + "/watch/2025/loop");
  fs::create_symlink(root + "/watch/a.gpx", root + "/watch/z-link.gpx");
  fs::create_symlink(root + "/nowhere", root + "/watch/dangling.fit");
  // Opening a pipe for reading blocks while it has no writer, so the walk has to tell it by its
  // type, whatever its .fit ending suggests.
  ASSERT_EQ(::mkfifo((root + "/watch/pipe.fit").c_str(), 0600), 0);

  // The walk of watch reaches b.fit before its turn as the third path, so it is listed once;
  // z-link.gpx leads to a.gpx, which sorts earlier, and adds no entry. Given paths keep their
  // order, which puts lone.csv last, while names within a folder are sorted, 2025 ahead of a.gpx.
  const auto found = FindFiles({root + "/watch", root + "/lone.csv", root + "/watch/b.fit"}, {});
  std::vector<std::string> listed;
  for (const FoundPath& f : found) {
    const std::string kind = f.kind == FoundPath::Kind::File ? "file " : "unreadable ";
    listed.push_back(kind + f.path.substr(root.size() + 1) + (f.reason.empty() ? "" : ": " + f.reason));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "file watch/2025/c.tcx",
                        "file watch/a.gpx",
                        "file watch/b.fit",
                        "unreadable watch/dangling.fit: No such file or directory",
                        "unreadable watch/pipe.fit: not a file or a folder",
                        "file lone.csv",
                    }));
}

TEST(FindFiles, AFolderAReaderTakesWholeIsNotWalked) {
  TempDir dir;
  const std::string root = dir.Path();
  fs::create_directories(root + "/export/activities");
  dir.Write("export/activities.csv", "");
  dir.Write("export/activities/1.gpx", "");
  dir.Write("other.gpx", "");
  // The root has no activities.csv of its own, so it is walked; export has one, so it comes back
  // as a single Folder entry and activities/1.gpx is not listed.
  const auto takes_whole = [](const std::string& folder) { return fs::exists(folder + "/activities.csv"); };
  const auto found = FindFiles({root}, takes_whole);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].kind, FoundPath::Kind::Folder);
  EXPECT_EQ(found[0].path, root + "/export");
  EXPECT_EQ(found[1].kind, FoundPath::Kind::File);
  EXPECT_EQ(found[1].path, root + "/other.gpx");
}

TEST(FindFiles, AMissingPathIsUnreadable) {
  // A path that cannot be found still yields an entry, so the caller can report it with its
  // reason.
  const auto found = FindFiles({"/nonexistent-pacery-path"}, {});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, FoundPath::Kind::Unreadable);
  EXPECT_EQ(found[0].reason, "No such file or directory");
}

}  // namespace
}  // namespace pacery
