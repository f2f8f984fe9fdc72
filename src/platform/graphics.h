// The EGA graphics surface: 640 x 350 pixels, each a palette index 0..15, with a
// 16-entry palette that maps an index to one of the 64 EGA colours. (0,0) is top left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pacery {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;

class Graphics {
 public:
  Graphics();

  // Every pixel colour 0 and the default palette.
  void Clear();
  int Pixel(int x, int y) const;
  // Outside the surface nothing is written.
  void SetPixel(int x, int y, int colour);
  // The EGA colour (0..63) a palette index shows.
  int PaletteEntry(int index) const { return palette_[index & 15]; }
  void SetPaletteEntry(int index, int ega_colour);
  void RestoreDefaultPalette();
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::uint64_t Version() const { return version_; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::array<int, 16> palette_{};
  std::uint64_t version_ = 0;
};

}  // namespace pacery
