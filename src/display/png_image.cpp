/*
 * Hands the surface's pixels to libpng's simplified API as indexed colour, without converting
 * them: each byte is already an index into the colour map. Describe sets up the picture and its
 * colours anew for each export, and both writers pass its parts to libpng. A failure comes back as
 * a Status with libpng's message.
 */
#include "display/png_image.h"

#include <png.h>

#include <array>

namespace pacery {

namespace {

struct PngPicture {
  png_image image{};
  // Red, green and blue for each index, one byte each: index 5 has bytes 15 to 17.
  std::array<png_byte, std::size_t{3} * kGraphicsColours> colour_map{};
};

PngPicture Describe(const Graphics& graphics) {
  PngPicture picture;
  picture.image.version = PNG_IMAGE_VERSION;
  picture.image.width = kGraphicsWidth;
  picture.image.height = kGraphicsHeight;
  picture.image.format = PNG_FORMAT_RGB_COLORMAP;
  picture.image.colormap_entries = kGraphicsColours;
  const std::array<Rgb, kGraphicsColours> colours = PaletteRgb(graphics);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    picture.colour_map[3 * i] = colours[i].red;
    picture.colour_map[3 * i + 1] = colours[i].green;
    picture.colour_map[3 * i + 2] = colours[i].blue;
  }
  return picture;
}

std::string Reason(const png_image& image) {
  return std::string("cannot write the picture: ") +
         (image.message[0] != '\0' ? image.message : "libpng failed");
}

}  // namespace

Result<std::string> EncodePng(const Graphics& graphics) {
  PngPicture picture = Describe(graphics);
  const void* pixels = graphics.Pixels().data();
  // With no buffer the first call only works out the size; the second fills a string of that size.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&picture.image, nullptr, &size, 0, pixels, 0, picture.colour_map.data())) {
    const std::string why = Reason(picture.image);
    png_image_free(&picture.image);
    return Status::Failure(why);
  }
  std::string bytes(size, '\0');
  // The zero before the pixels says they are 8-bit already, the one after them that rows follow
  // each other without gaps.
  if (!png_image_write_to_memory(&picture.image, bytes.data(), &size, 0, pixels, 0,
                                 picture.colour_map.data())) {
    const std::string why = Reason(picture.image);
    png_image_free(&picture.image);
    return Status::Failure(why);
  }
  // The second call sets the size to the bytes it wrote.
  bytes.resize(size);
  return bytes;
}

Status WritePngFile(const Graphics& graphics, const std::string& path) {
  PngPicture picture = Describe(graphics);
  if (png_image_write_to_file(&picture.image, path.c_str(), 0, graphics.Pixels().data(), 0,
                              picture.colour_map.data())) {
    return {};
  }
  const std::string why = Reason(picture.image) + " (" + path + ")";
  png_image_free(&picture.image);
  return Status::Failure(why);
}

}  // namespace pacery
