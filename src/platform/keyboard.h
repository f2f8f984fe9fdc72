// Every key the program names, the one shape of a screen's key table, and the two ways the
// screens read keys: a whole key (one or two characters) and one character at a time, where
// an extended key arrives as a zero and then its scan code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace pacery {

// A key as the screens name it. An ordinary key is its character. An extended key (the
// arrows, the page and editing keys, the function keys) comes from the PC keyboard as a zero
// and then its scan code, so its key text is those two characters; a letter that shares the
// scan code (H with Up, P with Down) is still a different key.
class Key {
 public:
  constexpr Key(char character) : text_{character, '\0'} {}  // NOLINT: a character is a key
  static constexpr Key Extended(int scan_code) {
    Key key('\0');
    key.text_[1] = static_cast<char>(scan_code);
    key.extended_ = true;
    return key;
  }

  constexpr std::string_view Text() const { return {text_.data(), extended_ ? 2u : 1u}; }
  operator std::string() const { return std::string(Text()); }  // NOLINT: a key text
  constexpr bool operator==(const Key&) const = default;
  friend constexpr bool operator==(std::string_view text, const Key& key) { return text == key.Text(); }

 private:
  std::array<char, 2> text_;
  bool extended_ = false;
};

namespace keys {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kSpace = 32;
inline constexpr Key kUp = Key::Extended(72);
inline constexpr Key kDown = Key::Extended(80);
inline constexpr Key kLeft = Key::Extended(75);
inline constexpr Key kRight = Key::Extended(77);
inline constexpr Key kPgUp = Key::Extended(73);
inline constexpr Key kPgDn = Key::Extended(81);
inline constexpr Key kHome = Key::Extended(71);
inline constexpr Key kEnd = Key::Extended(79);
inline constexpr Key kInsert = Key::Extended(82);
inline constexpr Key kDelete = Key::Extended(83);
// F1 to F10 have the scan codes 59 to 68 in order.
inline constexpr Key kF1 = Key::Extended(59);
inline constexpr Key kF2 = Key::Extended(60);
inline constexpr Key kF3 = Key::Extended(61);
inline constexpr Key kF4 = Key::Extended(62);
inline constexpr Key kF5 = Key::Extended(63);
inline constexpr Key kF6 = Key::Extended(64);
inline constexpr Key kF7 = Key::Extended(65);
inline constexpr Key kF8 = Key::Extended(66);
inline constexpr Key kF9 = Key::Extended(67);
inline constexpr Key kF10 = Key::Extended(68);
}  // namespace keys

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

// The row of the table for a key text, or none.
template <typename State, std::size_t N>
const KeyBinding<State>* BindingOf(const std::array<KeyBinding<State>, N>& table, std::string_view key) {
  for (const KeyBinding<State>& binding : table) {
    if (key == binding.key) return &binding;
  }
  return nullptr;
}

// Acts on a key text by the table: the row's action when it is allowed, Stay when it is not,
// `unnamed` for a key the table has no row for.
template <typename State, std::size_t N>
KeyResult ActOnKey(const std::array<KeyBinding<State>, N>& table, State& state, std::string_view key,
                   KeyResult unnamed) {
  const KeyBinding<State>* binding = BindingOf(table, key);
  if (binding == nullptr) return unnamed;
  return binding->allowed(state) ? binding->action(state) : KeyResult::Stay;
}

// The key text with the letters a..z made upper case; nothing else changes.
std::string UpperCase(std::string text);

class Keyboard {
 public:
  Keyboard(Device& device, Display& display) : device_(device), display_(display) {}

  // Waits for a key and returns its key text: one character, or a zero and the scan code.
  std::string WaitKey();
  // Waits for one character; an extended key gives a zero now and its scan code next time.
  char ReadChar();
  // The same two reads for a field or prompt: while they wait, the cursor shows at the
  // row and column of the text screen where the runner's typing goes.
  char ReadCharAt(int row, int column);
  std::string WaitKeyAt(int row, int column);

  // Text on the text screen until the next key: then the cells it covered are as they were
  // before. `width` cells are covered, the text cut or filled with blanks to it.
  void ShowUntilNextKey(int row, int column, int colour, std::string_view text, int width);

 private:
  // A key has come: what stood until it goes.
  std::string Arrived(std::string key);

  struct CoveredCells {
    int row = 0;
    int column = 0;
    std::vector<Cell> cells;
  };

  Device& device_;
  Display& display_;
  std::string pending_;
  std::vector<CoveredCells> covered_;
};

}  // namespace pacery
