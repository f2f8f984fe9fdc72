/*
 * Turns UTF-8 text into code page 437 codes, a single code back into UTF-8, and text into a folded
 * form for searching. Both readers of UTF-8 step through it with one decoder, which moves on at
 * least a byte each time, so broken text cannot stall their loops. The tables are indexed by
 * character or code less the start of their range.
 */
#include "store/run_text.h"

#include <array>
#include <optional>

namespace pacery {

namespace {

// The characters of codes 128..175 (accented letters, currency, punctuation); the rest of
// the upper half is box drawing and symbols, which a runner's text does not hold.
constexpr std::array<char32_t, 48> kUpperCodes = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»'};
constexpr unsigned char kFirstUpperCode = 128;
constexpr char kMissing = '?';

// The base letters of U+00C0..U+00FF and U+0100..U+017F, lower case; '?' keeps the character.
constexpr std::string_view kLatin1Letters =
    "aaaaaaaceeeeiiiidnooooo?ouuuuy?saaaaaaaceeeeiiiidnooooo?ouuuuy?y";
constexpr std::string_view kLatinExtendedLetters =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// The tables are read at c - 0xC0 and c - 0x100 without a bounds check, so each needs one letter
// for every character of its range.
static_assert(kLatin1Letters.size() == 0x40 && kLatinExtendedLetters.size() == 0x80);

// The next character of UTF-8 text from `at`, which moves past it; a broken sequence is one
// byte, taken as U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(at);
  const int length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  // A stray continuation byte has length 0; a sequence cut off by the end of the text is caught
  // here, before its missing bytes are read.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return U'\uFFFD';
  }
  // The mask keeps the payload bits of the lead byte: for é, C3 A9, 0xC3 & 0x1F is 3, and (3 << 6)
  // | 0x29 gives 0xE9.
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(at + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
      // gives U+FFFD, then 'A'.
      ++at;
      return U'\uFFFD';
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return c;
}

void PutUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char> Cp437Code(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
  for (std::size_t k = 0; k < kUpperCodes.size(); ++k) {
    // The position in the table gives the code: é is at 2, so its code is 130.
    if (kUpperCodes[k] == c) return static_cast<char>(kFirstUpperCode + k);
  }
  return std::nullopt;
}

char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // Characters marked '?' in the table, such as × and ÷, fall through to the last return and stay
  // as they are.
  if (c >= 0xC0 && c <= 0xFF && kLatin1Letters[c - 0xC0] != '?')
    return static_cast<char32_t>(kLatin1Letters[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F) return static_cast<char32_t>(kLatinExtendedLetters[c - 0x100]);
  if (c >= 0x391 && c <= 0x3A9) return c + 0x20;  // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic capitals
  // These capitals lie 0x50 below their small letters, not 0x20: Ё, U+0401, becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

std::string Cp437Of(std::string_view utf8) {
  std::string codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCharacter(utf8, at);
    // A carriage return is dropped, so CR LF makes one line end; a tab has no code here and
    // becomes '?'.
    if (c == U'\n') {
      codes += kCp437LineEnd;
    } else if (c != U'\r') {
      codes += Cp437Code(c).value_or(kMissing);
    }
  }
  return codes;
}

std::string Utf8OfCp437(unsigned char code) {
  std::string out;
  if (code >= 0x20 && code < 0x7F) {
    out += static_cast<char>(code);
  } else if (code >= kFirstUpperCode && code < kFirstUpperCode + kUpperCodes.size()) {
    PutUtf8(kUpperCodes[code - kFirstUpperCode], out);
  }
  return out;
}

void FoldForSearch(std::string_view utf8, std::string& out) {
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    // ASCII is folded without the decoder. Accented letters may shrink, É from two bytes to one,
    // so positions in the folded text need not match those in the original.
    if (byte < 0x80) {
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
      ++at;
      continue;
    }
    PutUtf8(Folded(NextCharacter(utf8, at)), out);
  }
}

std::string FoldedForSearch(std::string_view utf8) {
  std::string out;
  FoldForSearch(utf8, out);
  return out;
}

}  // namespace pacery
