// The window's keys as the PC's keys: the keys that are no character come as key events and
// are looked up by their key code; characters come as text input.
#pragma once

#include <string_view>
#include <vector>

#include "display/key.h"

namespace pacery {

// The key of a key event's key code (SDL_Keycode); no key for a key no screen uses and for
// the character keys, whose text comes as text input.
Key KeyOfKeycode(int keycode);
// The keys in a text input (UTF-8): every printable ASCII character is one key, the rest
// (characters code page 437 cannot be typed as on the PC) are dropped.
std::vector<Key> TypedKeys(std::string_view utf8);

}  // namespace pacery
