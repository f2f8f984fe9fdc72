#include "display/terminal/key_table.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace pacery {

namespace {

struct KeyRow {
  InputCode code;
  Key key;
};

constexpr std::array<KeyRow, 34> kKeyRows = {{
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
    // Home and End as the VT220 named them, which some descriptions keep for ESC [ 1 ~ and 4 ~.
    {{KEY_FIND, true}, keys::kHome},
    {{KEY_SELECT, true}, keys::kEnd},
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

// The forms in which terminals send the PC's extended keys, whatever the terminal's
// description says: a multiplexer, or a terminal that ignores the keypad mode, sends the
// arrows as ESC [ A rather than ESC O A; Home and End come in four forms; the function keys
// as the VT100 sent them (ESC O P), as the VT220 did (ESC [ 11 ~) and as the Linux console
// does (ESC [ [ A). Each text is what follows the ESC. Forms with a modifier (Ctrl-Up is
// ESC [ 1 ; 5 A) are other keys, which the PC had too, and stay unknown.
struct SequenceRow {
  std::string_view sequence;
  Key key;
};

constexpr std::array<SequenceRow, 39> kSequenceRows = {{
    {"[A", keys::kUp},      {"OA", keys::kUp},      {"[B", keys::kDown},  {"OB", keys::kDown},
    {"[C", keys::kRight},   {"OC", keys::kRight},   {"[D", keys::kLeft},  {"OD", keys::kLeft},
    {"[H", keys::kHome},    {"OH", keys::kHome},    {"[1~", keys::kHome}, {"[7~", keys::kHome},
    {"[F", keys::kEnd},     {"OF", keys::kEnd},     {"[4~", keys::kEnd},  {"[8~", keys::kEnd},
    {"[2~", keys::kInsert}, {"[3~", keys::kDelete}, {"[5~", keys::kPgUp}, {"[6~", keys::kPgDn},
    {"OP", keys::kF1},      {"[11~", keys::kF1},    {"[[A", keys::kF1},   {"OQ", keys::kF2},
    {"[12~", keys::kF2},    {"[[B", keys::kF2},     {"OR", keys::kF3},    {"[13~", keys::kF3},
    {"[[C", keys::kF3},     {"OS", keys::kF4},      {"[14~", keys::kF4},  {"[[D", keys::kF4},
    {"[15~", keys::kF5},    {"[[E", keys::kF5},     {"[17~", keys::kF6},  {"[18~", keys::kF7},
    {"[19~", keys::kF8},    {"[20~", keys::kF9},    {"[21~", keys::kF10},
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

bool IsFinal(int value) { return value >= 64 && value <= 126; }

// A control sequence (ESC [) or a single shift (ESC O) read to its end and looked up among
// the forms of the extended keys; anything else it may be is dropped whole.
Key SequenceKey(InputCode introducer, const PendingCodes& pending) {
  std::string text(1, static_cast<char>(introducer.value));
  for (int i = 0; i < kLongestSequence; ++i) {
    const auto code = pending();
    if (!code || code->function_key) return {};
    if (code->value > kLastPrintable) {
      SkipControlSequence(pending);
      return {};
    }
    text += static_cast<char>(code->value);
    // ESC O takes one character; ESC [ ends at its final one, but the Linux console's
    // ESC [ [ takes one more.
    if (introducer.value == 'O' || (IsFinal(code->value) && text != "[[")) break;
  }
  const auto row = std::find_if(kSequenceRows.begin(), kSequenceRows.end(),
                                [&](const SequenceRow& r) { return r.sequence == text; });
  return row != kSequenceRows.end() ? row->key : Key();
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

Key KeyOf(InputCode code) {
  const auto row = std::find_if(kKeyRows.begin(), kKeyRows.end(), [&](const KeyRow& r) {
    return r.code.value == code.value && r.code.function_key == code.function_key;
  });
  if (row != kKeyRows.end()) return row->key;
  if (!code.function_key && code.value >= kFirstPrintable && code.value <= kLastPrintable) {
    return static_cast<char>(code.value);
  }
  return {};
}

Key DecodeKey(InputCode first, const PendingCodes& pending) {
  if (first.function_key || first.value != kEsc) return KeyOf(first);
  const auto next = pending();
  if (!next) return KeyOf(first);
  if (!next->function_key && (next->value == '[' || next->value == 'O')) return SequenceKey(*next, pending);
  SkipEscapeTail(*next, pending);
  return {};
}

}  // namespace pacery
