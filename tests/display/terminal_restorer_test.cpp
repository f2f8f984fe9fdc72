// Every way out puts the terminal back: a pseudo-terminal stands for the real one, its modes
// are changed as the terminal library would change them, and after the signal the modes must
// be the saved ones again and the reset bytes must have reached the terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "display/terminal/restorer.h"

namespace pacery {
namespace {

constexpr std::string_view kReset = "<reset>";

// The dying copy must share the parent's pseudo-terminal, so it is forked; it does no more
// than a signal handler could.
class TerminalRestorerTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

class PseudoTerminal {
 public:
  PseudoTerminal() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("no pty");
  }
  ~PseudoTerminal() {
    ::close(master_);
    ::close(slave_);
  }
  int Slave() const { return slave_; }
  bool Canonical() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
  }
  // What the program wrote to the terminal, as far as it has come.
  std::string Written() const {
    std::string bytes;
    char chunk[256];
    for (;;) {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(master_, &ready);
      timeval none{0, 100000};
      if (::select(master_ + 1, &ready, nullptr, nullptr, &none) <= 0) break;
      const ssize_t got = ::read(master_, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// What the library does to the terminal: no line editing, no echo.
void TakeOver(int fd) {
  termios modes{};
  ::tcgetattr(fd, &modes);
  cfmakeraw(&modes);
  ::tcsetattr(fd, TCSANOW, &modes);
}

void Start(int fd) {
  InstallTerminalRestorer(fd, fd);
  ArmTerminalRestorer(kReset);
  TakeOver(fd);
}

// A signal while the program waits for a key.
void EndBy(int fd, int signal_number) {
  Start(fd);
  BeginWaiting();
  ::raise(signal_number);
  // Not reached: the handler ends the program.
  ::_exit(99);
}

void Say(int fd, std::string_view text) {
  ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
}

TEST_F(TerminalRestorerTest, EndingSignalsRestoreAndExitWithTheSignalStatus) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Canonical());
    EXPECT_EXIT(EndBy(terminal.Slave(), signal_number), ::testing::ExitedWithCode(128 + signal_number), "");
    EXPECT_TRUE(terminal.Canonical()) << signal_number;
    EXPECT_NE(terminal.Written().find(kReset), std::string::npos) << signal_number;
  }
}

// Busy, perhaps writing the data files: the program goes on to its next wait and ends there.
TEST_F(TerminalRestorerTest, ASignalWhileBusyEndsTheProgramAtItsNextWait) {
  PseudoTerminal terminal;
  const int fd = terminal.Slave();
  EXPECT_EXIT(
      {
        Start(fd);
        ::raise(SIGTERM);
        Say(fd, "[busy]");
        BeginWaiting();
        ::_exit(99);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  const std::string written = terminal.Written();
  EXPECT_NE(written.find("[busy]" + std::string(kReset)), std::string::npos) << written;
  EXPECT_TRUE(terminal.Canonical());
}

TEST_F(TerminalRestorerTest, ASecondSignalOrTheGraceEndsABusyProgram) {
  PseudoTerminal terminal;
  const int fd = terminal.Slave();
  EXPECT_EXIT(
      {
        Start(fd);
        ::raise(SIGINT);
        Say(fd, "[busy]");
        ::raise(SIGTERM);
        ::_exit(99);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "");
  EXPECT_NE(terminal.Written().find("[busy]" + std::string(kReset)), std::string::npos);
  EXPECT_EXIT(
      {
        Start(fd);
        ::raise(SIGHUP);
        for (;;) ::pause();
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "");
  EXPECT_NE(terminal.Written().find(kReset), std::string::npos);
  EXPECT_TRUE(terminal.Canonical());
}

TEST_F(TerminalRestorerTest, CrashesRestoreAndThenDieOfTheirSignal) {
  for (int signal_number : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
    PseudoTerminal terminal;
    EXPECT_EXIT(EndBy(terminal.Slave(), signal_number), ::testing::KilledBySignal(signal_number), "");
    EXPECT_TRUE(terminal.Canonical()) << signal_number;
    EXPECT_NE(terminal.Written().find(kReset), std::string::npos) << signal_number;
  }
}

TEST_F(TerminalRestorerTest, AfterAnOrdinaryEndSignalsTakeTheirDefaults) {
  PseudoTerminal terminal;
  EXPECT_EXIT(
      {
        Start(terminal.Slave());
        RemoveTerminalRestorer();
        ::raise(SIGTERM);
        ::_exit(99);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(terminal.Written().find(kReset), std::string::npos);
}

}  // namespace
}  // namespace pacery
