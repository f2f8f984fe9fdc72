/*
 * Keeps one byte per typed character, so the length limit and Backspace count characters; UTF-8 is
 * made only on request.
 */
#include "screens/typed_line.h"

#include "store/run_text.h"

namespace pacery {

LineKey TypeIntoLine(std::string& codes, Key key, std::size_t most, bool digits_only) {
  if (key.IsExtended()) return LineKey::Typing;
  const char c = key.Character();
  if (c == keys::kEsc) return LineKey::Esc;
  if (c == keys::kEnter) return LineKey::Enter;
  if (c == keys::kBackspace) {
    // pop_back on an empty string is undefined.
    if (!codes.empty()) codes.pop_back();
  } else if (codes.size() < most && (!digits_only || (c >= '0' && c <= '9')) &&
             !Utf8OfCp437(static_cast<unsigned char>(c)).empty()) {
    codes += c;
  }
  return LineKey::Typing;
}

std::string Utf8OfCodes(std::string_view codes) {
  std::string utf8;
  // Where char is signed, codes from 128 up are negative without the cast.
  for (const char c : codes) utf8 += Utf8OfCp437(static_cast<unsigned char>(c));
  return utf8;
}

}  // namespace pacery
