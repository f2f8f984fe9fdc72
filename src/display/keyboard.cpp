#include "display/keyboard.h"

#include <utility>

namespace pacery {

std::string UpperCase(std::string text) {
  for (char& c : text) c = UpperCase(c);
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

Key Keyboard::WaitKey() {
  if (device_.Closed() && ++keys_since_closed_ > kMostEscToEnd) throw RunnerGone();
  if (given_back_) return Arrived(*std::exchange(given_back_, std::nullopt));
  // A wait without a deadline ends with a key; no key (a frontend that was woken for
  // nothing) is waited past.
  Key key;
  while (key.IsNone()) key = device_.WaitKey(display_, std::nullopt);
  return Arrived(key);
}

Key Keyboard::WaitKeyOrIdle(double seconds) {
  if (device_.Closed() && ++keys_since_closed_ > kMostEscToEnd) throw RunnerGone();
  if (given_back_) return Arrived(*std::exchange(given_back_, std::nullopt));
  // A wait that passed without a key leaves what shows until the next key where it is.
  const Key key = device_.WaitKeyOrIdle(display_, seconds);
  return key.IsNone() ? key : Arrived(key);
}

Key Keyboard::WaitKeyBefore(double deadline) {
  if (given_back_) return Arrived(*std::exchange(given_back_, std::nullopt));
  return Arrived(device_.WaitKey(display_, deadline));
}

void Keyboard::ShowUntilNextKey(int row, int column, TextColour colour, std::string_view text, int width) {
  Console& console = display_.console;
  CoveredCells covered{row, column, {}};
  for (int i = 0; i < width; ++i) covered.cells.push_back(console.At(row, column + i));
  covered_.push_back(std::move(covered));
  const TextColour saved_colour = console.Colour();
  const int saved_row = console.CursorRow();
  const int saved_column = console.CursorColumn();
  console.WriteField(row, column, colour, text, width);
  console.SetColour(saved_colour);
  console.MoveCursor(saved_row, saved_column);
}

Key Keyboard::Arrived(Key key) {
  // A wait that ended with no key leaves what stands until the next one.
  if (key.IsNone()) return key;
  // The latest first, so text over text gives back what stood before either.
  for (auto covered = covered_.rbegin(); covered != covered_.rend(); ++covered) {
    for (std::size_t i = 0; i < covered->cells.size(); ++i) {
      display_.console.Put(covered->row, covered->column + static_cast<int>(i), covered->cells[i]);
    }
  }
  covered_.clear();
  return key;
}

Key Keyboard::WaitKeyAt(int row, int column) {
  const CursorWhileWaiting cursor(display_.console, row, column);
  return WaitKey();
}

}  // namespace pacery
