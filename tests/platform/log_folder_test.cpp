// The rules that choose the log folder, over every input they read: the --dir option, the
// PACERY_DIR variable, the current folder and whether it holds a log, XDG_DATA_HOME (set,
// empty, relative), HOME (full, relative, empty, "/") and the account's own home; then the
// shortening to "~", and the reading of those inputs from the process itself.
#include "platform/log_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/session.h"

namespace pacery {
namespace {

// One row of the table below. An empty home means there is nothing for "~" to stand for, even
// where the path was built from the account's home, and error says that the folder's named status
// is expected to be a failure.
struct ChoiceCase {
  const char* what;
  LogFolderPlaces places;
  std::string path;
  LogFolderRule rule;
  std::string home;  // the one "~" stands for
  bool error = false;
};

// Fills in the inputs of one row. The current folder is fixed at "/w/here", so a relative "logs"
// is expected as "/w/here/logs". Passing {} for dir means no option was given, which differs from
// an empty string.
LogFolderPlaces Places(std::optional<std::string> dir, std::string env, bool has_log, std::string data,
                       std::string home, std::string account = "/acct") {
  // The values go in by position. Most of them are strings, so two in the wrong order would still
  // compile and feed a rule the wrong input.
  return {std::move(dir),  std::move(env),  "/w/here",         has_log,
          std::move(data), std::move(home), std::move(account)};
}

TEST(LogFolderTest, EachRuleWinsOverThoseAfterItAndEveryFolderIsAFullPath) {
  using R = LogFolderRule;
  // Leading ".." steps are taken off the current folder and stop at the root: from "/w/here",
  // "../../../x" gives "/x". A ".." after a name stays, as in "/w/here/a/../b", because "a" may be
  // a symbolic link whose parent lies elsewhere.
  const std::vector<ChoiceCase> cases = {
      {"--dir over all", Places("/x/log", "/e", true, "/d", "/h"), "/x/log", R::DirOption, "/h"},
      {"--dir relative", Places("logs", "/e", true, "/d", "/h"), "/w/here/logs", R::DirOption, "/h"},
      {"--dir ./ and a slash at the end", Places("./logs/", "", false, "", "/h"), "/w/here/logs",
       R::DirOption, "/h"},
      {"--dir .", Places(".", "", false, "", "/h"), "/w/here", R::DirOption, "/h"},
      {"--dir ../", Places("../logs", "", false, "", "/h"), "/w/logs", R::DirOption, "/h"},
      {"--dir ../..", Places("../..", "", false, "", "/h"), "/", R::DirOption, "/h"},
      {"--dir past the root", Places("../../../x", "", false, "", "/h"), "/x", R::DirOption, "/h"},
      {"--dir with .. after a name", Places("a/../b", "", false, "", "/h"), "/w/here/a/../b", R::DirOption,
       "/h"},
      {"--dir with doubled slashes", Places("//x//./y", "", false, "", "/h"), "/x/y", R::DirOption, "/h"},
      {"PACERY_DIR over the current folder", Places({}, "/e", true, "/d", "/h"), "/e", R::Environment, "/h"},
      {"PACERY_DIR relative", Places({}, "e/", true, "/d", "/h"), "/w/here/e", R::Environment, "/h"},
      {"PACERY_DIR empty is unset", Places({}, "", true, "/d", "/h"), "/w/here", R::CurrentFolder, "/h"},
      {"the current folder's log over the data home", Places({}, "", true, "/d", "/h"), "/w/here",
       R::CurrentFolder, "/h"},
      {"no log here: XDG_DATA_HOME", Places({}, "", false, "/d", "/h"), "/d/pacery", R::DataHome, "/h"},
      {"XDG_DATA_HOME with a slash at the end", Places({}, "", false, "/d/", "/h"), "/d/pacery", R::DataHome,
       "/h"},
      {"XDG_DATA_HOME empty", Places({}, "", false, "", "/h"), "/h/.local/share/pacery", R::DataHome, "/h"},
      {"XDG_DATA_HOME relative is none", Places({}, "", false, "d", "/h"), "/h/.local/share/pacery",
       R::DataHome, "/h"},
      {"HOME with a slash at the end", Places({}, "", false, "", "/h/"), "/h/.local/share/pacery",
       R::DataHome, "/h"},
      {"HOME the root", Places({}, "", false, "", "/"), "/.local/share/pacery", R::DataHome, "/"},
      {"HOME relative: the account's home", Places({}, "", false, "", "h"), "/acct/.local/share/pacery",
       R::DataHome, ""},
      {"HOME empty: the account's home", Places({}, "", false, "", ""), "/acct/.local/share/pacery",
       R::DataHome, ""},
      {"HOME relative, XDG_DATA_HOME full", Places({}, "", false, "/d", "."), "/d/pacery", R::DataHome, ""},
      {"no home at all", Places({}, "", false, "", "", ""), "", R::DataHome, "", true},
      {"a relative HOME and a relative account home", Places({}, "", false, "", "h", "acct"), "", R::DataHome,
       "", true},
      {"--dir needs no home", Places("/x", "", false, "", "", ""), "/x", R::DirOption, ""},
  };
  for (const ChoiceCase& c : cases) {
    const LogFolder folder = ChooseLogFolder(c.places);
    EXPECT_EQ(folder.path, c.path) << c.what;
    EXPECT_EQ(folder.rule, c.rule) << c.what;
    EXPECT_EQ(folder.home, c.home) << c.what;
    // A row with no usable home still expects the DataHome rule and an empty path, so only this
    // status tells that no folder could be named.
    EXPECT_EQ(!folder.named.ok(), c.error) << c.what << ": " << folder.named.Reason();
  }
}

// The home has to match whole path components from the start: "/h" shortens "/h/x" to "~/x" but
// leaves "/hx" and "/a/h/x" alone. An empty home or the root shortens nothing.
TEST(LogFolderTest, TheHomeIsShownAsTildeOnlyWhereAPathIsInIt) {
  struct Case {
    std::string path;
    std::string home;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"/h/x", "/h", "~/x"},      {"/h", "/h", "~"},         {"/h/", "/h", "~/"},
      {"/hx", "/h", "/hx"},       {"/h/x", "", "/h/x"},      {"/x", "/", "/x"},
      {"/h/x", "/h/x/y", "/h/x"}, {"/h/x/y", "/h/x", "~/y"}, {"/a/h/x", "/h", "/a/h/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPath(c.path, c.home), c.shown) << c.path << " under " << c.home;
}

// Sets and clears variables and the current folder for one test, restoring them after.
class ProcessPlaces : public ::testing::Test {
 protected:
  // A variable that is not set gets no entry in saved_, which keeps it apart from one set to an
  // empty string.
  ProcessPlaces() : here_(std::filesystem::current_path()) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      if (value != nullptr) saved_[name] = value;
    }
  }
  // The body runs before the members are destroyed, so the process has left the temporary folder
  // by the time dir goes.
  ~ProcessPlaces() override {
    std::filesystem::current_path(here_);
    for (const char* name : kNames) {
      const auto saved = saved_.find(name);
      if (saved == saved_.end()) {
        ::unsetenv(name);
      } else {
        ::setenv(name, saved->second.c_str(), 1);
      }
    }
  }
  // Null removes the variable and "" sets it empty, two states of the environment that the test
  // expects to be read alike.
  void Set(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  // Saving and restoring both walk this list, so a variable that a test changes must be named here
  // or the change leaks into later tests.
  static constexpr const char* kNames[] = {"PACERY_DIR", "XDG_DATA_HOME", "HOME"};
  std::filesystem::path here_;
  std::map<std::string, std::string> saved_;
  testing::TempDir dir;
};

TEST_F(ProcessPlaces, ThePlacesAreReadFromTheEnvironmentTheAccountAndTheCurrentFolder) {
  // The record belongs to the C library and must not be freed. It is null for a user without an
  // entry, hence the check before pw_dir is read.
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  std::filesystem::create_directory(dir.Path() + "/with");
  std::filesystem::create_directory(dir.Path() + "/folder");
  // A folder with the log's name does not count as a log, while the empty file written next does.
  std::filesystem::create_directory(dir.Path() + "/folder/PACERY.RUN");
  dir.Write("with/PACERY.RUN", "");
  struct Case {
    const char* folder;
    const char* pacery_dir;
    const char* data_home;
    const char* home;
    bool has_log;
  };
  // The last row's relative "e", "d" and "h" must come back unchanged: reading only collects the
  // values, and ChooseLogFolder decides which of them count.
  const std::vector<Case> cases = {
      {"with", "/e", "/d", "/h", true},
      {"folder", nullptr, nullptr, nullptr, false},
      {".", "", "", "", false},
      {"with", "e", "d", "h", true},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(dir.Path() + "/" + c.folder);
    Set("PACERY_DIR", c.pacery_dir);
    Set("XDG_DATA_HOME", c.data_home);
    Set("HOME", c.home);
    const LogFolderPlaces places = ReadLogFolderPlaces(std::string("opt"), "PACERY.RUN");
    EXPECT_EQ(places.dir_option, std::optional<std::string>("opt"));
    EXPECT_EQ(places.pacery_dir, c.pacery_dir ? c.pacery_dir : "") << c.folder;
    EXPECT_EQ(places.data_home, c.data_home ? c.data_home : "") << c.folder;
    EXPECT_EQ(places.home, c.home ? c.home : "") << c.folder;
    EXPECT_EQ(places.account_home, account->pw_dir);
    // The system reports the current folder with symbolic links resolved, so the expected path is
    // made canonical too. That also drops the "/." of the third row.
    EXPECT_EQ(places.current_folder, std::filesystem::canonical(dir.Path() + "/" + c.folder).string());
    EXPECT_EQ(places.current_folder_has_log, c.has_log) << c.folder;
  }
  EXPECT_EQ(ReadLogFolderPlaces(std::nullopt, "PACERY.RUN").dir_option, std::nullopt);
  // Relative paths are taken from the folder the process stands in.
  std::filesystem::current_path(dir.Path() + "/with");
  // Only the temporary folder is made canonical, since "x" does not exist and canonical fails on a
  // missing path. From "with", the ".." leads back to that folder.
  EXPECT_EQ(FromCurrentFolder("../folder/x"), std::filesystem::canonical(dir.Path()).string() + "/folder/x");
  // A full path ignores the current folder but still loses its "." step.
  EXPECT_EQ(FromCurrentFolder("/abs/./x"), "/abs/x");
}

}  // namespace
}  // namespace pacery
