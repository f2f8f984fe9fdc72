// The graphics surface as exact pixels, for terminals that show images: sixel (the DEC
// format, six rows of pixels a band, one colour register per palette index) or the kitty
// graphics protocol (RGB, scaled by the terminal onto the cells it is given). Which of the
// two a terminal takes is learnt from its answers to a graphics query and a device query.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace pacery {

enum class PixelProtocol { kNone, kSixel, kKitty };

// The surface through its palette at the cursor, `width` x `height` pixels (each one the
// nearest pixel of the surface; 640 x 350 sends the surface as it is).
std::string SixelImage(const Graphics& graphics, int width, int height);
// The surface stretched over `columns` x `rows` cells from the cursor, the cursor left where it was.
std::string KittyImage(const Graphics& graphics, int columns, int rows);
// Takes every kitty image off the screen.
std::string KittyDeleteImages();

// Asks whether kitty images are understood, then for the device attributes; every terminal
// answers the second, so its answer ends the wait.
std::string_view GraphicsQuery();

struct QueryReplies {
  bool complete = false;  // the device attributes have come
  PixelProtocol protocol = PixelProtocol::kNone;
  std::string other;  // bytes that were no answer (keys typed meanwhile)
};

// Reads what has come back so far.
QueryReplies ParseQueryReplies(std::string_view bytes);

}  // namespace pacery
