// The log lock: one Pacery that may change the log at a time, the refusal naming the
// holder's process every time, however closely taking and leaving follow each other, and
// no lock outliving a process that crashed. The hold: readers beside each other, a reader
// waiting out a change, and no lock file made by one.
#include "platform/log_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/host.h"
#include "support/ordinary_user.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;

std::string InUseBy(long pid) {
  return "the log in this folder is in use by another Pacery (process " + std::to_string(pid) + ")";
}

bool Take(const TempDir& dir, LogLock& lock, std::string* message = nullptr) {
  const Status taken = lock.Acquire(dir.Path());
  if (message) *message = taken.Reason();
  return taken.ok();
}

// The hold, or null with why.
std::unique_ptr<LogHold> Hold(const TempDir& dir, LockKind kind, std::string& error) {
  Result<std::unique_ptr<LogHold>> hold = LogHold::Take(dir.Path(), kind);
  error = hold.Reason();
  return hold.ok() ? std::move(*hold) : nullptr;
}

TEST(LogLock, OneChangerAtATimeNamedInTheRefusal) {
  TempDir dir;
  LogLock first;
  LogLock second;
  std::string message;
  ASSERT_TRUE(Take(dir, first));
  EXPECT_FALSE(Take(dir, second, &message));
  EXPECT_EQ(message, InUseBy(::getpid()));
  first.Release();
  EXPECT_TRUE(Take(dir, second));
}

// A child that takes the lock and then either waits for a byte on a pipe or dies at once.
pid_t LockingChild(const TempDir& dir, bool crash, int& release_pipe) {
  int to_child[2];
  int ready[2];
  if (::pipe(to_child) != 0 || ::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(to_child[1]);
    ::close(ready[0]);
    LogLock lock;
    std::string error;
    const char taken = Take(dir, lock, &error) ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &taken, 1);
    if (crash) ::abort();
    char byte;
    n = ::read(to_child[0], &byte, 1);
    ::_exit(0);
  }
  char taken = 'n';
  [[maybe_unused]] const ssize_t n = ::read(ready[0], &taken, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::close(to_child[0]);
  release_pipe = to_child[1];
  return taken == 'y' ? pid : -1;
}

TEST(LogLock, TheRefusalNamesTheOtherProcess) {
  TempDir dir;
  int release = -1;
  const pid_t child = LockingChild(dir, false, release);
  ASSERT_GT(child, 0);
  LogLock lock;
  std::string message;
  EXPECT_FALSE(Take(dir, lock, &message));
  EXPECT_EQ(message, InUseBy(child));
  ::close(release);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(Take(dir, lock));
}

// Two processes take and leave the lock as fast as they can: every refusal either meets
// names the other, including those that fall between a holder's taking the lock and its
// writing its id, or between its clearing the id and its letting go.
TEST(LogLock, EveryRefusalNamesTheHolderHoweverCloseTheRace) {
  constexpr int kRounds = 3000;
  TempDir dir;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    int unnamed = 0;
    for (int i = 0; i < kRounds; ++i) {
      LogLock lock;
      std::string message;
      if (!Take(dir, lock, &message) && message != InUseBy(parent)) ++unnamed;
    }
    ::_exit(std::min(unnamed, 100));
  }
  ASSERT_GT(child, 0);
  int refused = 0;
  int unnamed = 0;
  for (int i = 0; i < kRounds; ++i) {
    LogLock lock;
    std::string message;
    if (Take(dir, lock, &message)) continue;
    ++refused;
    if (message != InUseBy(child)) ++unnamed;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "refusals in the child without the parent's id";
  EXPECT_EQ(unnamed, 0) << "of " << refused << " refusals";
}

TEST(LogLock, ACrashedHolderNeitherBlocksNorIsNamed) {
  TempDir dir;
  int release = -1;
  const pid_t child = LockingChild(dir, true, release);
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(release);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Its process id stays in the file; the lock is free all the same.
  LogLock changer;
  LogLock second;
  std::string message;
  ASSERT_TRUE(Take(dir, changer));
  EXPECT_FALSE(Take(dir, second, &message));
  EXPECT_EQ(message, InUseBy(::getpid()));
}

// Root writes into read-only directories, so the lock is taken by an ordinary user.
// The lock file as a holder left it, the flock held by the file descriptor returned (-1: none).
int HeldLockFile(const TempDir& dir, const std::string& id, bool held) {
  dir.Write("PACERY.LCK", id);
  if (!held) return -1;
  const int fd = ::open((dir.Path() + "/PACERY.LCK").c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(LogLock, ALockFileFromAnotherComputerIsNoPaceryHereAndAHolderThereIsNamed) {
  const std::string me = std::to_string(::getpid());
  const std::string here = HostName();
  // Synced from the laptop, naming a process id that lives here: the lock is free all the
  // same, and then names this process on this computer.
  {
    TempDir dir;
    HeldLockFile(dir, me + " laptop\n", false);
    LogLock lock;
    ASSERT_TRUE(Take(dir, lock));
    EXPECT_EQ(dir.Read("PACERY.LCK"), me + " " + here + "\n");
  }
  // Held (on a folder both computers reach) by a Pacery on the laptop: named with its computer,
  // whether or not a process of that number lives here.
  struct Case {
    std::string id;
    std::string refusal;
  } cases[] = {
      {"4194304 laptop\n", "the log in this folder is in use by another Pacery (process 4194304 on laptop)"},
      {me + " laptop\n", InUseBy(::getpid()).substr(0, InUseBy(::getpid()).size() - 1) + " on laptop)"},
      // This computer's own id is looked at: a process gone is no holder to name.
      {"4194304 " + here + "\n", "the log in this folder is in use by another Pacery"},
      {me + " " + here + "\n", InUseBy(::getpid())},
      {me + "\n", InUseBy(::getpid())},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const int holder = HeldLockFile(dir, c.id, true);
    ASSERT_GE(holder, 0);
    LogLock lock;
    std::string message;
    EXPECT_FALSE(Take(dir, lock, &message)) << c.id;
    EXPECT_EQ(message, c.refusal) << c.id;
    ::close(holder);
  }
}

TEST(LogLock, AReadOnlyDirectoryWithoutALockFileIsNoHindrance) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  std::string why;
  const auto ran = testing::AsOrdinaryUser(dir, why, [&] {
    LogLock lock;
    std::string error;
    EXPECT_TRUE(Take(dir, lock, &error)) << error;
  });
  if (ran == testing::OrdinaryUser::Impossible) GTEST_SKIP() << why;
  EXPECT_FALSE(dir.Exists(kLockFile));
  ::chmod(dir.Path().c_str(), 0755);
}

TEST(LogHold, AReaderMakesNoFileAndKnowsWhenAChangerMadeOne) {
  TempDir dir;
  std::string error;
  const auto reader = Hold(dir, LockKind::Shared, error);
  ASSERT_NE(reader, nullptr) << error;
  EXPECT_FALSE(dir.Exists(kLockFile));
  EXPECT_FALSE(reader->Disturbed());
  const auto change = Hold(dir, LockKind::Exclusive, error);
  ASSERT_NE(change, nullptr) << error;
  EXPECT_TRUE(dir.Exists(kLockFile));
  EXPECT_TRUE(reader->Disturbed());
}

TEST(LogHold, ReadersShareAndWaitOutAChangeBesideTheLogLock) {
  TempDir dir;
  LogLock screens;
  std::string error;
  ASSERT_TRUE(Take(dir, screens, &error));
  {
    const auto first = Hold(dir, LockKind::Shared, error);
    const auto second = Hold(dir, LockKind::Shared, error);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_FALSE(first->Disturbed());
  }
  auto change = Hold(dir, LockKind::Exclusive, error);
  ASSERT_NE(change, nullptr) << error;
  std::atomic<bool> read{false};
  std::thread reader([&] {
    std::string reader_error;
    const auto hold = Hold(dir, LockKind::Shared, reader_error);
    read = hold != nullptr;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(read) << "a reader went ahead in the middle of a change";
  change.reset();
  reader.join();
  EXPECT_TRUE(read);
}

}  // namespace
}  // namespace pacery
