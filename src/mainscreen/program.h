// The state of one run of the program: the platform it runs on, the log, the window of
// the run list and the two flags the main loop shares with the functions it calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "store/tables.h"

namespace pacery {

// The version the title screen and --version show.
inline constexpr std::string_view kVersion = "2.2";

// The first and last run index the run list shows; an empty log gives 0 and -1.
struct Window {
  int top = 0;
  int bottom = -1;
};

struct Program {
  explicit Program(Platform& platform) : io(platform) {}

  Platform& io;
  Log log;
  Window ListWindow;
  int QuitFlag = 0;
  int RedrawFlag = 0;
  // A failure of a file or device, shown in the status box until the next key.
  std::string notice;

  Console& console() { return io.console(); }
  Keyboard& keyboard() { return io.keyboard; }
};

// The window moves of the run list: onto the newest runs, back and forward by n runs.
void ShowNewest(Window& window, int last_run);
void MoveBack(Window& window, int last_run, int n);
void MoveForward(Window& window, int last_run, int n);

}  // namespace pacery
