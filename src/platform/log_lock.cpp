#include "platform/log_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/host.h"

namespace pacery {

namespace {

constexpr std::size_t kPidBytes = 32;
// The record locks sit past any process id, where the flock of the log lock does not reach:
// the id's byte keeps writing and reading the id apart from a refusal; the hold's byte keeps
// the log still.
constexpr off_t kIdByte = kPidBytes;
constexpr off_t kHoldByte = kPidBytes + 1;
// The id with its host name; record locks take no room from the bytes they lock.
constexpr std::size_t kIdTextBytes = 512;
// A holder that went between the refusal and the reading of its id is gone: try again, a few times.
constexpr int kAttempts = 8;
// Private to the runner: anyone who may read the file may lock its bytes.
constexpr mode_t kLockFileMode = 0600;
// A Pacery's own hold lasts moments; one held longer is held by something else, which could
// hold it for ever.
constexpr std::chrono::seconds kLongestWait{10};
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{25};

std::string LockPath(const std::string& directory) { return directory + "/" + std::string(kLockFile); }

struct flock ByteLock(off_t byte, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return lock;
}

// The process that holds a lock in the way of `type` on the byte, where the system tells it
// (a lock of an open file description has none); 0 otherwise.
long ByteHolder(int fd, off_t byte, short type) {
  struct flock lock = ByteLock(byte, type);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
  return lock.l_pid > 0 ? lock.l_pid : 0;
}

std::string HeldByAnother(long pid) {
  std::string message(kHeldNotice);
  if (pid > 0) message += " (PROCESS " + std::to_string(pid) + ")";
  return message;
}

// Sets or clears a record lock on one byte of the open file description, waiting for it no
// longer than kLongestWait.
Status LockByte(int fd, off_t byte, short type) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  std::chrono::milliseconds pause = kFirstPause;
  while (true) {
    struct flock lock = ByteLock(byte, type);
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return {};
    if (errno != EINTR && errno != EAGAIN && errno != EACCES) {
      return Status::Failure("cannot lock " + std::string(kLockFile) + ": " + std::strerror(errno));
    }
    if (errno != EINTR && std::chrono::steady_clock::now() >= deadline) {
      return Status::Failure(HeldByAnother(ByteHolder(fd, byte, type)));
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestPause);
  }
}

// Why the lock file could not be opened, with errno kept as the opening left it: it tells
// whether the file may be opened for reading instead, or is not there at all.
Status NotOpened(std::string_view reason, int error_number) {
  Status failure = Status::Failure("cannot open " + std::string(kLockFile) + ": " + std::string(reason));
  errno = error_number;
  return failure;
}

// Opens the lock file: never through a link, never a pipe or a device, whose opening or
// locking could wait for ever.
Result<int> OpenLockFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockFileMode);
  if (fd < 0) return NotOpened(std::strerror(errno), errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return NotOpened("not a file", EINVAL);
  }
  // One an older Pacery made readable by all is made the runner's alone at the next change.
  if ((flags & O_ACCMODE) == O_RDWR && (status.st_mode & 07777) != kLockFileMode &&
      status.st_uid == ::geteuid())
    ::fchmod(fd, kLockFileMode);
  return fd;
}

// The Pacery the lock file names: its process id and the computer it runs on.
struct Holder {
  long pid = 0;  // 0: none, or one that is gone
  std::string host;
};

// The holder the file names. A process of this computer counts only while it lives; one of
// another computer (a lock file on a folder it shares) cannot be looked at and is named as
// it stands. A file without a host is one this computer wrote.
Holder HolderOf(int fd) {
  char text[kIdTextBytes] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  Holder holder;
  const auto [end, failure] = std::from_chars(text, text + n, holder.pid);
  if (failure != std::errc() || holder.pid <= 0) return {};
  if (end < text + n && *end == ' ') {
    const char* host_end = end + 1;
    while (host_end < text + n && *host_end != '\n') ++host_end;
    holder.host.assign(end + 1, host_end);
  }
  if (!holder.host.empty() && holder.host != HostName()) return holder;
  holder.host.clear();
  if (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno != EPERM) return {};
  return holder;
}

std::string InUse(const Holder& holder) {
  std::string message = "the log in this folder is in use by another Pacery";
  if (holder.pid > 0) {
    message +=
        " (process " + std::to_string(holder.pid) + (holder.host.empty() ? "" : " on " + holder.host) + ")";
  }
  return message;
}

// The id is "PID HOST": a lock file that travelled with a synced folder names a computer
// where its process id means nothing here.
void WritePid(int fd) {
  const std::string text = std::to_string(::getpid()) + " " + HostName() + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

bool TryFlock(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// One try at the log lock with the id's byte held, so that the id and the flock change
// together: a holder writes its id before it lets the byte go, and clears it only while
// holding the byte, so a refused Pacery that holds the byte always finds the holder's id.
// 1 taken, 0 refused with `holder` set, -1 failed.
int TryLogLock(int fd, bool can_write, Holder& holder) {
  const bool guarded = can_write && LockByte(fd, kIdByte, F_WRLCK).ok();
  int outcome = 1;
  if (TryFlock(fd)) {
    if (can_write) WritePid(fd);
  } else if (errno == EWOULDBLOCK) {
    holder = HolderOf(fd);
    outcome = 0;
  } else {
    outcome = -1;
  }
  if (guarded) (void)LockByte(fd, kIdByte, F_UNLCK);
  return outcome;
}

}  // namespace

LogLock::~LogLock() { Release(); }

Status LogLock::Acquire(const std::string& directory) {
  Release();
  const std::string path = LockPath(directory);
  Result<int> opened = OpenLockFile(path, O_RDWR | O_CREAT);
  const bool can_write = opened.ok();
  if (!opened.ok() && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    opened = OpenLockFile(path, O_RDONLY);
    if (!opened.ok() && errno == ENOENT) return {};
  }
  if (!opened.ok()) return opened.status();
  const int fd = *opened;
  Holder holder;
  int outcome = 0;
  // A refusal without an id is one whose holder ended meanwhile: the lock is free again.
  for (int attempt = 0;
       attempt < kAttempts && (outcome = TryLogLock(fd, can_write, holder)) == 0 && holder.pid == 0;
       ++attempt) {
  }
  if (outcome != 1) {
    const std::string refusal =
        outcome == 0 ? InUse(holder) : "cannot lock " + std::string(kLockFile) + ": " + std::strerror(errno);
    ::close(fd);
    return Status::Failure(refusal);
  }
  fd_ = fd;
  return {};
}

void LogLock::Release() {
  if (fd_ < 0) return;
  // The id goes before the lock, with its byte held, so that a later refusal never names a
  // process that is done and a refusal under way still finds it. The flock is let go before
  // the byte: closing drops the record locks first, and a Pacery that took the byte in that
  // gap would find the log still locked and no id in the file.
  if (LockByte(fd_, kIdByte, F_WRLCK).ok()) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
  }
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

LogHold::~LogHold() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<LogHold>> LogHold::Take(const std::string& directory, LockKind kind) {
  std::string path = LockPath(directory);
  const bool exclusive = kind == LockKind::Exclusive;
  const Result<int> opened = OpenLockFile(path, exclusive ? O_RDWR | O_CREAT : O_RDONLY);
  if (!opened.ok() && !exclusive && errno == ENOENT)
    return std::unique_ptr<LogHold>(new LogHold(std::move(path), -1));
  if (!opened.ok()) return opened.status();
  if (Status locked = LockByte(*opened, kHoldByte, exclusive ? F_WRLCK : F_RDLCK); !locked.ok()) {
    ::close(*opened);
    return locked;
  }
  return std::unique_ptr<LogHold>(new LogHold(std::move(path), *opened));
}

bool LogHold::Disturbed() const {
  struct stat status {};
  return fd_ < 0 && ::lstat(path_.c_str(), &status) == 0;
}

}  // namespace pacery
