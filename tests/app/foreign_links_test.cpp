// Another user beside the runner's log, on the real program: in a folder others may write
// in, one of them sets links where the log's files go, to a file of the runner's. A folder
// that lets them is refused outright; in a sticky folder of the runner's own, where they may
// still add names, each link is refused by name, and the runner's file is never written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "support/ordinary_user.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

// As user 65534, a link named `name` in `folder` to `target`; false when it could not be made.
bool LinkAsAnotherUser(const std::string& folder, const std::string& name, const std::string& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0)
      ::_exit(2);
    ::_exit(::symlink(target.c_str(), (folder + "/" + name).c_str()) == 0 ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ForeignLinks, ALinkSetByAnotherUserInPlaceOfAFileOfTheLogIsNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the tests to run as root";
  struct Case {
    const char* name;
    mode_t folder_mode;
    std::string refusal;  // what the runner is told
  };
  const std::vector<Case> cases = {
      {"PACERY.RUN", 01777, "PACERY.RUN: a link, not a file"},
      {"RACES.RUN", 01777, "RACES.RUN: a link, not a file"},
      {"PACERY.JNL", 01777, "PACERY.JNL: a link, not a file"},
      {"PACERY.LCK", 01777, "PACERY.LCK"},
      {"PACERY.RUN", 0777, "is open to other users' writing; chmod go-w "},
      {"PACERY.RUN", 0773, "is open to other users' writing; chmod go-w "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in a folder of mode " + std::to_string(c.folder_mode));
    TempDir runner;
    runner.Write("letter.txt", "dear");
    TempDir dir;
    testing::WriteLogFiles(dir, {{2026, 3, 1, 500, 2400, ""}});
    std::filesystem::remove(dir.Path() + "/" + c.name);
    ASSERT_EQ(::chmod(dir.Path().c_str(), c.folder_mode), 0);
    ::chmod(runner.Path().c_str(), 0755);
    ASSERT_TRUE(LinkAsAnotherUser(dir.Path(), c.name, runner.Path() + "/letter.txt"));
    const std::string csv = runner.Path() + "/new.csv";
    runner.Write("new.csv", "date,miles,km,time,pace,race\n2026-03-02,6.00,9.66,0:48:00,8:00,\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"import", csv}, {"import", "--dry-run", csv}, {"export", "-"}}) {
      const ProgramRun run = RunProgram(dir.Path(), args);
      EXPECT_EQ(run.status, 1) << args[0] << ": " << run.out << run.err;
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << args[0] << ": " << run.err;
    }
    EXPECT_EQ(runner.Read("letter.txt"), "dear");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/" + c.name));
    EXPECT_EQ(std::filesystem::exists(dir.Path() + "/PACERY.JNL"), std::string(c.name) == "PACERY.JNL");
  }
}

}  // namespace
}  // namespace pacery
