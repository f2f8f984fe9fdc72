/*
 * Runs the program's waits on a CursesScreen: each pass shows the display again, then reads one
 * event within the time left. Keys read in WaitUntil queue up for NextKey, which hands them out
 * before it reads. Once closed_ is set it stays set, and no wait or Present touches the screen
 * again.
 */
#include "display/terminal/terminal_device.h"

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

// The restorer is removed last, so it is still in place while End runs.
TerminalDevice::~TerminalDevice() {
  screen_->End();
  RemoveTerminalRestorer();
}

Key TerminalDevice::WaitKey(const Display& display, std::optional<double> deadline) {
  const WaitingScope waiting;
  return NextKey(display, deadline);
}

Key TerminalDevice::NextKey(const Display& display, std::optional<double> deadline) {
  for (;;) {
    // Later calls also get Esc at once, without a read that could block.
    if (closed_) return keys::kEsc;
    const bool fits = screen_->Show(display);
    if (fits && !typed_ahead_.empty()) {
      const Key key = typed_ahead_.front();
      typed_ahead_.pop_front();
      return key;
    }
    int timeout_ms = -1;
    if (deadline) {
      timeout_ms = MillisecondsUntil(*deadline);
      // An empty key means the deadline passed; a queued key wins even then, as the queue is
      // looked at first.
      if (timeout_ms <= 0) return {};
    }
    const CursesScreen::Event event = screen_->Read(timeout_ms);
    // Closes must run first: it sets closed_, which the next pass turns into Esc.
    if (Closes(event, fits) || event.kind != CursesScreen::Event::Kind::kKey) continue;
    if (fits) return event.key;
  }
}

bool TerminalDevice::Closes(const CursesScreen::Event& event, bool fits) {
  using Kind = CursesScreen::Event::Kind;
  if (event.kind == Kind::kLost || (!fits && event.kind == Kind::kKey && event.key == keys::kEsc))
    closed_ = true;
  return closed_;
}

void TerminalDevice::WaitUntil(const Display& display, double until) {
  const WaitingScope waiting;
  while (!closed_) {
    const bool fits = screen_->Show(display);
    const int timeout_ms = MillisecondsUntil(until);
    if (timeout_ms <= 0) return;
    const CursesScreen::Event event = screen_->Read(timeout_ms);
    if (Closes(event, fits) || !fits || event.kind != CursesScreen::Event::Kind::kKey) continue;
    // When the queue is full the newest key is dropped.
    if (typed_ahead_.size() < kTypeAheadKeys) typed_ahead_.push_back(event.key);
  }
}

void TerminalDevice::Present(const Display& display) {
  if (closed_) return;
  const WaitingScope waiting;
  screen_->Show(display);
  screen_->Flush();
}

double TerminalDevice::MonotonicSeconds() { return SteadySeconds(); }

CalendarDate TerminalDevice::SystemDate() { return LocalToday(); }

}  // namespace pacery
