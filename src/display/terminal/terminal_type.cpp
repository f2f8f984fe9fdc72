// The type's description is read through the low-level terminfo calls, apart from any
// screen already open, which keeps its own.
#include "display/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdint>
#include <cstdlib>

namespace pacery {

std::string CannotDrive(const char* terminal_type) {
  const char* type = terminal_type != nullptr ? terminal_type : std::getenv("TERM");
  return std::string("cannot drive a terminal of type \"") + (type != nullptr ? type : "") + "\"";
}

Status CanShowPacery(const char* terminal_type, int fd) {
  const char* type = terminal_type != nullptr ? terminal_type : std::getenv("TERM");
  if (type == nullptr || *type == '\0') return Status::Failure("the terminal type is not set (TERM)");
  TERMINAL* const open = cur_term;
  int status = 0;
  if (setupterm(type, fd, &status) != OK) {
    set_curterm(open);
    return Status::Failure(CannotDrive(type));
  }
  // Every screen is drawn by placing the cursor; a terminal that cannot would show nothing
  // while the keys still act.
  const char* place = tigetstr("cup");
  const bool places_cursor =
      place != nullptr && reinterpret_cast<std::intptr_t>(place) != -1 && *place != '\0';
  del_curterm(cur_term);
  set_curterm(open);
  if (places_cursor) return {};
  return Status::Failure(std::string("a terminal of type \"") + type +
                         "\" cannot place the cursor, which Pacery needs");
}

}  // namespace pacery
