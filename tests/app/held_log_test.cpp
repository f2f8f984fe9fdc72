// A log whose lock file another program holds, on the real program: no change and no
// reading waits longer than ten seconds, the change then writes nothing and says who holds
// the log where the system can tell, and a lock file that is a pipe or a link is refused at
// once. A hold let go before the ten seconds are out is waited for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

constexpr off_t kHoldByte = 33;  // the byte of PACERY.LCK a change holds
constexpr const char* kHeld = "LOG HELD BY ANOTHER PROGRAM";

// A log of one run, with its lock file, and a CSV of another run beside it.
void MakeLog(const TempDir& dir) {
  testing::WriteLogFiles(dir, {{2026, 3, 1, 500, 2400, ""}});
  dir.Write("PACERY.LCK", "");
  ::chmod((dir.Path() + "/PACERY.LCK").c_str(), 0600);
}

std::string NewRunCsv(const TempDir& dir) {
  const std::string path = dir.Path() + "/new.csv";
  dir.Write("new.csv", "date,miles,km,time,pace,race\n2026-03-02,6.00,9.66,0:48:00,8:00,\n");
  return path;
}

// A process that holds a record lock of `type` on the hold byte, as any program that can
// open the file may: a classic lock, whose holder the system names, or one of an open file
// description, whose holder it does not. It lets go after `hold_ms`, or when killed.
struct ForeignHolder {
  pid_t pid = -1;
  ForeignHolder(const std::string& lock_path, short type, bool classic, int hold_ms) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(lock_path.c_str(), type == F_RDLCK ? O_RDONLY : O_RDWR);
      struct flock lock {};
      lock.l_type = type;
      lock.l_whence = SEEK_SET;
      lock.l_start = kHoldByte;
      lock.l_len = 1;
      const char taken = fd >= 0 && ::fcntl(fd, classic ? F_SETLK : F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
      [[maybe_unused]] const ssize_t n = ::write(ready[1], &taken, 1);
      ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char taken = 'n';
    if (::read(ready[0], &taken, 1) != 1 || taken != 'y') pid = -1;
    ::close(ready[0]);
  }
  ~ForeignHolder() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

struct TimedRun {
  ProgramRun run;
  double seconds = 0;
};

TimedRun Timed(const std::string& dir, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  TimedRun timed{RunProgram(dir, args), 0};
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return timed;
}

// Each case at once, as each waits ten seconds: an import under a classic and under an
// open-file read lock, an export under a write lock, and an import whose holder lets go at
// eight seconds.
TEST(HeldLog, NoChangeOrReadingWaitsLongerThanTenSeconds) {
  struct Case {
    const char* what;
    short type;
    bool classic;
    int hold_ms;
    bool import;
    TempDir dir;
    std::string before;
    std::unique_ptr<ForeignHolder> holder;
    std::future<TimedRun> result;
  };
  std::vector<std::unique_ptr<Case>> cases;
  const auto add = [&](const char* what, short type, bool classic, int hold_ms, bool import) {
    auto c = std::make_unique<Case>();
    c->what = what;
    c->type = type;
    c->classic = classic;
    c->hold_ms = hold_ms;
    c->import = import;
    cases.push_back(std::move(c));
  };
  add("an import under a classic read lock", F_RDLCK, true, 60000, true);
  add("an import under an open file's read lock", F_RDLCK, false, 60000, true);
  add("an export under a write lock", F_WRLCK, true, 60000, false);
  add("an import whose holder lets go at 8 s", F_RDLCK, true, 8000, true);
  for (auto& c : cases) {
    MakeLog(c->dir);
    c->before = c->dir.Read("PACERY.RUN");
    const std::string csv = NewRunCsv(c->dir);
    c->holder =
        std::make_unique<ForeignHolder>(c->dir.Path() + "/PACERY.LCK", c->type, c->classic, c->hold_ms);
    ASSERT_GT(c->holder->pid, 0) << c->what;
    const std::vector<std::string> args =
        c->import ? std::vector<std::string>{"import", csv} : std::vector<std::string>{"export", "-"};
    c->result = std::async(std::launch::async, Timed, c->dir.Path(), args);
  }
  for (auto& c : cases) {
    const TimedRun timed = c->result.get();
    SCOPED_TRACE(c->what);
    if (c->hold_ms < 10000) {
      EXPECT_EQ(timed.run.status, 0) << timed.run.err;
      EXPECT_GE(timed.seconds, c->hold_ms / 1000.0 - 0.5);
      EXPECT_NE(c->dir.Read("PACERY.RUN"), c->before);
      continue;
    }
    EXPECT_EQ(timed.run.status, 1);
    EXPECT_GE(timed.seconds, 9.5);
    EXPECT_LT(timed.seconds, 14.0);
    EXPECT_NE(timed.run.err.find(kHeld), std::string::npos) << timed.run.err;
    const std::string named = "(PROCESS " + std::to_string(c->holder->pid) + ")";
    EXPECT_EQ(timed.run.err.find(named) != std::string::npos, c->classic) << timed.run.err;
    EXPECT_EQ(timed.run.out.find("2026-03-01"), std::string::npos);
    EXPECT_EQ(c->dir.Read("PACERY.RUN"), c->before);
    EXPECT_FALSE(c->dir.Exists("PACERY.JNL"));
  }
}

// A lock file that is a pipe or a link is refused at once, by readers and changes alike, and
// nothing is written.
TEST(HeldLog, ALockFileThatIsNoFileIsRefusedAtOnce) {
  for (const bool fifo : {true, false}) {
    TempDir dir;
    testing::WriteLogFiles(dir, {{2026, 3, 1, 500, 2400, ""}});
    const std::string before = dir.Read("PACERY.RUN");
    const std::string lock = dir.Path() + "/PACERY.LCK";
    TempDir elsewhere;
    elsewhere.Write("target", "");
    ASSERT_EQ(
        fifo ? ::mkfifo(lock.c_str(), 0600) : ::symlink((elsewhere.Path() + "/target").c_str(), lock.c_str()),
        0);
    const std::string csv = NewRunCsv(dir);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", "-"}, {"import", "--dry-run", csv}, {"import", csv}}) {
      const TimedRun timed = Timed(dir.Path(), args);
      SCOPED_TRACE(args[0] + " " + args[1] + (fifo ? " with a pipe" : " with a link"));
      EXPECT_EQ(timed.run.status, 1) << timed.run.err;
      EXPECT_LT(timed.seconds, 5.0);
      EXPECT_EQ(timed.run.err.find('\n'), timed.run.err.size() - 1) << timed.run.err;
      EXPECT_NE(timed.run.err.find("PACERY.LCK"), std::string::npos) << timed.run.err;
      EXPECT_EQ(dir.Read("PACERY.RUN"), before);
      EXPECT_EQ(elsewhere.Read("target"), "");
    }
  }
}

// The lock file a change makes is the runner's alone: whoever may read it may hold the log.
// One an older version made readable by all is made so at the next change; a reader leaves it.
TEST(HeldLog, TheLockFileIsMadeForTheRunnerAlone) {
  TempDir dir;
  TempDir older;
  const std::string csv = NewRunCsv(dir);
  older.Write("PACERY.LCK", "");
  const std::string older_lock = older.Path() + "/PACERY.LCK";
  ASSERT_EQ(::chmod(older_lock.c_str(), 0644), 0);
  const auto mode = [](const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
  };
  EXPECT_EQ(RunProgram(older.Path(), {"export", "-"}).status, 0);
  EXPECT_EQ(mode(older_lock), 0644u);
  for (const TempDir* log : {&dir, &older}) {
    const ProgramRun run = RunProgram(log->Path(), {"import", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(mode(log->Path() + "/PACERY.LCK"), 0600u) << log->Path();
  }
}

}  // namespace
}  // namespace pacery
