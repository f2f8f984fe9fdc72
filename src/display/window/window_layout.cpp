/*
 * Finds the largest whole-number scale at which the picture fits a window, centres it there and
 * copies it with each pixel repeated. ScaledSize is the one source of the picture's size, so the
 * fitting, the centring and the drawing agree. Aspect stretches only the height.
 */
#include "display/window/window_layout.h"

#include <algorithm>
#include <cmath>

namespace pacery {

namespace {

constexpr int kLargestScale = 64;

std::uint32_t Word(const Rgb& rgb) {
  return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | std::uint32_t{rgb.blue};
}

// The picture row a window row of the picture shows.
int SourceRow(int row, int scale, bool aspect) {
  // At scale 2 without aspect, window rows 0 and 1 show picture row 0, and rows 2 and 3 show row
  // 1.
  const double row_height = scale * (aspect ? kAspectRowStretch : 1.0);
  return std::min(kGraphicsHeight - 1, static_cast<int>(row / row_height));
}

}  // namespace

PictureSize ScaledSize(int scale, bool aspect) {
  const int height = aspect ? static_cast<int>(std::lround(kGraphicsHeight * kAspectRowStretch * scale))
                            : kGraphicsHeight * scale;
  return {kGraphicsWidth * scale, height};
}

int LargestScaleThatFits(PictureSize room, int wanted, bool aspect) {
  const int most = std::clamp(wanted, 1, kLargestScale);
  for (int scale = most; scale > 1; --scale) {
    const PictureSize size = ScaledSize(scale, aspect);
    if (size.width <= room.width && size.height <= room.height) return scale;
  }
  // Scale 1 is the answer even when the room is too small for it.
  return 1;
}

WindowLayout LayoutFor(PictureSize window, bool aspect) {
  WindowLayout layout;
  layout.window = window;
  layout.aspect = aspect;
  layout.scale = LargestScaleThatFits(window, kLargestScale, aspect);
  const PictureSize picture = ScaledSize(layout.scale, aspect);
  // Of 5 spare pixels 2 go left and 3 right. A window smaller than the picture gets 0, so the
  // picture is cut at the right and bottom.
  layout.left = std::max(0, (window.width - picture.width) / 2);
  layout.top = std::max(0, (window.height - picture.height) / 2);
  return layout;
}

void DrawScaled(const std::vector<Rgb>& picture, const WindowLayout& layout, std::uint32_t* window,
                int pitch) {
  const PictureSize size = ScaledSize(layout.scale, layout.aspect);
  for (int y = 0; y < layout.window.height; ++y) {
    // The pitch counts pixels, not bytes.
    std::uint32_t* out = window + static_cast<std::ptrdiff_t>(y) * pitch;
    // Blackens the whole row first, which leaves the margins black.
    std::fill(out, out + layout.window.width, 0u);
    const int picture_row = y - layout.top;
    if (picture_row < 0 || picture_row >= size.height) continue;
    const Rgb* source =
        picture.data() +
        static_cast<std::ptrdiff_t>(SourceRow(picture_row, layout.scale, layout.aspect)) * kGraphicsWidth;
    const int last = std::min(layout.window.width, layout.left + size.width);
    for (int x = layout.left; x < last; ++x) out[x] = Word(source[(x - layout.left) / layout.scale]);
  }
}

}  // namespace pacery
