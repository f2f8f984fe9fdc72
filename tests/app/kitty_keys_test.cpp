// The real program on a terminal of the test's own (a pty) that answers Pacery's questions as
// a terminal with kitty's keyboard protocol does, or as one without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "app/run_program.h"

namespace pacery {
namespace {

using testing::ExecProgram;
using testing::TempDir;

// Pacery on a pty of 43 x 80, in `directory`; what it sent is gathered by ReadUntil.
class PtyProgram {
 public:
  explicit PtyProgram(const std::string& directory) {
    winsize size{};
    size.ws_row = 43;
    size.ws_col = 80;
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ExecProgram({});
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && Status() < 0) ::kill(pid_, SIGKILL);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    if (terminal_ >= 0) ::close(terminal_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads until the program has sent `text` (true) or `seconds` have passed, or its terminal
  // is closed (false).
  bool ReadUntil(std::string_view text, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (sent_.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd input{terminal_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&input, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[4096];
      const ssize_t got = ::read(terminal_, chunk, sizeof chunk);
      if (got <= 0) return false;
      sent_.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(terminal_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The exit status once the program has ended within `seconds`, else -1.
  int Status(double seconds = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      ::usleep(10000);
    }
  }
  const std::string& Sent() const { return sent_; }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  std::string sent_;
};

constexpr std::string_view kKeyFlagsQuestion = "\x1b[?u";
constexpr std::string_view kDeviceAttributes = "\x1b[?62;22c";
constexpr std::string_view kKittyKeysOn = "\x1b[>1u";
constexpr std::string_view kKittyKeysOff = "\x1b[<u";
constexpr std::string_view kLeaveProgramScreen = "\x1b[?1049l";
constexpr std::string_view kMainScreenText = "QUIT/ABORT";

// A terminal that answers for the protocol gets it turned on, sends Esc in its form, and has
// it turned off again before Pacery gives the terminal's own screen back.
TEST(KittyKeysOnATerminal, TurnedOnWhereTheTerminalAnswersAndOffAtTheEnd) {
  TempDir dir;
  PtyProgram pacery(dir.Path());
  ASSERT_TRUE(pacery.ReadUntil(kKeyFlagsQuestion, 10)) << "Pacery asked for the keyboard flags";
  pacery.Type("\x1b[?0u" + std::string(kDeviceAttributes));
  ASSERT_TRUE(pacery.ReadUntil(kKittyKeysOn, 5));
  ASSERT_TRUE(pacery.ReadUntil(kMainScreenText, 15));
  pacery.Type("\x1b[27u");
  EXPECT_EQ(pacery.Status(5), 0);
  pacery.ReadUntil(kLeaveProgramScreen, 2);
  const std::string& sent = pacery.Sent();
  const std::size_t off = sent.rfind(kKittyKeysOff);
  ASSERT_NE(off, std::string::npos);
  EXPECT_GT(off, sent.find(kKittyKeysOn));
  EXPECT_LT(off, sent.rfind(kLeaveProgramScreen));
}

// A terminal that answers only the device attributes keeps its keys as they were, and the
// lone Esc byte still ends Pacery.
TEST(KittyKeysOnATerminal, LeftOffWhereTheTerminalDoesNotAnswer) {
  TempDir dir;
  PtyProgram pacery(dir.Path());
  ASSERT_TRUE(pacery.ReadUntil(kKeyFlagsQuestion, 10));
  pacery.Type(kDeviceAttributes);
  ASSERT_TRUE(pacery.ReadUntil(kMainScreenText, 15));
  pacery.Type("\x1b");
  EXPECT_EQ(pacery.Status(5), 0);
  pacery.ReadUntil(kLeaveProgramScreen, 2);
  EXPECT_EQ(pacery.Sent().find(kKittyKeysOn), std::string::npos);
  EXPECT_EQ(pacery.Sent().find(kKittyKeysOff), std::string::npos);
}

}  // namespace
}  // namespace pacery
