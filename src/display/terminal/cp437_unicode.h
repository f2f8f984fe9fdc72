// Code page 437 as the terminal shows it: every one of the 256 codes as one Unicode
// character of one column, or as one printable ASCII stand-in where the locale is not UTF-8.
// Codes 1..31 are the PC's pictures (smileys, suits, arrows), 127 the house, 0 and 255 blank.
#pragma once

#include <cstdint>

namespace pacery {

char32_t Cp437ToUnicode(std::uint8_t code);
// A printable ASCII character (32..126) that looks most like the code's picture.
char Cp437ToAscii(std::uint8_t code);

}  // namespace pacery
