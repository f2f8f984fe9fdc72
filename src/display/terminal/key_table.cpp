#include "display/terminal/key_table.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <csignal>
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

constexpr std::array<SequenceRow, 42> kSequenceRows = {{
    {"[A", keys::kUp},
    {"OA", keys::kUp},
    {"[B", keys::kDown},
    {"OB", keys::kDown},
    {"[C", keys::kRight},
    {"OC", keys::kRight},
    {"[D", keys::kLeft},
    {"OD", keys::kLeft},
    {"[H", keys::kHome},
    {"OH", keys::kHome},
    {"[1~", keys::kHome},
    {"[7~", keys::kHome},
    {"[F", keys::kEnd},
    {"OF", keys::kEnd},
    {"[4~", keys::kEnd},
    {"[8~", keys::kEnd},
    {"[2~", keys::kInsert},
    {"[3~", keys::kDelete},
    {"[5~", keys::kPgUp},
    {"[6~", keys::kPgDn},
    {"OP", keys::kF1},
    {"[11~", keys::kF1},
    {"[[A", keys::kF1},
    {"OQ", keys::kF2},
    {"[12~", keys::kF2},
    {"[[B", keys::kF2},
    {"OR", keys::kF3},
    {"[13~", keys::kF3},
    {"[[C", keys::kF3},
    {"OS", keys::kF4},
    {"[14~", keys::kF4},
    {"[[D", keys::kF4},
    {"[15~", keys::kF5},
    {"[[E", keys::kF5},
    {"[17~", keys::kF6},
    {"[18~", keys::kF7},
    {"[19~", keys::kF8},
    {"[20~", keys::kF9},
    {"[21~", keys::kF10},
    // F1, F2 and F4 as kitty sends them once its keyboard protocol is on.
    {"[P", keys::kF1},
    {"[Q", keys::kF2},
    {"[S", keys::kF4},
}};

// The keys of kitty's keyboard protocol (ESC [ code ; modifiers u) that Pacery takes. With
// it on, the terminal sends Esc, the keys with Ctrl and every keypad key in this form; the
// keypad's keys are what they type or the extended key on them.
struct KittyRow {
  int code;
  Key key;
};

constexpr int kKittyKeypadFirst = 57399;  // 0; then 1 to 9
constexpr std::array<KittyRow, 22> kKittyRows = {{
    {27, keys::kEsc},       {13, keys::kEnter},     {9, keys::kTab},      {127, keys::kBackspace},
    {57409, '.'},           {57410, '/'},           {57411, '*'},         {57412, '-'},
    {57413, '+'},           {57414, keys::kEnter},  {57415, '='},         {57416, ','},
    {57417, keys::kLeft},   {57418, keys::kRight},  {57419, keys::kUp},   {57420, keys::kDown},
    {57421, keys::kPgUp},   {57422, keys::kPgDn},   {57423, keys::kHome}, {57424, keys::kEnd},
    {57425, keys::kInsert}, {57426, keys::kDelete},
}};

// The modifiers are sent as one more than their bits; Caps Lock and Num Lock change no key.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 4;
constexpr int kLockBits = 64 | 128;
constexpr int kReleased = 3;  // the event type of a key let go
// The control characters that the terminal itself turns into signals, as Ctrl-C, Ctrl-\ and
// Ctrl-Z are without the protocol.
struct SignalRow {
  int control;
  int signal_number;
};
constexpr std::array<SignalRow, 3> kSignalRows = {{{3, SIGINT}, {28, SIGQUIT}, {26, SIGTSTP}}};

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

// The first number of a field of a kitty key (its sub-fields, after a colon, go unread);
// none for a field that does not start with a digit or is past any code.
std::optional<int> FieldNumber(std::string_view field) {
  constexpr int kLargestCode = 0x10FFFF;
  int value = 0;
  std::size_t digits = 0;
  for (; digits < field.size() && field[digits] >= '0' && field[digits] <= '9'; ++digits) {
    value = value * 10 + (field[digits] - '0');
    if (value > kLargestCode) return std::nullopt;
  }
  if (digits == 0 || (digits < field.size() && field[digits] != ':')) return std::nullopt;
  return value;
}

// The key of a kitty key without modifiers, or none.
Key KittyCode(int code) {
  if (code >= kKittyKeypadFirst && code < kKittyKeypadFirst + 10) {
    return static_cast<char>('0' + code - kKittyKeypadFirst);
  }
  const auto row =
      std::find_if(kKittyRows.begin(), kKittyRows.end(), [&](const KittyRow& r) { return r.code == code; });
  if (row != kKittyRows.end()) return row->key;
  return code >= kFirstPrintable && code <= kLastPrintable ? Key(static_cast<char>(code)) : Key();
}

// Ctrl with a key of kitty's protocol: the control character the key gives without it, and
// for Ctrl-C, Ctrl-\ and Ctrl-Z the signal the terminal would then send.
Key KittyControl(int code) {
  if (code < '@' || code > kLastPrintable) return {};
  const int control = code & 0x1f;
  const auto row = std::find_if(kSignalRows.begin(), kSignalRows.end(),
                                [&](const SignalRow& r) { return r.control == control; });
  if (row != kSignalRows.end()) {
    ::raise(row->signal_number);
    return {};
  }
  return KeyOf({control, false});
}

// ESC [ code ; modifiers : event u, read as far as the final u. Shift alone changes no key
// Pacery takes; Alt, Super and the rest make other keys, as Alt does without the protocol.
Key KittyKey(std::string_view parameters) {
  const std::size_t semicolon = parameters.find(';');
  const std::optional<int> code = FieldNumber(parameters.substr(0, semicolon));
  if (!code) return {};
  int modifiers = 0;
  if (semicolon != std::string_view::npos) {
    const std::string_view field = parameters.substr(semicolon + 1);
    const std::optional<int> sent = FieldNumber(field);
    if (!sent || *sent < 1 || field.find(';') != std::string_view::npos) return {};
    const std::size_t colon = field.find(':');
    if (colon != std::string_view::npos && FieldNumber(field.substr(colon + 1)) == kReleased) return {};
    modifiers = (*sent - 1) & ~kLockBits;
  }
  if ((modifiers & ~kShiftBit) == 0) return KittyCode(*code);
  if (modifiers == kCtrlBit) return KittyControl(*code);
  return {};
}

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
  if (row != kSequenceRows.end()) return row->key;
  if (text.size() > 2 && text.front() == '[' && text.back() == 'u') {
    return KittyKey(std::string_view(text).substr(1, text.size() - 2));
  }
  return {};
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
