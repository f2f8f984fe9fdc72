// The frontend for tests: keys come from a script, the clock is a fake that moves only
// while the program waits on it, and today's date is fixed. Every cell and pixel of the
// display, and the cursor the runner would see, can be read back, during the run (through
// the observer) and after it.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "display/device.h"

namespace pacery {

// Thrown when the program waits for a key after the script has run out; the test then
// looks at the display and the files as the program left them.
struct KeyScriptEnded : std::runtime_error {
  KeyScriptEnded() : std::runtime_error("the key script has run out") {}
};

// Turns a readable script into keys: every character is one key, and names in braces are
// special keys: {Enter} {Esc} {Bksp} {Tab} {Space} {Up} {Down} {Left} {Right} {PgUp} {PgDn}
// {Home} {End} {Ins} {Del} {F1}..{F10}, and {Idle}: the main screen's wait passes without a key
// (Device::WaitKeyOrIdle), while any other wait passes over it.
std::vector<Key> KeyScript(std::string_view script);

class HeadlessDevice : public Device {
 public:
  explicit HeadlessDevice(CalendarDate today = {2026, 12, 20});

  void AddKeys(std::string_view script);
  void AddKey(Key key) { keys_.push_back(key); }
  std::size_t KeysLeft() const { return keys_.size(); }
  // Once the script has run out the way to the runner closes, as a lost terminal or a closed
  // window closes it, instead of the wait throwing KeyScriptEnded.
  void CloseAfterKeys() { close_after_keys_ = true; }
  // The keys given since the way closed: how many Esc it took the program to end.
  int KeysSinceClosed() const { return keys_since_closed_; }
  // Keys pressed while the program waits with a deadline (the title screen), one for each
  // such wait as it comes; the keys of AddKeys come only to the waits without one, and a
  // wait with a deadline and none of these keys left lasts until its deadline.
  void AddTimedWaitKeys(std::string_view script);
  // Called with the display each time the program shows it and waits.
  void Observe(std::function<void(const Display&)> observer) { observer_ = std::move(observer); }
  void SetToday(CalendarDate today) { today_ = today; }
  // Seconds the fake clock moves on every read, to stand for work that takes time.
  void SetSecondsPerRead(double seconds) { seconds_per_read_ = seconds; }
  // Seconds the fake clock moves while a frame is presented, to stand for slow output.
  void SetSecondsPerPresent(double seconds) { seconds_per_present_ = seconds; }
  double Now() const { return now_; }
  int Waits() const { return waits_; }
  // The cursor as the runner saw it at the latest wait: where it stood and whether it showed.
  TypingCursor Cursor() const { return cursor_; }

  Key WaitKey(const Display& display, std::optional<double> deadline) override;
  Key WaitKeyOrIdle(const Display& display, double seconds) override;
  double MonotonicSeconds() override;
  CalendarDate SystemDate() override { return today_; }
  // Noon of today in UTC and the fake clock's seconds: the same at the same point of a script.
  std::int64_t UtcSeconds() override;
  void WaitUntil(const Display& display, double until) override;
  void Present(const Display& display) override;
  bool Closed() const override { return closed_; }

 private:
  void Show(const Display& display);
  std::deque<Key> keys_;
  std::deque<Key> timed_wait_keys_;
  std::function<void(const Display&)> observer_;
  CalendarDate today_;
  double now_ = 1000.0;
  double seconds_per_read_ = 0.0;
  double seconds_per_present_ = 0.0;
  int waits_ = 0;
  bool close_after_keys_ = false;
  bool closed_ = false;
  int keys_since_closed_ = 0;
  TypingCursor cursor_{};
};

}  // namespace pacery
