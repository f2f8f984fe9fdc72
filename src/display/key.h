// A key as it goes from a frontend to the screens, and every key the program names.
#pragma once

namespace pacery {

// The character with the letters a..z made upper case; nothing else changes.
constexpr char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A key as the screens name it. An ordinary key is its character. An extended key (the
// arrows, the page and editing keys, the function keys) comes from the PC keyboard as a zero
// and then its scan code; a letter that shares the scan code (H with Up, P with Down) is
// still a different key. A wait whose deadline passes first gives no key at all.
class Key {
 public:
  // No key.
  constexpr Key() = default;
  constexpr Key(char character)  // NOLINT: a character is a key
      : kind_(Kind::kOrdinary), code_(static_cast<unsigned char>(character)) {}
  static constexpr Key Extended(int scan_code) {
    Key key;
    key.kind_ = Kind::kExtended;
    key.code_ = static_cast<unsigned char>(scan_code);
    return key;
  }

  constexpr bool IsNone() const { return kind_ == Kind::kNone; }
  constexpr bool IsExtended() const { return kind_ == Kind::kExtended; }
  // The character of an ordinary key; zero for an extended key, whose first half it is on
  // the PC, and for no key.
  constexpr char Character() const { return kind_ == Kind::kOrdinary ? static_cast<char>(code_) : '\0'; }
  // The scan code of an extended key; zero for any other.
  constexpr int ScanCode() const { return kind_ == Kind::kExtended ? code_ : 0; }
  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : unsigned char { kNone, kOrdinary, kExtended };
  Kind kind_ = Kind::kNone;
  unsigned char code_ = 0;
};

// The character that a field typed into judges the key by. An ordinary key is its character;
// an extended key is the character whose code is its scan code, as the PC handed a field the
// zero it leads with (which no field takes) and then that character (Left acts as K).
constexpr char TypedCharacter(Key key) {
  return key.IsExtended() ? static_cast<char>(key.ScanCode()) : key.Character();
}

// The key with the letters a..z made upper case; an extended key, and no key, stay as they are.
constexpr Key UpperCase(Key key) {
  return key.IsExtended() || key.IsNone() ? key : Key(UpperCase(key.Character()));
}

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

}  // namespace pacery
