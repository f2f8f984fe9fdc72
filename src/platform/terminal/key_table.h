// Keys as the screens know them: one character for an ordinary key, a zero character and
// the PC scan code for an extended key. The terminal library hands over either a character
// or one of its own key codes; the table below turns both into those key texts.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pacery {

// One code from the terminal library: a character, or (function_key) a key code of its own.
struct InputCode {
  int value = 0;
  bool function_key = false;
};

// The key text of one code; empty for a code that no screen uses.
std::string KeyText(InputCode code);

// The next code that is already waiting, or nothing when none is.
using PendingCodes = std::function<std::optional<InputCode>()>;

// The key text of a code read from the terminal. An Esc with nothing straight behind it is
// the Esc key; with more behind it, it opened an escape sequence the library did not know.
// Every common form of the arrows, Home, End, Insert, Delete, PgUp, PgDn and F1 to F10 gives
// its key, whatever the terminal's description says; any other sequence (a key Pacery has
// no use for, a late answer of the terminal) is read to its end and dropped, so that it
// never acts as Esc and a string of letters.
std::string DecodeKey(InputCode first, const PendingCodes& pending);

}  // namespace pacery
