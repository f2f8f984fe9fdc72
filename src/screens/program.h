// The state of one run of the program: the surroundings it runs in, the log, the window of
// the run list and the notice waiting in the status box.
#pragma once

#include <string>
#include <string_view>

#include "display/surroundings.h"
#include "screens/run_search.h"
#include "store/dates.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

// The version the title screen and --version show.
inline constexpr std::string_view kVersion = "2.2";

// The first and last line a list screen shows of lines 0..last: the run list its runs, the
// race list its races, the help viewer its lines. An empty list gives 0 and -1.
struct Window {
  int top = 0;
  int bottom = -1;
};

struct ArrivingRuns;

struct Program {
  explicit Program(Surroundings& surroundings) : io(surroundings) {}

  Surroundings& io;
  Log log;
  Window ListWindow;  // the old program's name for the run list's window
  // A failure of a file or device, shown in the status box until the next key.
  std::string notice;
  // The day the weeks screen starts its weeks on, as the runner's setting asks.
  WeekStart week_start = WeekStart::Monday;
  // The unit every screen, the chart and the print-out show and take distances in.
  Units units = Units::Miles;
  // The text the runner looks for on the main screen, and where it was found.
  RunSearch search;
  // The runs new in the import sources, while the main loop watches them; none when it does not.
  ArrivingRuns* arriving = nullptr;

  Console& console() { return io.console(); }
  Keyboard& keyboard() { return io.keyboard; }
};

// The window moves of a list shown `rows` lines at a time: onto the newest lines, back by n
// (the top moves, the bottom follows) and forward by n (the bottom moves, the top follows).
void ShowNewest(Window& window, int last, int rows);
void MoveBack(Window& window, int last, int n, int rows);
void MoveForward(Window& window, int last, int n, int rows);
// Onto line `first` at the top, or as near the end as the window reaches.
void ShowFrom(Window& window, int last, int first, int rows);
// The same moves of the run list.
void ShowNewest(Window& window, int last_run);
void MoveBack(Window& window, int last_run, int n);
void MoveForward(Window& window, int last_run, int n);
void ShowFrom(Window& window, int last_run, int first);

}  // namespace pacery
