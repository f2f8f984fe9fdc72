// Checking screen cells against expectations written as readable text: the characters in
// UTF-8 (box drawing and arrows as they look, one code point a cell, turned into code page
// 437 here) and the colours as one digit a cell (0-9, A-V for 10 to 31). A blank shows no
// colour, so only the colours of non-blank cells are compared.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "display/console.h"

namespace pacery::testing {

// The notice as the status box shows it: its message lines 36 to 39 from column 53, each
// without its blanks at the end, one "|" between them.
inline std::string NoticeLines(const Console& console) {
  std::string lines;
  for (int row = 36; row <= 39; ++row) {
    std::string line = console.TextAt(row, 53, 25);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines += (lines.empty() ? "" : "|") + line;
  }
  return lines;
}

// Code page 437 codes of the UTF-8 text; every character must be one the screens draw.
inline std::string Cp437(std::string_view utf8) {
  static const std::map<char32_t, unsigned char> kCodes = {
      {U'╔', 201}, {U'╗', 187}, {U'╚', 200}, {U'╝', 188}, {U'═', 205}, {U'║', 186}, {U'╤', 209},
      {U'╧', 207}, {U'╦', 203}, {U'╩', 202}, {U'╫', 215}, {U'╟', 199}, {U'╢', 182}, {U'─', 196},
      {U'│', 179}, {U'┼', 197}, {U'┌', 218}, {U'┐', 191}, {U'└', 192}, {U'┘', 217}, {U'┬', 194},
      {U'┴', 193}, {U'↑', 24},  {U'↓', 25},  {U'←', 27},  {U'→', 26},
  };
  std::string codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      codes.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    char32_t point = byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    const auto found = kCodes.find(point);
    EXPECT_NE(found, kCodes.end()) << "no code page 437 code for U+" << std::hex << static_cast<int>(point);
    codes.push_back(found == kCodes.end() ? '?' : static_cast<char>(found->second));
    i += static_cast<std::size_t>(length);
  }
  return codes;
}

inline int ColourDigit(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

// Compares the cells from (row, column) with the text and colours. `colours` is empty for
// colour 7 throughout, one digit for one colour throughout, one digit a cell, or "." when
// only the text matters.
inline void ExpectCells(const Console& console, int row, int column, std::string_view text,
                        std::string_view colours = {}) {
  const std::string codes = Cp437(text);
  ASSERT_TRUE(colours.size() <= 1 || colours.size() == codes.size())
      << "row " << row << ": " << codes.size() << " cells but " << colours.size() << " colours";
  EXPECT_EQ(console.TextAt(row, column, static_cast<int>(codes.size())), codes) << "row " << row;
  if (colours == ".") return;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == ' ') continue;
    const char digit = colours.empty() ? '7' : colours.size() == 1 ? colours[0] : colours[i];
    ASSERT_NE(digit, ' ') << "row " << row << " column " << column + static_cast<int>(i) << " needs a colour";
    EXPECT_EQ(console.At(row, column + static_cast<int>(i)).colour, ColourDigit(digit))
        << "row " << row << " column " << column + static_cast<int>(i);
  }
}

}  // namespace pacery::testing
