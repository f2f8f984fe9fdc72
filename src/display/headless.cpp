#include "display/headless.h"

#include <map>

#include "display/key.h"

namespace pacery {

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
  if (key.IsNone()) now_ += seconds;
  return key;
}

std::int64_t HeadlessDevice::UtcSeconds() {
  // Days from 1 January 1970 to today (the civil calendar's count, March-based years).
  const int year = today_.year - (today_.month <= 2 ? 1 : 0);
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (today_.month + (today_.month > 2 ? -3 : 9)) + 2) / 5 + today_.day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const std::int64_t days = std::int64_t{era} * 146097 + day_of_era - 719468;
  constexpr std::int64_t kSecondsPerDay = 86400;
  return days * kSecondsPerDay + kSecondsPerDay / 2 + static_cast<std::int64_t>(now_);
}

double HeadlessDevice::MonotonicSeconds() {
  now_ += seconds_per_read_;
  return now_;
}

void HeadlessDevice::Present(const Display& display) {
  now_ += seconds_per_present_;
  if (observer_) observer_(display);
}

void HeadlessDevice::WaitUntil(const Display& display, double until) {
  Show(display);
  if (!closed_ && until > now_) now_ = until;
}

}  // namespace pacery
