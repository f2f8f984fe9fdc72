// The folder watch on real folders, with the kernel's word and by looking alone: a file
// written in, a folder removed and one that comes into being are told once each, and
// nothing is told when nothing changed.
#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

using Opener = std::function<std::unique_ptr<FolderWatch>()>;

class FolderWatchTest : public ::testing::TestWithParam<Opener> {};

// The times of writing a look compares are the file system's, fine enough on every Linux
// file system this runs on; a moment between makes them differ on any.
void Write(const std::string& path) { std::ofstream(path) << "run"; }

std::vector<std::string> Folders(FolderWatch& watch) { return watch.Changed().folders; }

TEST_P(FolderWatchTest, TellsTheFoldersThatChangedOnce) {
  TempDir dir;
  const std::string a = dir.Path() + "/a";
  const std::string b = dir.Path() + "/b";
  const std::string later = dir.Path() + "/later";
  fs::create_directories(a);
  fs::create_directories(b);
  const std::unique_ptr<FolderWatch> watch = GetParam()();
  watch->Watch("runs", {a, b, later});
  EXPECT_TRUE(Folders(*watch).empty());

  std::filesystem::file_time_type before = fs::last_write_time(b);
  Write(b + "/run.fit");
  fs::last_write_time(b, before + std::chrono::seconds(1));
  EXPECT_EQ(Folders(*watch), std::vector<std::string>{b});
  EXPECT_TRUE(Folders(*watch).empty());

  fs::create_directories(later);
  EXPECT_EQ(Folders(*watch), std::vector<std::string>{later});
  EXPECT_TRUE(Folders(*watch).empty());

  fs::remove_all(a);
  EXPECT_EQ(Folders(*watch), std::vector<std::string>{a});
  // Back again, it is watched again.
  fs::create_directories(a);
  EXPECT_EQ(Folders(*watch), std::vector<std::string>{a});
  EXPECT_TRUE(Folders(*watch).empty());

  // Another purpose's folders join them; watching others for a purpose forgets its earlier
  // ones, but not another's.
  watch->Watch("conflicts", {b});
  watch->Watch("runs", {later});
  Write(b + "/another.fit");
  fs::last_write_time(b, before + std::chrono::seconds(2));
  EXPECT_EQ(Folders(*watch), std::vector<std::string>{b});
  watch->Watch("conflicts", {});
  Write(b + "/third.fit");
  fs::last_write_time(b, before + std::chrono::seconds(3));
  Write(a + "/fourth.fit");
  EXPECT_TRUE(Folders(*watch).empty());
}

INSTANTIATE_TEST_SUITE_P(KernelAndLooking, FolderWatchTest,
                         ::testing::Values(Opener(OpenFolderWatch), Opener(OpenPollingFolderWatch)));

TEST(MountPlacesTest, TheEnvironmentNamesThePlacesElseTheUsualOnes) {
  ::setenv("PACERY_MOUNT_PLACES", "/a::/b c:", 1);
  EXPECT_EQ(MountPlaces(), (std::vector<std::string>{"/a", "/b c"}));
  ::setenv("PACERY_MOUNT_PLACES", "", 1);
  EXPECT_TRUE(MountPlaces().empty());
  ::unsetenv("PACERY_MOUNT_PLACES");
  const char* user = std::getenv("USER");
  const std::string saved = user != nullptr ? user : "";
  ::setenv("USER", "runner", 1);
  EXPECT_EQ(MountPlaces(), (std::vector<std::string>{"/media/runner", "/run/media/runner", "/mnt"}));
  if (user != nullptr) ::setenv("USER", saved.c_str(), 1);
}

}  // namespace
}  // namespace pacery
