// Two locks on "PACERY.LCK" beside the data files. The log lock: one Pacery at a time that
// may change the log (the screens, an import), a flock held from loading to the end; its
// holder keeps its process id and its computer's name in the file, so a Pacery refused can
// name it, and a lock file that came with a synced folder from another computer is never
// taken for a Pacery alive here (the flock is this computer's alone). The hold: taken
// shared around each reading of the log by a Pacery that only reads (an export, a dry run)
// and exclusive around each change, so that a reader beside the screens sees the log as it
// was before a change or after it, never half of one; an open-file-description record lock
// on one byte past the id, which waits rather than refuses, as a change takes moments, but
// never longer than ten seconds, as a foreign program may hold it for ever. Both
// die with their process however that ends, so a crash never leaves the log locked.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pacery {

inline constexpr std::string_view kLockFile = "PACERY.LCK";
// What a change or a reading says when the hold could not be had within ten seconds; the
// holder's process id follows where the system names it.
inline constexpr std::string_view kHeldNotice = "LOG HELD BY ANOTHER PROGRAM";

enum class LockKind { Shared, Exclusive };

class LogLock {
 public:
  LogLock() = default;
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;
  ~LogLock();

  // Takes the lock on the log in `directory` without waiting. A failure when another Pacery
  // holds it, with a message that says so and names its process, or when the lock file
  // cannot be opened for another reason. A directory where no lock file can be made
  // (read-only, and none there yet) is taken unlocked: no Pacery can change a log there.
  Status Acquire(const std::string& directory);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The log kept still while this lives: shared for a reader, exclusive for a change.
class LogHold {
 public:
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
  ~LogHold();

  // Waits up to ten seconds for the hold on the log in `directory`; a failure when the lock
  // file cannot be opened or locked or is no plain file. A reader makes no file: where there is no lock
  // file yet, no Pacery has changed the log since it was made, and the reader reads without one.
  static Result<std::unique_ptr<LogHold>> Take(const std::string& directory, LockKind kind);

  // For a reader that found no lock file: whether one has been made since, so that a change
  // may have begun while it read and it must read again.
  bool Disturbed() const;

 private:
  LogHold(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;  // -1 for a reader without a lock file
};

}  // namespace pacery
