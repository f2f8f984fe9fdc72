// The printer device: the report is piped to the system's print spooler, `lp` or else
// `lpr`, found on the PATH and started directly (no shell sees the text).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/files.h"

extern char** environ;

namespace pacery {

namespace {

class SpoolerPipe : public File {
 public:
  SpoolerPipe(int fd, pid_t child) : fd_(fd), child_(child) {}
  ~SpoolerPipe() override { Close(); }

  bool ReadAt(std::int64_t, std::size_t, std::string&) override {
    error_ = "the printer cannot be read";
    return false;
  }
  bool WriteAt(std::int64_t, std::string_view bytes) override { return Append(bytes); }
  bool Append(std::string_view bytes) override {
    if (WriteEveryByte(fd_, bytes)) return true;
    error_ = "printer not ready";
    return false;
  }
  bool Sync() override { return true; }
  bool Close() override {
    if (child_ < 0) return error_.empty();
    ::close(fd_);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      error_ = "printer not ready";
      return false;
    }
    return true;
  }
  std::int64_t Size() override { return 0; }

 private:
  int fd_;
  pid_t child_;
};

}  // namespace

std::unique_ptr<File> DiskFileSystem::OpenPrinter(std::string& error) {
  // A spooler that stops reading must not kill the program with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  for (const char* spooler : {"lp", "lpr"}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) break;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    char* argv[] = {const_cast<char*>(spooler), nullptr};
    int rc = ::posix_spawnp(&child, spooler, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc == 0) return std::make_unique<SpoolerPipe>(fds[1], child);
    ::close(fds[1]);
  }
  error = "no printer (lp or lpr) found";
  return nullptr;
}

}  // namespace pacery
