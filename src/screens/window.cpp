// The window over a list: which lines show when it moves. It never reaches past either
// end, and a list shorter than the window shows whole.
#include <algorithm>

#include "screens/program.h"
#include "screens/run_list.h"

namespace pacery {

void ShowNewest(Window& window, int last, int rows) {
  window.bottom = last;
  window.top = std::max(last - (rows - 1), 0);
}

void MoveBack(Window& window, int last, int n, int rows) {
  window.top = std::max(window.top - n, 0);
  window.bottom = std::min(window.top + rows - 1, last);
}

void MoveForward(Window& window, int last, int n, int rows) {
  window.bottom = std::min(window.bottom + n, last);
  window.top = std::max(window.bottom - (rows - 1), 0);
}

void ShowFrom(Window& window, int last, int first, int rows) {
  window.bottom = std::min(first + rows - 1, last);
  window.top = std::max(window.bottom - (rows - 1), 0);
}

void ShowNewest(Window& window, int last_run) { ShowNewest(window, last_run, kListRows); }
void MoveBack(Window& window, int last_run, int n) { MoveBack(window, last_run, n, kListRows); }
void MoveForward(Window& window, int last_run, int n) { MoveForward(window, last_run, n, kListRows); }
void ShowFrom(Window& window, int last_run, int first) { ShowFrom(window, last_run, first, kListRows); }

}  // namespace pacery
