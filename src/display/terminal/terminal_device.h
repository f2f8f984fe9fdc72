// The Device of the terminal frontend: the display mirrored through a CursesScreen at every
// wait, the keys of the PC, the monotonic clock for the waits and local time for the date.
// Every wait blocks in the terminal library with a timeout, so an idle Pacery takes no CPU.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "display/device.h"
#include "display/terminal/curses_screen.h"

namespace pacery {

class TerminalDevice : public Device {
 public:
  explicit TerminalDevice(std::unique_ptr<CursesScreen> screen);
  ~TerminalDevice() override;

  Key WaitKey(const Display& display, std::optional<double> deadline) override;
  double MonotonicSeconds() override;
  CalendarDate SystemDate() override;
  void WaitUntil(const Display& display, double until) override;
  void Present(const Display& display) override;
  bool Closed() const override { return closed_; }

  CursesScreen& Screen() { return *screen_; }

 private:
  // Waits for one key until the deadline (none: for ever), keeping the display shown. While
  // the terminal is too small only Esc counts, and it closes the way to the runner.
  Key NextKey(const Display& display, std::optional<double> deadline);
  // Whether what was read closes the way to the runner: the terminal gone, or Esc while the
  // size notice stands in place of the program.
  bool Closes(const CursesScreen::Event& event, bool fits);

  std::unique_ptr<CursesScreen> screen_;
  // Keys typed during WaitUntil, oldest first, as many as the PC's type-ahead buffer held.
  std::deque<Key> typed_ahead_;
  bool closed_ = false;
};

}  // namespace pacery
