/*
 * Each move sets one end of the window, keeps it within the log and derives the other from
 * kListRows.
 */
#include <algorithm>

#include "mainscreen/program.h"
#include "mainscreen/run_list.h"

namespace pacery {

// An empty log, with last_run -1, gives 0 and -1.
void ShowNewest(Window& window, int last_run) {
  window.bottom = last_run;
  window.top = std::max(last_run - (kListRows - 1), 0);
}

void MoveBack(Window& window, int last_run, int n) {
  window.top = std::max(window.top - n, 0);
  window.bottom = std::min(window.top + kListRows - 1, last_run);
}

void MoveForward(Window& window, int last_run, int n) {
  window.bottom = std::min(window.bottom + n, last_run);
  window.top = std::max(window.bottom - (kListRows - 1), 0);
}

}  // namespace pacery
