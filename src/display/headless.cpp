/*
 * Plays the runner's part for a program under test: scripts become queues of keys, each wait takes
 * from them, and time is a number that the waits push forward. Every wait passes through Show
 * first, so the observer and the saved cursor reflect the display before a key is taken. Keys for
 * waits with a deadline have a queue of their own, so adding one does not shift the others.
 */
#include "display/headless.h"

#include <chrono>
#include <map>

#include "display/key.h"

namespace pacery {

// A brace that is never closed, or that holds an unknown name, is typed as it stands: "{Up}" gives
// one key, "{Foo}" gives five.
std::vector<Key> KeyScript(std::string_view script) {
  static const std::map<std::string, Key, std::less<>> kNamed = {
      {"Enter", Key(keys::kEnter)},
      {"Esc", Key(keys::kEsc)},
      {"Bksp", Key(keys::kBackspace)},
      {"Tab", Key(keys::kTab)},
      {"Space", Key(keys::kSpace)},
      {"Up", keys::kUp},
      {"Down", keys::kDown},
      {"Left", keys::kLeft},
      {"Right", keys::kRight},
      {"PgUp", keys::kPgUp},
      {"PgDn", keys::kPgDn},
      {"Home", keys::kHome},
      {"End", keys::kEnd},
      {"Ins", keys::kInsert},
      {"Del", keys::kDelete},
      {"F1", keys::kF1},
      {"F2", keys::kF2},
      {"F3", keys::kF3},
      {"F4", keys::kF4},
      {"F5", keys::kF5},
      {"F6", keys::kF6},
      {"F7", keys::kF7},
      {"F8", keys::kF8},
      {"F9", keys::kF9},
      {"F10", keys::kF10},
      {"Idle", Key()},
  };
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '{') {
      std::size_t close = script.find('}', i);
      if (close != std::string_view::npos) {
        auto found = kNamed.find(script.substr(i + 1, close - i - 1));
        if (found != kNamed.end()) {
          keys.push_back(found->second);
          // The loop's own step then moves past the closing brace.
          i = close;
          continue;
        }
      }
    }
    keys.emplace_back(script[i]);
  }
  return keys;
}

HeadlessDevice::HeadlessDevice(CalendarDate today) : today_(today) {}

void HeadlessDevice::AddKeys(std::string_view script) {
  for (const Key key : KeyScript(script)) keys_.push_back(key);
}

void HeadlessDevice::AddTimedWaitKeys(std::string_view script) {
  for (const Key key : KeyScript(script)) timed_wait_keys_.push_back(key);
}

void HeadlessDevice::Show(const Display& display) {
  ++waits_;
  cursor_ = display.ShownCursor();
  if (observer_) observer_(display);
}

Key HeadlessDevice::WaitKey(const Display& display, std::optional<double> deadline) {
  Show(display);
  // The way closes at the first wait after the last key, not when that key is taken, so the
  // program still acts on it.
  if (keys_.empty() && close_after_keys_) closed_ = true;
  if (closed_) {
    ++keys_since_closed_;
    return keys::kEsc;
  }
  if (deadline) {
    if (!timed_wait_keys_.empty()) {
      const Key key = timed_wait_keys_.front();
      timed_wait_keys_.pop_front();
      return key;
    }
    // The clock never goes back: a deadline already past leaves it alone.
    if (*deadline > now_) now_ = *deadline;
    return {};
  }
  if (keys_.empty()) throw KeyScriptEnded();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key HeadlessDevice::WaitKeyOrIdle(const Display& display, double seconds) {
  const Key key = WaitKey(display, std::nullopt);
  // Without a deadline only {Idle} gives no key, so this is where its seconds pass.
  if (key.IsNone()) now_ += seconds;
  return key;
}

std::int64_t HeadlessDevice::UtcSeconds() {
  using namespace std::chrono;
  const sys_days today =
      year{today_.year} / month{static_cast<unsigned>(today_.month)} / day{static_cast<unsigned>(today_.day)};
  const seconds noon = today.time_since_epoch() + hours{12};
  // The clock starts at 1000, so an untouched device reads 12:16:40; fractions of a second are cut
  // off.
  return noon.count() + static_cast<std::int64_t>(now_);
}

double HeadlessDevice::MonotonicSeconds() {
  now_ += seconds_per_read_;
  return now_;
}

void HeadlessDevice::Present(const Display& display) {
  // Presenting a frame is not a wait: neither the count nor the saved cursor changes.
  now_ += seconds_per_present_;
  if (observer_) observer_(display);
}

void HeadlessDevice::WaitUntil(const Display& display, double until) {
  Show(display);
  if (!closed_ && until > now_) now_ = until;
}

}  // namespace pacery
