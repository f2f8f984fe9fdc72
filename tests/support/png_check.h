// A PNG picture read back in the tests, and how far it is from the graphics surface it was
// made of: every picture Pacery writes (the chart's file, kitty's frames) must be the surface
// pixel for pixel in the colours its palette shows.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/graphics.h"

namespace pacery::testing {

struct PngPicture {
  bool read = false;
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgb;  // row by row from the top left, three bytes a pixel
};

// The picture in `bytes`, the contents of a PNG file; `read` is false when they are none.
inline PngPicture ReadPng(std::string_view bytes) {
  PngPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  picture.read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  picture.width = image.width;
  picture.height = image.height;
  return picture;
}

// The pixels of the picture that are not the colour the surface shows at the same place;
// every pixel of the surface when the picture is not of its size.
inline int PixelsUnlikeSurface(const PngPicture& picture, const Graphics& graphics) {
  if (!picture.read || picture.width != static_cast<unsigned>(kGraphicsWidth) ||
      picture.height != static_cast<unsigned>(kGraphicsHeight)) {
    return kGraphicsWidth * kGraphicsHeight;
  }
  int unlike = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const Rgb want = EgaRgb(graphics.PaletteEntry(PaletteColour{graphics.Pixel(x, y)}));
      const std::size_t at = (static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)) * 3;
      unlike += picture.rgb[at] != want.red || picture.rgb[at + 1] != want.green ||
                picture.rgb[at + 2] != want.blue;
    }
  }
  return unlike;
}

}  // namespace pacery::testing
