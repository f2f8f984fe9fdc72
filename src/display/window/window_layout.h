// Where the 640 x 350 picture goes in a window: scaled by a whole factor, optionally with each
// pixel row drawn 1.37 times as tall (the 4:3 monitor's aspect), centred on black. Window
// pixels are 32-bit 0x00RRGGBB words, row by row from the top left.
#pragma once

#include <cstdint>
#include <vector>

#include "display/graphics.h"

namespace pacery {

inline constexpr int kDefaultWindowScale = 2;
inline constexpr double kAspectRowStretch = 1.37;

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size of the picture at a scale.
PictureSize ScaledSize(int scale, bool aspect);
// The largest whole scale, 1 at the least and `wanted` at the most, whose picture fits.
int LargestScaleThatFits(PictureSize room, int wanted, bool aspect);

struct WindowLayout {
  PictureSize window;
  int scale = 1;
  bool aspect = false;
  int left = 0;  // the picture's top-left pixel in the window
  int top = 0;
};

// The picture at the largest scale that fits the window, centred.
WindowLayout LayoutFor(PictureSize window, bool aspect);

// The window's pixels: black, with the picture's pixels (640 x 350) scaled into place by
// nearest neighbour. `pitch` counts words per window row.
void DrawScaled(const std::vector<Rgb>& picture, const WindowLayout& layout, std::uint32_t* window,
                int pitch);

}  // namespace pacery
