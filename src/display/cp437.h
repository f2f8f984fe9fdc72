// Code page 437 codes the screens draw with, named once.
#pragma once

namespace pacery::cp437 {

inline constexpr char kDoubleTopLeft = '\xC9';        // 201
inline constexpr char kDoubleTopRight = '\xBB';       // 187
inline constexpr char kDoubleBottomLeft = '\xC8';     // 200
inline constexpr char kDoubleBottomRight = '\xBC';    // 188
inline constexpr char kDoubleHorizontal = '\xCD';     // 205
inline constexpr char kDoubleVertical = '\xBA';       // 186
inline constexpr char kDoubleTopTee = '\xD1';         // 209, double line with a single one down
inline constexpr char kDoubleBottomTee = '\xCF';      // 207
inline constexpr char kDoubleLeftTee = '\xC7';        // 199, double vertical with a single one right
inline constexpr char kDoubleRightTee = '\xB6';       // 182
inline constexpr char kDoubleDownTee = '\xCB';        // 203, double lines all through
inline constexpr char kDoubleUpTee = '\xCA';          // 202
inline constexpr char kDoubleVerticalCross = '\xD7';  // 215, double vertical crossed by a single line
inline constexpr char kHorizontal = '\xC4';           // 196
inline constexpr char kVertical = '\xB3';             // 179
inline constexpr char kCross = '\xC5';                // 197
inline constexpr char kTopLeft = '\xDA';              // 218
inline constexpr char kTopRight = '\xBF';             // 191
inline constexpr char kBottomLeft = '\xC0';           // 192
inline constexpr char kBottomRight = '\xD9';          // 217
inline constexpr char kTopTee = '\xC2';               // 194
inline constexpr char kBottomTee = '\xC1';            // 193
inline constexpr char kLeftTee = '\xC3';              // 195, a vertical with a line to the right
inline constexpr char kRightTee = '\xB4';             // 180
inline constexpr char kArrowUp = '\x18';              // 24
inline constexpr char kArrowDown = '\x19';            // 25
inline constexpr char kArrowLeft = '\x1B';            // 27
inline constexpr char kArrowRight = '\x1A';           // 26
inline constexpr char kFullBlock = '\xDB';            // 219
inline constexpr char kLeftHalfBlock = '\xDD';        // 221

}  // namespace pacery::cp437
