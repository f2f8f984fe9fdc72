#include "platform/terminal/key_table.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace pacery {

namespace {

struct KeyRow {
  InputCode code;
  std::string_view text;
};

constexpr std::string_view Extended(const char (&text)[3]) { return {text, 2}; }

constexpr std::array<KeyRow, 32> kKeyRows = {{
    {{'\r', false}, "\r"},
    {{'\n', false}, "\r"},
    {{KEY_ENTER, true}, "\r"},
    {{27, false}, "\x1b"},
    {{8, false}, "\b"},
    {{127, false}, "\b"},
    {{KEY_BACKSPACE, true}, "\b"},
    {{'\t', false}, "\t"},
    {{KEY_UP, true}, Extended("\0H")},
    {{KEY_DOWN, true}, Extended("\0P")},
    {{KEY_LEFT, true}, Extended("\0K")},
    {{KEY_RIGHT, true}, Extended("\0M")},
    {{KEY_PPAGE, true}, Extended("\0I")},
    {{KEY_NPAGE, true}, Extended("\0Q")},
    {{KEY_HOME, true}, Extended("\0G")},
    {{KEY_END, true}, Extended("\0O")},
    {{KEY_IC, true}, Extended("\0R")},
    {{KEY_DC, true}, Extended("\0S")},
    // The keypad's corners, as terminals in keypad mode send them.
    {{KEY_A1, true}, Extended("\0G")},
    {{KEY_A3, true}, Extended("\0I")},
    {{KEY_C1, true}, Extended("\0O")},
    {{KEY_C3, true}, Extended("\0Q")},
    {{KEY_F(1), true}, Extended("\0;")},
    {{KEY_F(2), true}, Extended("\0<")},
    {{KEY_F(3), true}, Extended("\0=")},
    {{KEY_F(4), true}, Extended("\0>")},
    {{KEY_F(5), true}, Extended("\0?")},
    {{KEY_F(6), true}, Extended("\0@")},
    {{KEY_F(7), true}, Extended("\0A")},
    {{KEY_F(8), true}, Extended("\0B")},
    {{KEY_F(9), true}, Extended("\0C")},
    {{KEY_F(10), true}, Extended("\0D")},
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
    if (!code || code->function_key || (code->value >= 64 && code->value <= 126)) return;
  }
}

// Strings (operating system commands, the answers of graphics queries) end at BEL or ESC \.
void SkipControlString(const PendingCodes& pending) {
  for (int i = 0; i < kLongestSequence; ++i) {
    auto code = pending();
    if (!code || IsChar(code, kBell)) return;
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
  if (row != kKeyRows.end()) return std::string(row->text);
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
