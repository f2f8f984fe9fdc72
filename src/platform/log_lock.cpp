#include "platform/log_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace pacery {

namespace {

constexpr std::size_t kPidBytes = 32;

// The process id an exclusive holder wrote, when that process still lives; 0 otherwise (a
// shared holder writes none, and a crashed one leaves a stale one behind).
long HolderPid(int fd) {
  char text[kPidBytes] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  if (std::from_chars(text, text + n, pid).ec != std::errc() || pid <= 0) return 0;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return 0;
  return pid;
}

std::string InUse(int fd) {
  std::string message = "the log in this directory is in use by another Pacery";
  if (const long pid = HolderPid(fd); pid > 0) message += " (process " + std::to_string(pid) + ")";
  return message;
}

void WritePid(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

}  // namespace

LogLock::~LogLock() { Release(); }

bool LogLock::Acquire(const std::string& directory, LockKind kind, std::string& error) {
  Release();
  const std::string path = directory + "/" + std::string(kLockFile);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return true;
  }
  if (fd < 0) {
    error = "cannot open " + std::string(kLockFile) + ": " + std::strerror(errno);
    return false;
  }
  const int operation = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    error = errno == EWOULDBLOCK ? InUse(fd) : "cannot lock " + std::string(kLockFile) + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  exclusive_ = kind == LockKind::Exclusive;
  if (exclusive_) WritePid(fd_);
  return true;
}

void LogLock::Release() {
  if (fd_ < 0) return;
  // The id goes before the lock, so that a later refusal never names a process that is done.
  if (exclusive_) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
  }
  ::close(fd_);
  fd_ = -1;
  exclusive_ = false;
}

}  // namespace pacery
