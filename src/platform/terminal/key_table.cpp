/*
 * Turns codes from the terminal library into key texts. DecodeKey takes the first code and looks
 * behind an Esc for more: with nothing waiting it is the Esc key, otherwise the rest of the
 * sequence is pulled from `pending` and dropped, and the key text is empty. Other codes go to
 * KeyText, which tries the table and then the printable characters. Each call of `pending` uses up
 * a code, so the skipping functions must stop exactly at the end of a sequence or they would
 * swallow the next key.
 */
#include "platform/terminal/key_table.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/keyboard.h"

namespace pacery {

namespace {

struct KeyRow {
  InputCode code;
  Key key;
};

// The size must match the rows: a larger one would add blank rows that match character 0.
constexpr std::array<KeyRow, 32> kKeyRows = {{
    {{'\r', false}, keys::kEnter},
    {{'\n', false}, keys::kEnter},
    {{KEY_ENTER, true}, keys::kEnter},
    {{27, false}, keys::kEsc},
    {{8, false}, keys::kBackspace},
    {{127, false}, keys::kBackspace},
    {{KEY_BACKSPACE, true}, keys::kBackspace},
    {{'\t', false}, keys::kTab},
    {{KEY_UP, true}, keys::kUp},
    {{KEY_DOWN, true}, keys::kDown},
    {{KEY_LEFT, true}, keys::kLeft},
    {{KEY_RIGHT, true}, keys::kRight},
    {{KEY_PPAGE, true}, keys::kPgUp},
    {{KEY_NPAGE, true}, keys::kPgDn},
    {{KEY_HOME, true}, keys::kHome},
    {{KEY_END, true}, keys::kEnd},
    {{KEY_IC, true}, keys::kInsert},
    {{KEY_DC, true}, keys::kDelete},
    // The keypad's corners, as terminals in keypad mode send them.
    {{KEY_A1, true}, keys::kHome},
    {{KEY_A3, true}, keys::kPgUp},
    {{KEY_C1, true}, keys::kEnd},
    {{KEY_C3, true}, keys::kPgDn},
    {{KEY_F(1), true}, keys::kF1},
    {{KEY_F(2), true}, keys::kF2},
    {{KEY_F(3), true}, keys::kF3},
    {{KEY_F(4), true}, keys::kF4},
    {{KEY_F(5), true}, keys::kF5},
    {{KEY_F(6), true}, keys::kF6},
    {{KEY_F(7), true}, keys::kF7},
    {{KEY_F(8), true}, keys::kF8},
    {{KEY_F(9), true}, keys::kF9},
    {{KEY_F(10), true}, keys::kF10},
}};

constexpr int kEsc = 27;
constexpr int kBell = 7;
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
// Far longer than any escape sequence; a stream of codes this long is not one.
constexpr int kLongestSequence = 4096;

bool IsChar(const std::optional<InputCode>& code, int value) {
  return code && !code->function_key && code->value == value;
}

// Control sequences end at their final byte, 64..126.
void SkipControlSequence(const PendingCodes& pending) {
  for (int i = 0; i < kLongestSequence; ++i) {
    auto code = pending();
    // The '[' is itself in this range (91), so it must be taken before this loop. In Esc [ 1 ; 5 A
    // the codes 49, 59 and 53 are passed over and 65 ends it.
    if (!code || code->function_key || (code->value >= 64 && code->value <= 126)) return;
  }
}

// Strings (operating system commands, the answers of graphics queries) end at BEL or ESC \.
void SkipControlString(const PendingCodes& pending) {
  for (int i = 0; i < kLongestSequence; ++i) {
    auto code = pending();
    if (!code || IsChar(code, kBell)) return;
    // The code after this Esc is taken unseen as the closing backslash; letters inside the string
    // do not end it.
    if (IsChar(code, kEsc)) {
      pending();
      return;
    }
  }
}

void SkipEscapeTail(InputCode introducer, const PendingCodes& pending) {
  if (introducer.function_key) return;
  switch (introducer.value) {
    case '[':
      SkipControlSequence(pending);
      return;
    // One code follows, as the A in Esc O A.
    case 'O':
      pending();
      return;
    case ']':
    case '_':
    case 'P':
    case '^':
    case 'X':
      SkipControlString(pending);
      return;
    default:
      // Alt with a key: the key goes with the Esc.
      return;
  }
}

}  // namespace

std::string KeyText(InputCode code) {
  const auto row = std::find_if(kKeyRows.begin(), kKeyRows.end(), [&](const KeyRow& r) {
    return r.code.value == code.value && r.code.function_key == code.function_key;
  });
  if (row != kKeyRows.end()) return row->key;
  // Characters outside 32..126 that have no row, such as 200, give an empty text.
  if (!code.function_key && code.value >= kFirstPrintable && code.value <= kLastPrintable) {
    return std::string(1, static_cast<char>(code.value));
  }
  return {};
}

std::string DecodeKey(InputCode first, const PendingCodes& pending) {
  if (first.function_key || first.value != kEsc) return KeyText(first);
  const auto next = pending();
  if (!next) return KeyText(first);
  SkipEscapeTail(*next, pending);
  return {};
}

}  // namespace pacery
