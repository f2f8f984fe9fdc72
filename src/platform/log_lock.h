// One Pacery at a time on a log: a flock on "PACERY.LCK" beside the data files, exclusive
// for a Pacery that may change the log, shared for one that only reads it. The holder of an
// exclusive lock keeps its process id in the file, so a Pacery refused can name it. The lock
// dies with its process however that ends, so a crash never leaves the log locked.
#pragma once

#include <string>
#include <string_view>

namespace pacery {

inline constexpr std::string_view kLockFile = "PACERY.LCK";

enum class LockKind { Shared, Exclusive };

class LogLock {
 public:
  LogLock() = default;
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;
  ~LogLock();

  // Takes the lock on the log in `directory` without waiting. False when another Pacery
  // holds it, with a message that says so (naming its process when known), or when the
  // lock file cannot be opened for another reason. A directory where no lock file can be
  // made (read-only, and none there yet) is taken unlocked: no Pacery can change a log there.
  bool Acquire(const std::string& directory, LockKind kind, std::string& error);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool exclusive_ = false;
};

}  // namespace pacery
