// The graphics surface as exact pixels, for terminals that show images: sixel (the DEC
// format, six rows of pixels a band, one colour register per palette index) or the kitty
// graphics protocol (a PNG picture, scaled by the terminal onto the cells it is given). Which of the
// two a terminal takes is learnt from its answers to a graphics query and a device query.
#pragma once

#include <string>
#include <string_view>

#include "display/graphics.h"

namespace pacery {

enum class PixelProtocol { kNone, kSixel, kKitty };

// A sixel carries six rows of pixels at a time.
inline constexpr int kSixelBandRows = 6;

// Where a sixel picture goes, in pixels from the cursor: `left` and `top` pixels right of
// and below it, `width` x `height` large.
struct PixelArea {
  int left = 0;
  int top = 0;
  int width = kGraphicsWidth;
  int height = kGraphicsHeight;
  bool operator==(const PixelArea&) const = default;
};

// The area of `rows` x `columns` cells from the cell (`row`, `column`), counted from 0 at
// the cursor, on a terminal of cells `cell_width` x `cell_height` pixels. A terminal scrolls
// (or, with sixel scrolling off, cuts the picture) as soon as the last band of six pixel rows
// starts below the top of the last text row, so the picture ends with the band that starts
// on or just above that top: it stands on every row and never reaches past the last.
PixelArea SixelArea(int cell_width, int cell_height, int row, int column, int rows, int columns);

// The surface through its palette in `area` (each pixel the nearest one of the surface; an
// area of 640 x 350 at the cursor sends the surface as it is). The pixels between the cursor
// and the area are left as the terminal has them, so the picture lands in the same place
// whether the terminal draws sixels from the cursor or, with sixel scrolling off, from its
// top left corner, as long as the cursor is there.
std::string SixelImage(const Graphics& graphics, const PixelArea& area);
// The surface stretched over `columns` x `rows` cells from the cursor, the cursor left where
// it was; sent as PNG, which holds a screen in a fraction of its RGB bytes. Empty when the
// picture cannot be encoded (no memory for it), so that nothing half-made is sent.
std::string KittyImage(const Graphics& graphics, int columns, int rows);
// Takes every kitty image off the screen.
std::string KittyDeleteImages();

// Asks whether kitty images are understood, which flags of kitty's keyboard protocol are on
// (a terminal that has the protocol answers), then for the device attributes; every terminal
// answers the last, so its answer ends the wait.
std::string_view TerminalQuery();

struct QueryReplies {
  bool complete = false;  // the device attributes have come
  PixelProtocol protocol = PixelProtocol::kNone;
  bool kitty_keys = false;  // the terminal has kitty's keyboard protocol
  std::string other;        // bytes that were no answer (keys typed meanwhile)
};

// Reads what has come back so far.
QueryReplies ParseQueryReplies(std::string_view bytes);

}  // namespace pacery
