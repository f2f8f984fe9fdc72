// The 16 colours of the PC's text cells and of the graphics surface's palette indices, by
// their names. A text cell's colour from 16 on is the same colour blinking.
#pragma once

namespace pacery {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlinking = 16;

// A text cell's colour apart: its foreground (0..15) and whether it blinks.
constexpr int ForegroundOf(int colour) { return colour & kWhite; }
constexpr bool Blinks(int colour) { return (colour & kBlinking) != 0; }

}  // namespace pacery
