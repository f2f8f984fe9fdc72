// What a frontend provides: showing the display, keys, the clock and today's date.
// The terminal frontend talks to a real terminal; the headless one serves tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "display/console.h"
#include "display/graphics.h"
#include "display/key.h"
#include "platform/calendar_date.h"
#include "platform/host.h"

namespace pacery {

enum class DisplayMode { Text, Graphics };

// Keys typed while the program pauses wait for it, as many as the PC's type-ahead buffer held.
inline constexpr std::size_t kTypeAheadKeys = 15;

// Everything the screens draw on: the text console, the graphics surface, and which shows.
struct Display {
  Console console;
  Graphics graphics;
  DisplayMode mode = DisplayMode::Text;

  // The cursor a frontend shows: the console's, and none over graphics.
  TypingCursor ShownCursor() const { return mode == DisplayMode::Text ? console.Cursor() : TypingCursor{}; }
};

class Device {
 public:
  virtual ~Device() = default;

  // Shows the display, then waits for one key and returns it. With a deadline (on the
  // monotonic clock) it returns no key once the deadline passes.
  virtual Key WaitKey(const Display& display, std::optional<double> deadline) = 0;
  // The same for the main screen's wait, which looks at the log's folder whenever `seconds`
  // pass without a key.
  virtual Key WaitKeyOrIdle(const Display& display, double seconds) {
    return WaitKey(display, MonotonicSeconds() + seconds);
  }
  // Seconds on a clock that only moves forwards and never jumps at midnight.
  virtual double MonotonicSeconds() = 0;
  virtual CalendarDate SystemDate() = 0;
  // Seconds since 1970 in UTC, as a change of the log is stamped with them.
  virtual std::int64_t UtcSeconds() { return pacery::UtcSeconds(); }

  // Shows the display, then waits until the monotonic clock reads at least `until`.
  // Keys that arrive meanwhile stay queued.
  virtual void WaitUntil(const Display& display, double until) = 0;
  // Shows the display and returns once the frame has reached the screen (written out and
  // flushed to it), so that a wait timed from the clock read after it is the time the
  // runner sees that frame.
  virtual void Present(const Display& display) = 0;

  // True once the way to the runner is closed: the window closed, Esc on the notice that the
  // terminal is too small, the terminal gone. From then on every wait for a key gives Esc at
  // once and no other wait waits, so each screen ends as Esc ends it, back to the main loop,
  // which ends the program.
  virtual bool Closed() const = 0;
};

}  // namespace pacery
