// The one shape of a screen's key table, and the two ways the screens read keys: a whole key
// and one character at a time, where an extended key arrives as a zero and then its scan code.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/device.h"
#include "display/key.h"

namespace pacery {

// What a key did, for the loop that waits for the keys of a screen.
enum class KeyResult {
  Stay,    // wait for the next key
  Redraw,  // the screen is drawn again, then the next key
  Accept,  // the screen is done with what it offered chosen
  Leave,   // the screen is done, nothing chosen
};

// One row of a screen's key table: the key, when it may act, and what it does to the state
// the screen keeps.
template <typename State>
struct KeyBinding {
  Key key;
  bool (*allowed)(const State&);
  KeyResult (*action)(State&);
  // What the screen says when the key may not act now; empty for a key that stays silent.
  std::string_view refusal = {};
};

template <typename State>
bool Always(const State&) {
  return true;
}

// The row of the table for a key, or none.
template <typename State, std::size_t N>
const KeyBinding<State>* BindingOf(const std::array<KeyBinding<State>, N>& table, Key key) {
  for (const KeyBinding<State>& binding : table) {
    if (key == binding.key) return &binding;
  }
  return nullptr;
}

// Acts on a key by the table: the row's action when it is allowed, Stay when it is not,
// `unnamed` for a key the table has no row for.
template <typename State, std::size_t N>
KeyResult ActOnKey(const std::array<KeyBinding<State>, N>& table, State& state, Key key, KeyResult unnamed) {
  const KeyBinding<State>* binding = BindingOf(table, key);
  if (binding == nullptr) return unnamed;
  return binding->allowed(state) ? binding->action(state) : KeyResult::Stay;
}

// The text with the letters a..z made upper case; nothing else changes.
std::string UpperCase(std::string text);

class Keyboard {
 public:
  Keyboard(Device& device, Display& display) : device_(device), display_(display) {}

  // Waits for a key and returns it.
  Key WaitKey();
  // Waits for one character; an extended key gives a zero now and its scan code next time.
  char ReadChar();
  // The same two reads for a field or prompt: while they wait, the cursor shows at the
  // row and column of the text screen where the runner's typing goes.
  char ReadCharAt(int row, int column);
  Key WaitKeyAt(int row, int column);
  // Waits for a key until `deadline` on the monotonic clock: the key, or no key once the
  // deadline has passed. A key given back comes first, from any of the reads.
  Key WaitKeyBefore(double deadline);
  void GiveBack(Key key) { given_back_ = key; }

  // Text on the text screen until the next key: then the cells it covered are as they were
  // before. `width` cells are covered, the text cut or filled with blanks to it.
  void ShowUntilNextKey(int row, int column, int colour, std::string_view text, int width);

 private:
  // A key has come: what stood until it goes.
  Key Arrived(Key key);

  struct CoveredCells {
    int row = 0;
    int column = 0;
    std::vector<Cell> cells;
  };

  Device& device_;
  Display& display_;
  // The scan code of an extended key whose zero ReadChar has given already.
  std::optional<char> scan_code_due_;
  std::optional<Key> given_back_;
  std::vector<CoveredCells> covered_;
};

}  // namespace pacery
