/*
 * Turns SDL key codes and text input into keys along two paths that must not overlap: a table for
 * keys without a character and a printable ASCII filter for text. The window device puts both
 * results in one queue, so a key answered by both would count twice.
 */
#include "display/window/window_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace pacery {

namespace {

struct KeyRow {
  SDL_Keycode keycode;
  Key key;
};

const std::array<KeyRow, 25>& KeyRows() {
  static const std::array<KeyRow, 25> kRows = {{
      {SDLK_RETURN, keys::kEnter},  {SDLK_KP_ENTER, keys::kEnter},
      {SDLK_ESCAPE, keys::kEsc},    {SDLK_BACKSPACE, keys::kBackspace},
      {SDLK_TAB, keys::kTab},       {SDLK_UP, keys::kUp},
      {SDLK_DOWN, keys::kDown},     {SDLK_LEFT, keys::kLeft},
      {SDLK_RIGHT, keys::kRight},   {SDLK_PAGEUP, keys::kPgUp},
      {SDLK_PAGEDOWN, keys::kPgDn}, {SDLK_HOME, keys::kHome},
      {SDLK_END, keys::kEnd},       {SDLK_INSERT, keys::kInsert},
      {SDLK_DELETE, keys::kDelete}, {SDLK_F1, keys::kF1},
      {SDLK_F2, keys::kF2},         {SDLK_F3, keys::kF3},
      {SDLK_F4, keys::kF4},         {SDLK_F5, keys::kF5},
      {SDLK_F6, keys::kF6},         {SDLK_F7, keys::kF7},
      {SDLK_F8, keys::kF8},         {SDLK_F9, keys::kF9},
      {SDLK_F10, keys::kF10},
  }};
  return kRows;
}

constexpr char kFirstPrintable = 32;
constexpr char kLastPrintable = 126;

}  // namespace

Key KeyOfKeycode(int keycode) {
  const auto& rows = KeyRows();
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const KeyRow& r) { return r.keycode == keycode; });
  // A letter such as SDLK_a has no row and gives the empty key, which the window device drops; its
  // text input brings the character.
  return row == rows.end() ? Key() : row->key;
}

std::vector<Key> TypedKeys(std::string_view utf8) {
  std::vector<Key> typed;
  for (const char c : utf8) {
    // Testing single bytes is enough: UTF-8 builds other characters from bytes of 0x80 up,
    // negative or above 126 as a char, so "é" (C3 A9) adds no key.
    if (c >= kFirstPrintable && c <= kLastPrintable) typed.emplace_back(c);
  }
  return typed;
}

}  // namespace pacery
