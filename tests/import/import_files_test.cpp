// The files an import reads: folders walked by name through links and loops, each thing
// once, a Strava export by its list, unreadable paths with the reason; on the real disk and
// on a tree in memory.
#include "import/import_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::MemoryFileSystem;
using testing::TempDir;
namespace fs = std::filesystem;

// Each found path as "file PATH" or "unreadable PATH: REASON", with `root` cut off its front.
std::vector<std::string> Listed(const std::vector<FoundFile>& found, const std::string& root = {}) {
  std::vector<std::string> listed;
  for (const FoundFile& f : found) {
    // The front is cut by length and not compared, so every path must begin with `root`, its
    // closing slash included. A path shorter than `root` would make substr throw.
    const std::string path = f.path.substr(root.size());
    listed.push_back(f.readable.ok() ? "file " + path : "unreadable " + path + ": " + f.readable.Reason());
  }
  return listed;
}

TEST(FindImportFiles, ReadsFoldersByNameThroughLinksAndEachThingOnce) {
  TempDir dir;
  const std::string root = dir.Path();
  fs::create_directories(root + "/watch/2025");
  dir.Write("watch/b.fit", "");
  dir.Write("watch/a.gpx", "");
  dir.Write("watch/2025/c.tcx", "");
  dir.Write("lone.csv", "");
  // Followed blindly, this link would give watch/2025/loop/2025/loop and so on without end. The
  // expected list has nothing from it, since the folder it leads to is already being walked.
  fs::create_directory_symlink(root + "/watch", root + "/watch/2025/loop");
  fs::create_symlink(root + "/watch/a.gpx", root + "/watch/z-link.gpx");
  fs::create_symlink(root + "/nowhere", root + "/watch/dangling.fit");
  // Opening a pipe for reading normally waits until someone opens it for writing, so it has to be
  // told from a file by its kind. The name ends in .fit so that the ending alone would let it in.
  ASSERT_EQ(::mkfifo((root + "/watch/pipe.fit").c_str(), 0600), 0);

  DiskFileSystem disk;
  // The paths keep the order they are given in, and names are sorted only within a folder: 2025
  // comes before a.gpx, while lone.csv follows the whole of watch. z-link.gpx and the second
  // mention of b.fit add no entry, as both lead to files already found.
  const auto found = FindImportFiles(disk, {root + "/watch", root + "/lone.csv", root + "/watch/b.fit"});
  EXPECT_EQ(Listed(found, root + "/"), (std::vector<std::string>{
                                           "file watch/2025/c.tcx",
                                           "file watch/a.gpx",
                                           "file watch/b.fit",
                                           "unreadable watch/dangling.fit: No such file or directory",
                                           "unreadable watch/pipe.fit: not a file or a folder",
                                           "file lone.csv",
                                       }));
}

TEST(FindImportFiles, AStravaExportIsReadByItsListAlone) {
  TempDir dir;
  const std::string root = dir.Path();
  fs::create_directories(root + "/export/activities");
  dir.Write("export/activities.csv", "");
  dir.Write("export/activities/1.gpx", "");
  dir.Write("other.gpx", "");
  DiskFileSystem disk;
  // The entries are compared whole, path and status, without Listed. 1.gpx is left out because it
  // lies inside the export, while other.gpx beside the export is still found.
  EXPECT_EQ(FindImportFiles(disk, {root}),
            (std::vector<FoundFile>{{root + "/export/activities.csv", {}}, {root + "/other.gpx", {}}}));
}

TEST(FindImportFiles, AMissingPathIsUnreadable) {
  DiskFileSystem disk;
  // The path stays in the result with its reason instead of being dropped, so a mistyped name can
  // be shown to the user.
  EXPECT_EQ(
      FindImportFiles(disk, {"/nonexistent-pacery-path"}),
      (std::vector<FoundFile>{{"/nonexistent-pacery-path", Status::Failure("No such file or directory")}}));
}

// One entry of a tree in memory.
struct Entry {
  // Denied stands for a folder that exists but may not be read; the test adds it as a folder and
  // then denies it.
  enum Kind { File, Folder, Link, Denied } kind;
  std::string path;
  // The default lets the other kinds be written with two values, as in {Entry::File,
  // "/watch/a.fit"}.
  std::string target = {};  // a link's
};

// `found` holds the lines Listed gives with no root cut off, in the exact order expected, so a
// case checks the order of the walk as well as its content.
struct WalkCase {
  const char* name;
  std::vector<Entry> tree;
  std::vector<std::string> paths;
  std::vector<std::string> found;
};

// An export is known by activities.csv and a folder named activities together; the first two cases
// differ in that folder. Where a thing can be reached by several names, the first one met is
// reported, hence /lead/activities.csv. In the case of the link back up, /watch/z/through leads to
// /watch/z/up/a.fit, `up` leads to /watch, and so it ends at /watch/a.fit, which has been read
// already.
const WalkCase kWalkCases[] = {
    {"a Strava export: its list, not its activities or anything else in it",
     {{Entry::File, "/export/activities.csv"},
      {Entry::File, "/export/activities/1.gpx"},
      {Entry::File, "/export/profile.csv"},
      {Entry::File, "/runs/z.fit"}},
     {"/"},
     {"file /export/activities.csv", "file /runs/z.fit"}},
    {"a list without its folder of activities is a plain file of a plain folder",
     {{Entry::File, "/export/activities.csv"}, {Entry::File, "/export/b.gpx"}},
     {"/export"},
     {"file /export/activities.csv", "file /export/b.gpx"}},
    {"a Strava export reached through a link, and again by its own name",
     {{Entry::File, "/export/activities.csv"},
      {Entry::Folder, "/export/activities"},
      {Entry::Link, "/lead", "/export"}},
     {"/lead", "/export"},
     {"file /lead/activities.csv"}},
    {"nested folders, each by name, a folder's files among its folders",
     {{Entry::File, "/watch/b.fit"},
      {Entry::File, "/watch/2025/03/c.tcx"},
      {Entry::File, "/watch/2025/01.gpx"},
      {Entry::File, "/watch/a.gpx"}},
     {"/watch/"},
     {"file /watch/2025/01.gpx", "file /watch/2025/03/c.tcx", "file /watch/a.gpx", "file /watch/b.fit"}},
    {"a link back up the tree is not followed round, a file reached twice is read once",
     {{Entry::File, "/watch/a.fit"},
      {Entry::Link, "/watch/z/up", "/watch"},
      {Entry::Link, "/watch/z/same.fit", "/watch/a.fit"},
      {Entry::Link, "/watch/z/through", "/watch/z/up/a.fit"}},
     {"/watch", "/watch/a.fit"},
     {"file /watch/a.fit"}},
    {"links that lead to each other lead nowhere",
     {{Entry::Link, "/watch/one", "/watch/two"}, {Entry::Link, "/watch/two", "/watch/one"}},
     {"/watch"},
     {"unreadable /watch/one: Too many levels of symbolic links",
      "unreadable /watch/two: Too many levels of symbolic links"}},
    {"an unreadable folder and a dangling link are reported, the rest is still read",
     {{Entry::File, "/watch/a.fit"},
      {Entry::Denied, "/watch/b-locked"},
      {Entry::File, "/watch/b-locked/hidden.fit"},
      {Entry::Link, "/watch/c.fit", "/gone.fit"},
      {Entry::File, "/watch/d.gpx"}},
     {"/watch", "/missing"},
     {"file /watch/a.fit", "unreadable /watch/b-locked: Permission denied",
      "unreadable /watch/c.fit: No such file or directory", "file /watch/d.gpx",
      "unreadable /missing: No such file or directory"}},
};

TEST(FindImportFiles, WalksATreeInMemory) {
  for (const WalkCase& c : kWalkCases) {
    MemoryFileSystem tree;
    for (const Entry& e : c.tree) {
      if (e.kind == Entry::File) tree.AddFile(e.path, "");
      if (e.kind == Entry::Folder || e.kind == Entry::Denied) tree.AddFolder(e.path);
      if (e.kind == Entry::Link) tree.AddLink(e.path, e.target);
    }
    // Denying waits until the whole tree stands, because a case may list files inside a denied
    // folder after it, as with /watch/b-locked and its hidden.fit. Done in the loop above, it
    // would make the result depend on how the tree adds to a denied folder.
    for (const Entry& e : c.tree) {
      if (e.kind == Entry::Denied) tree.Deny(e.path);
    }
    EXPECT_EQ(Listed(FindImportFiles(tree, c.paths)), c.found) << c.name;
  }
}

TEST(ReadImportFiles, ReadsEveryFileFoundAndTellsTheProgress) {
  MemoryFileSystem tree;
  tree.AddFile("/runs/a.csv",
               "date,miles,km,time,pace,race\n"
               "2026-01-10,8.00,,1:05:00,,\n"
               "2026-01-11,3.10,,0:25:00,,PARK 5K\n");
  tree.AddFile("/runs/b.csv", "date,miles,km,time,pace,race\n2026-02-01,1.00,,0:09:00,,\n");
  tree.AddFile("/runs/c-locked.fit", "");
  // This file's folder can be listed, so the walk finds it and the refusal concerns the file
  // alone. It must cost only its own entry, not those of the other files.
  tree.Deny("/runs/c-locked.fit");
  std::vector<std::string> progress;
  const std::vector<ReadFile> read =
      ReadImportFiles(tree, {"/runs", "/gone"}, [&](std::size_t done, std::size_t total) {
        // Both numbers are kept, which shows that the total is known before the first call and
        // stays the same to the end.
        progress.push_back(std::to_string(done) + "/" + std::to_string(total));
      });

  // ASSERT stops the test here, since the lines below index into `read` and a shorter vector would
  // be read past its end.
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].name, "/runs/a.csv");
  ASSERT_EQ(read[0].result.value().size(), 2u);
  // Distances are kept in hundredths of a mile, so 3.10 miles are 310. The row leaves km empty,
  // and the miles alone are enough.
  EXPECT_EQ(read[0].result.value()[1].hundredths, 310);
  EXPECT_EQ(read[0].result.value()[1].race, "PARK 5K");
  EXPECT_EQ(read[1].name, "/runs/b.csv");
  EXPECT_EQ(read[1].result.value().size(), 1u);
  EXPECT_EQ(read[2].name, "/runs/c-locked.fit");
  EXPECT_FALSE(read[2].result.ok());
  EXPECT_EQ(read[2].result.Reason(), "Permission denied");
  // A path that could not be found still has its place in the results, after everything from
  // /runs, because /gone was given second.
  EXPECT_EQ(read[3].name, "/gone");
  EXPECT_EQ(read[3].result.Reason(), "No such file or directory");
  // The count starts at 1 and includes the two entries that failed, so it reaches the total even
  // when some files can't be read.
  EXPECT_EQ(progress, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}));
}

}  // namespace
}  // namespace pacery
