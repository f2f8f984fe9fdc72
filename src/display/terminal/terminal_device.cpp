/*
 * Mirrors the display through the screen object on each pass of a wait loop, then blocks for one
 * event. Both loops start over after anything that is not a key, so the display is shown again
 * before the next read. Keys gathered by WaitUntil are queued and handed out by later WaitKey
 * calls before new input is read.
 */
#include "display/terminal/terminal_device.h"

#include <cstdlib>

#include "display/terminal/restorer.h"
#include "platform/clock.h"

namespace pacery {

namespace {

// While the program waits it may be ended at once by a signal; see restorer.h.
class WaitingScope {
 public:
  WaitingScope() { BeginWaiting(); }
  ~WaitingScope() { EndWaiting(); }
  WaitingScope(const WaitingScope&) = delete;
  WaitingScope& operator=(const WaitingScope&) = delete;
};

}  // namespace

TerminalDevice::TerminalDevice(std::unique_ptr<CursesScreen> screen) : screen_(std::move(screen)) {}

TerminalDevice::~TerminalDevice() {
  // The screen ends first, so a signal arriving in between still finds the restorer in place.
  screen_->End();
  RemoveTerminalRestorer();
}

Key TerminalDevice::WaitKey(const Display& display, std::optional<double> deadline) {
  const WaitingScope waiting;
  return NextKey(display, deadline);
}

Key TerminalDevice::NextKey(const Display& display, std::optional<double> deadline) {
  for (;;) {
    const bool fits = screen_->Show(display);
    // Checked before the deadline, so a queued key is returned even when the deadline has already
    // passed.
    if (fits && !typed_ahead_.empty()) {
      const Key key = typed_ahead_.front();
      typed_ahead_.pop_front();
      return key;
    }
    // Without a deadline the negative timeout stays, and the read may block for ever.
    int timeout_ms = -1;
    if (deadline) {
      timeout_ms = MillisecondsUntil(*deadline);
      if (timeout_ms <= 0) return {};
    }
    CursesScreen::Event event = screen_->Read(timeout_ms);
    if (event.kind != CursesScreen::Event::Kind::kKey) continue;
    if (fits) return event.key;
    if (event.key == keys::kEsc) QuitFromNotice();
  }
}

void TerminalDevice::WaitUntil(const Display& display, double until) {
  const WaitingScope waiting;
  for (;;) {
    const bool fits = screen_->Show(display);
    const int timeout_ms = MillisecondsUntil(until);
    if (timeout_ms <= 0) return;
    CursesScreen::Event event = screen_->Read(timeout_ms);
    if (event.kind != CursesScreen::Event::Kind::kKey) continue;
    if (!fits) {
      if (event.key == keys::kEsc) QuitFromNotice();
      continue;
    }
    // When the queue is full the newest key is dropped and the older ones stay.
    if (typed_ahead_.size() < kTypeAheadKeys) typed_ahead_.push_back(event.key);
  }
}

void TerminalDevice::Present(const Display& display) {
  const WaitingScope waiting;
  screen_->Show(display);
  screen_->Flush();
}

void TerminalDevice::QuitFromNotice() {
  // std::exit does not destroy the device, so the destructor's two steps are done here, in the
  // same order.
  screen_->End();
  RemoveTerminalRestorer();
  std::exit(0);
}

double TerminalDevice::MonotonicSeconds() { return SteadySeconds(); }

CalendarDate TerminalDevice::SystemDate() { return LocalToday(); }

}  // namespace pacery
