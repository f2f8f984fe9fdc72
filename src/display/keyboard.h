// The one shape of a screen's key table and the one routine that acts on it, and the keys as
// the screens read them.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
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

// A screen that says why a key may not act provides SayRefusal for its state, found beside
// the state's type.
template <typename State>
concept SaysRefusals = requires(State& state, std::string_view refusal) {
  SayRefusal(state, refusal);
};

// One row of a screen's key table: the key, when it may act, and what it does to the state
// the screen keeps.
template <typename State>
struct KeyBinding {
  // A refusal in a table whose screen cannot say it does not compile: no refusal goes unsaid.
  constexpr KeyBinding(Key key_in, bool (*allowed_in)(const State&), KeyResult (*action_in)(State&),
                       std::string_view refusal_in = {})
      : key(key_in), allowed(allowed_in), action(action_in), refusal(refusal_in) {
    if (!refusal.empty() && !SaysRefusals<State>) throw std::logic_error("this screen cannot say a refusal");
  }

  Key key;
  bool (*allowed)(const State&);
  KeyResult (*action)(State&);
  // What the screen says when the key may not act now; empty for a key that stays silent.
  std::string_view refusal;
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

// Acts on a key by the table: the row's action when it is allowed, else its refusal said and
// Stay; `unnamed` for a key the table has no row for.
template <typename State, std::size_t N>
KeyResult ActOnKey(const std::array<KeyBinding<State>, N>& table, State& state, Key key, KeyResult unnamed) {
  const KeyBinding<State>* binding = BindingOf(table, key);
  if (binding == nullptr) return unnamed;
  if (binding->allowed(state)) return binding->action(state);
  if constexpr (SaysRefusals<State>) {
    if (!binding->refusal.empty()) SayRefusal(state, binding->refusal);
  }
  return KeyResult::Stay;
}

// Thrown by a wait for a key when the way to the runner closed long ago and the screens still
// wait: more Esc than any chain of screens takes to end have been given.
struct RunnerGone : std::runtime_error {
  RunnerGone() : std::runtime_error("the way to the runner is closed") {}
};
inline constexpr int kMostEscToEnd = 64;

// The text with the letters a..z made upper case; nothing else changes.
std::string UpperCase(std::string text);

class Keyboard {
 public:
  Keyboard(Device& device, Display& display) : device_(device), display_(display) {}

  // Waits for a key and returns it.
  Key WaitKey();
  // The same for a field or prompt: while it waits, the cursor shows at the row and column
  // of the text screen where the runner's typing goes.
  Key WaitKeyAt(int row, int column);
  // Waits for a key until `deadline` on the monotonic clock: the key, or no key once the
  // deadline has passed. A key given back comes first, from any of the reads.
  Key WaitKeyBefore(double deadline);
  // As WaitKey, but no key once `seconds` pass idle (Device::WaitKeyOrIdle).
  Key WaitKeyOrIdle(double seconds);
  void GiveBack(Key key) { given_back_ = key; }

  // Text on the text screen until the next key: then the cells it covered are as they were
  // before. `width` cells are covered, the text cut or filled with blanks to it.
  void ShowUntilNextKey(int row, int column, TextColour colour, std::string_view text, int width);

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
  std::optional<Key> given_back_;
  std::vector<CoveredCells> covered_;
  int keys_since_closed_ = 0;
};

}  // namespace pacery
