#include "platform/keyboard.h"

#include <utility>

namespace pacery {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Keyboard::PollKey() {
  if (!pending_.empty()) return std::exchange(pending_, std::string());
  return device_.PollKey(display_);
}

std::string Keyboard::WaitKey() {
  if (!pending_.empty()) return std::exchange(pending_, std::string());
  // A wait without a deadline ends with a key; an empty text (a frontend that was woken
  // for nothing) is no key.
  std::string key;
  while (key.empty()) key = device_.WaitKey(display_, std::nullopt);
  return key;
}

char Keyboard::ReadChar() {
  if (pending_.empty()) pending_ = WaitKey();
  char c = pending_.front();
  pending_.erase(0, 1);
  return c;
}

}  // namespace pacery
