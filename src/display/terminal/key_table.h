// Keys as the screens know them, from what the terminal sends. The terminal library hands
// over either a character or one of its own key codes; the table below turns both into the
// PC's keys.
#pragma once

#include <functional>
#include <optional>

#include "display/key.h"

namespace pacery {

// One code from the terminal library: a character, or (function_key) a key code of its own.
struct InputCode {
  int value = 0;
  bool function_key = false;
};

// The key of one code; no key for a code that no screen uses.
Key KeyOf(InputCode code);

// The next code that is already waiting, or nothing when none is.
using PendingCodes = std::function<std::optional<InputCode>()>;

// The key of a code read from the terminal. An Esc with nothing straight behind it is
// the Esc key; with more behind it, it opened an escape sequence the library did not know.
// Every common form of the arrows, Home, End, Insert, Delete, PgUp, PgDn and F1 to F10 gives
// its key, whatever the terminal's description says; any other sequence (a key Pacery has
// no use for, a late answer of the terminal) is read to its end and dropped, so that it
// never acts as Esc and a string of letters.
Key DecodeKey(InputCode first, const PendingCodes& pending);

}  // namespace pacery
