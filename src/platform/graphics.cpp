/*
 * Keeps one byte per pixel, row after row, beside a palette that is changed separately, so a new
 * palette entry gives pixels another colour without touching them. Each change raises the version,
 * by which a reader can tell that what it drew earlier is old.
 */
#include "platform/graphics.h"

namespace pacery {

namespace {
// The EGA's power-on palette: index i shows the 6-bit colour of the 16 CGA colours.
constexpr std::array<int, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};
}  // namespace

Graphics::Graphics() : pixels_(kGraphicsWidth * kGraphicsHeight, 0), palette_(kDefaultPalette) {}

void Graphics::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  palette_ = kDefaultPalette;
  ++version_;
}

int Graphics::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return 0;
  return pixels_[y * kGraphicsWidth + x];
}

void Graphics::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return;
  // Only the low four bits are kept, so colour 17 is stored as 1.
  pixels_[y * kGraphicsWidth + x] = static_cast<std::uint8_t>(colour & 15);
  ++version_;
}

void Graphics::SetPaletteEntry(int index, int ega_colour) {
  palette_[index & 15] = ega_colour & 63;
  ++version_;
}

void Graphics::RestoreDefaultPalette() {
  palette_ = kDefaultPalette;
  ++version_;
}

}  // namespace pacery
