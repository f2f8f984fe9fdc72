/*
 * Gives the terminal back when a signal ends the program. InstallTerminalRestorer saves the modes
 * and sets the handlers, ArmTerminalRestorer then adds the bytes to write, and RestoreTerminal
 * uses both at most once per installation, guarded by pending_restore. Arming must follow
 * installing, which empties the reset bytes. BeginWaiting and EndWaiting tell the handlers whether
 * an ending signal may act at once or must be held.
 */
#include "display/terminal/restorer.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/descriptor.h"

namespace pacery {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kSignalStatusBase = 128;
// Fixed storage, so a handler allocates nothing; ArmTerminalRestorer cuts off what goes beyond it.
constexpr std::size_t kResetCapacity = 512;
// Room to run the handler after a stack overflow.
constexpr std::size_t kAlternateStackBytes = std::size_t{64} * 1024;

// Written before the handlers are installed and read only by them afterwards.
struct RestoreState {
  int in_fd = -1;
  int out_fd = -1;
  termios saved_modes{};
  bool have_modes = false;
  std::array<char, kResetCapacity> reset{};
  std::size_t reset_length = 0;
};

RestoreState state;
volatile std::sig_atomic_t installed = 0;
volatile std::sig_atomic_t pending_restore = 0;
volatile std::sig_atomic_t waiting = 0;
volatile std::sig_atomic_t held_signal = 0;
alignas(16) std::array<char, kAlternateStackBytes> alternate_stack;

// Uses _exit because exit would run cleanup that is not allowed in a signal handler. SIGTERM (15)
// gives status 143.
[[noreturn]] void EndNow(int signal_number) {
  RestoreTerminal();
  ::_exit(kSignalStatusBase + signal_number);
}

// The first signal while busy is only noted and starts the grace alarm. A second ends the program
// under the first one's number: SIGTERM, then SIGINT, still gives 143.
void OnEndingSignal(int signal_number) {
  if (waiting != 0 || held_signal != 0) EndNow(held_signal != 0 ? held_signal : signal_number);
  held_signal = signal_number;
  ::alarm(kEndingGraceSeconds);
}

// The grace for a held signal is over.
void OnAlarm(int) { EndNow(held_signal != 0 ? held_signal : SIGALRM); }

void OnFatalSignal(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  // The handler was reset on entry, so this ends the program the default way.
  std::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
  errno = saved_errno;
}

void Catch(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Blocks the other signals while a handler runs, so two handlers never interleave on the shared
  // flags.
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

void Default(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallTerminalRestorer(int in_fd, int out_fd) {
  state.in_fd = in_fd;
  state.out_fd = out_fd;
  // Fails when in_fd is no terminal; a restore then leaves the modes alone.
  state.have_modes = ::tcgetattr(in_fd, &state.saved_modes) == 0;
  state.reset_length = 0;
  pending_restore = 1;

  stack_t stack{};
  stack.ss_sp = alternate_stack.data();
  stack.ss_size = alternate_stack.size();
  sigaltstack(&stack, nullptr);
  for (int signal_number : kEndingSignals) Catch(signal_number, OnEndingSignal, SA_ONSTACK);
  Catch(SIGALRM, OnAlarm, SA_ONSTACK);
  for (int signal_number : kFatalSignals) {
    Catch(signal_number, OnFatalSignal, SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
  }
  installed = 1;
}

void ArmTerminalRestorer(std::string_view reset_bytes) {
  const std::size_t length = std::min(reset_bytes.size(), state.reset.size());
  std::memcpy(state.reset.data(), reset_bytes.data(), length);
  state.reset_length = length;
}

void RestoreTerminal() {
  if (pending_restore == 0) return;
  // Cleared before the work, so a handler that interrupts it does not write the bytes again.
  pending_restore = 0;
  if (state.reset_length > 0) WriteEveryByte(state.out_fd, {state.reset.data(), state.reset_length});
  if (state.have_modes) ::tcsetattr(state.in_fd, TCSANOW, &state.saved_modes);
}

void RemoveTerminalRestorer() {
  pending_restore = 0;
  if (installed == 0) return;
  ::alarm(0);
  // The alarm is cancelled before SIGALRM gets its default back, as that default would end the
  // program.
  for (int signal_number : kEndingSignals) Default(signal_number);
  Default(SIGALRM);
  for (int signal_number : kFatalSignals) Default(signal_number);
  installed = 0;
}

void BeginWaiting() {
  // Set before the check: a signal landing between the two lines then ends the program from its
  // handler. The other way round it would be held while the program already waits.
  waiting = 1;
  if (held_signal != 0) EndNow(held_signal);
}

void EndWaiting() { waiting = 0; }

}  // namespace pacery
