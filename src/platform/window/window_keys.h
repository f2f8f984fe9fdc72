// The window's keys as key texts: the keys that are no character come as key events and are
// looked up by their key code; characters come as text input.
#pragma once

#include <string>
#include <string_view>

namespace pacery {

// The key text of a key event's key code (SDL_Keycode); empty for a key no screen uses and
// for the character keys, whose text comes as text input.
std::string KeyTextOfKeycode(int keycode);
// The key texts in a text input (UTF-8): every printable ASCII character is one key, the
// rest (characters code page 437 cannot be typed as on the PC) are dropped.
std::string TypedCharacters(std::string_view utf8);

}  // namespace pacery
