#include "platform/keyboard.h"

#include <utility>

namespace pacery {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

namespace {

// The cursor shows for one wait and goes with it, so no screen is left with a stray one.
class CursorWhileWaiting {
 public:
  CursorWhileWaiting(Console& console, int row, int column) : console_(console) {
    console_.ShowTypingCursor(row, column);
  }
  ~CursorWhileWaiting() { console_.HideTypingCursor(); }
  CursorWhileWaiting(const CursorWhileWaiting&) = delete;
  CursorWhileWaiting& operator=(const CursorWhileWaiting&) = delete;

 private:
  Console& console_;
};

}  // namespace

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

char Keyboard::ReadCharAt(int row, int column) {
  // The second half of an extended key is already here: no wait, no cursor.
  if (!pending_.empty()) return ReadChar();
  const CursorWhileWaiting cursor(display_.console, row, column);
  return ReadChar();
}

std::string Keyboard::WaitKeyAt(int row, int column) {
  const CursorWhileWaiting cursor(display_.console, row, column);
  return WaitKey();
}

}  // namespace pacery
