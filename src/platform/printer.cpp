// The printer device: the report is piped to the system's print spooler, `lp` or else
// `lpr`, found on the PATH and started directly (no shell sees the text). A spooler gets a
// few seconds to take the report and finish; one that does not is ended, with everything
// it started, so that a hanging printer never holds the program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/descriptor.h"
#include "platform/files.h"

extern char** environ;

namespace pacery {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kNotReady = "printer not ready";
constexpr std::string_view kNoAnswer = "printer did not answer";
// How often a spooler that has its report is looked at until it finishes.
constexpr auto kExitPoll = std::chrono::milliseconds(10);

class SpoolerPipe : public File {
 public:
  SpoolerPipe(int fd, pid_t child, Clock::time_point deadline)
      : fd_(fd), child_(child), deadline_(deadline) {}
  ~SpoolerPipe() override { (void)Close(); }

  Result<std::string> ReadAt(std::int64_t, std::size_t) override {
    return Result<std::string>::Failure("the printer cannot be read");
  }
  Status WriteAt(std::int64_t, std::string_view bytes) override { return Append(bytes); }
  Status Append(std::string_view bytes) override {
    if (!failure_.ok()) return failure_;
    if (WriteEveryByteBefore(fd_, bytes, deadline_)) return {};
    return failure_ = Status::Failure(std::string(errno == ETIMEDOUT ? kNoAnswer : kNotReady));
  }
  Status Sync() override { return failure_; }
  Status Close() override {
    if (child_ < 0) return failure_;
    ::close(fd_);
    const std::optional<int> status = failure_.ok() ? WaitForExit() : std::nullopt;
    if (!status) EndSpooler();
    child_ = -1;
    if (failure_.ok() && !status) failure_ = Status::Failure(std::string(kNoAnswer));
    if (failure_.ok() && (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)) {
      failure_ = Status::Failure(std::string(kNotReady));
    }
    return failure_;
  }
  std::int64_t Size() override { return 0; }

 private:
  // The spooler's exit status once it has finished, or nothing when the deadline came first.
  std::optional<int> WaitForExit() {
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_) return status;
      if (done < 0 && errno != EINTR) return 0;  // not ours to wait for any more
      if (Clock::now() >= deadline_) return std::nullopt;
      std::this_thread::sleep_for(kExitPoll);
    }
  }
  // Its process group holds whatever it started, which goes with it.
  void EndSpooler() {
    ::kill(-child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  int fd_;
  pid_t child_;
  Clock::time_point deadline_;
  Status failure_;  // the first, after which the spooler is given nothing more
};

}  // namespace

Result<std::unique_ptr<File>> DiskFileSystem::OpenPrinter() {
  // A spooler that stops reading must not kill the program with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(printer_wait_));
  for (const char* spooler : {"lp", "lpr"}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) break;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A process group of its own, so that a spooler that hangs can be ended with its children.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    char* argv[] = {const_cast<char*>(spooler), nullptr};
    int rc = ::posix_spawnp(&child, spooler, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc == 0) {
      ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
      return std::unique_ptr<File>(std::make_unique<SpoolerPipe>(fds[1], child, deadline));
    }
    ::close(fds[1]);
  }
  return Status::Failure("no printer (lp or lpr) found");
}

}  // namespace pacery
