// The log lock: one Pacery that may change the log at a time, any number that only read it,
// the refusal naming the holder's process, and no lock outliving a process that crashed.
#include "platform/log_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ordinary_user.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;

bool Take(const TempDir& dir, LogLock& lock, LockKind kind, std::string* message = nullptr) {
  std::string error;
  const bool taken = lock.Acquire(dir.Path(), kind, error);
  if (message) *message = error;
  return taken;
}

TEST(LogLock, OneChangerAtATimeAndAnyNumberOfReaders) {
  TempDir dir;
  LogLock first;
  LogLock second;
  std::string message;
  ASSERT_TRUE(Take(dir, first, LockKind::Exclusive));
  EXPECT_FALSE(Take(dir, second, LockKind::Exclusive, &message));
  EXPECT_EQ(message, "the log in this directory is in use by another Pacery (process " +
                         std::to_string(::getpid()) + ")");
  EXPECT_FALSE(Take(dir, second, LockKind::Shared));
  first.Release();

  LogLock third;
  ASSERT_TRUE(Take(dir, first, LockKind::Shared));
  ASSERT_TRUE(Take(dir, second, LockKind::Shared));
  // A reader leaves no process id, and the changer before it took its own away.
  EXPECT_FALSE(Take(dir, third, LockKind::Exclusive, &message));
  EXPECT_EQ(message, "the log in this directory is in use by another Pacery");
  first.Release();
  second.Release();
  EXPECT_TRUE(Take(dir, third, LockKind::Exclusive));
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
    const char taken = lock.Acquire(dir.Path(), LockKind::Exclusive, error) ? 'y' : 'n';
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
  EXPECT_FALSE(Take(dir, lock, LockKind::Shared, &message));
  EXPECT_NE(message.find("(process " + std::to_string(child) + ")"), std::string::npos) << message;
  ::close(release);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(Take(dir, lock, LockKind::Exclusive));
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
  // Its process id stays in the file; a reader holding the lock now must not be taken for it.
  LogLock reader;
  LogLock changer;
  std::string message;
  ASSERT_TRUE(Take(dir, reader, LockKind::Shared));
  EXPECT_FALSE(Take(dir, changer, LockKind::Exclusive, &message));
  EXPECT_EQ(message, "the log in this directory is in use by another Pacery");
  reader.Release();
  EXPECT_TRUE(Take(dir, changer, LockKind::Exclusive));
}

// Root writes into read-only directories, so the lock is taken by an ordinary user.
TEST(LogLock, AReadOnlyDirectoryWithoutALockFileIsNoHindrance) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  std::string why;
  const auto ran = testing::AsOrdinaryUser(dir, why, [&] {
    LogLock lock;
    std::string error;
    EXPECT_TRUE(lock.Acquire(dir.Path(), LockKind::Exclusive, error)) << error;
  });
  if (ran == testing::OrdinaryUser::Impossible) GTEST_SKIP() << why;
  EXPECT_FALSE(dir.Exists(kLockFile));
  ::chmod(dir.Path().c_str(), 0755);
}

}  // namespace
}  // namespace pacery
