// The 16 colours of the PC's text cells and of the graphics surface's palette indices, by
// their names. A text cell's colour from 16 on is the same colour blinking.
#pragma once

namespace pacery {

// One of the 16 colours, a palette index on the graphics surface. It is a type of its own so
// that a drawing call cannot take a coordinate for the colour, nor the other way. Like the
// EGA, it keeps only the low four bits of the number it is made from.
class PaletteColour {
 public:
  constexpr explicit PaletteColour(int index) : index_(index & 15) {}
  constexpr int Index() const { return index_; }
  bool operator==(const PaletteColour&) const = default;

 private:
  int index_;
};

inline constexpr PaletteColour kBlack{0};
inline constexpr PaletteColour kBlue{1};
inline constexpr PaletteColour kGreen{2};
inline constexpr PaletteColour kCyan{3};
inline constexpr PaletteColour kRed{4};
inline constexpr PaletteColour kMagenta{5};
inline constexpr PaletteColour kBrown{6};
inline constexpr PaletteColour kLightGrey{7};
inline constexpr PaletteColour kDarkGrey{8};
inline constexpr PaletteColour kLightBlue{9};
inline constexpr PaletteColour kLightGreen{10};
inline constexpr PaletteColour kLightCyan{11};
inline constexpr PaletteColour kLightRed{12};
inline constexpr PaletteColour kLightMagenta{13};
inline constexpr PaletteColour kYellow{14};
inline constexpr PaletteColour kWhite{15};
// The bit of a text cell's colour that makes it blink.
inline constexpr int kBlinking = 16;

// A text cell's colour apart: its foreground and whether it blinks.
constexpr PaletteColour ForegroundOf(int colour) { return PaletteColour{colour}; }
constexpr bool Blinks(int colour) { return (colour & kBlinking) != 0; }

}  // namespace pacery
