#include "display/terminal/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "display/terminal/curses_screen.h"
#include "display/terminal/pixel_image.h"
#include "display/terminal/restorer.h"
#include "display/terminal/terminal_device.h"
#include "display/terminal/terminal_type.h"
#include "platform/descriptor.h"

namespace pacery {

namespace {

// Long enough for a terminal across a network to answer, short enough not to be noticed.
constexpr int kQueryTimeoutMs = 300;
constexpr std::size_t kReadChunk = 256;

// Asks the terminal which pixel images it shows and whether it has kitty's keyboard
// protocol. The Linux console prints what it does not understand, so it is not asked.
QueryReplies QueryTerminal(CursesScreen& screen) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || std::strncmp(type, "linux", 5) == 0) return {};
  WriteEveryByte(STDOUT_FILENO, TerminalQuery());
  std::string replies;
  QueryReplies parsed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  while (!parsed.complete) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&input, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[kReadChunk];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) break;
    replies.append(chunk, static_cast<std::size_t>(got));
    parsed = ParseQueryReplies(replies);
  }
  // Keys typed while the answers came go back to the library; a late answer is dropped there.
  screen.GiveBack(parsed.complete ? parsed.other : replies);
  return parsed;
}

}  // namespace

namespace {
bool OnATerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }
}  // namespace

Status TerminalTypeCanShowPacery() {
  return OnATerminal() ? CanShowPacery(nullptr, STDOUT_FILENO) : Status();
}

Result<std::unique_ptr<Device>> OpenTerminal() {
  if (!OnATerminal()) return Status::Failure("standard input and output must be a terminal");
  std::setlocale(LC_ALL, "");
  // Before the library starts, so that it leaves these signals to the restorer.
  InstallTerminalRestorer(STDIN_FILENO, STDOUT_FILENO);
  std::unique_ptr<CursesScreen> screen;
  try {
    screen = std::make_unique<CursesScreen>(stdout, stdin, nullptr);
  } catch (const std::runtime_error& failure) {
    RemoveTerminalRestorer();
    return Status::Failure(failure.what());
  }
  ArmTerminalRestorer(screen->ResetSequence());
  screen->Begin();
  const QueryReplies replies = QueryTerminal(*screen);
  screen->SetPixelProtocol(replies.protocol);
  if (replies.kitty_keys) {
    screen->TakeKittyKeys();
    ArmTerminalRestorer(screen->ResetSequence());
  }
  return std::unique_ptr<Device>(std::make_unique<TerminalDevice>(std::move(screen)));
}

}  // namespace pacery
