/*
 * Paints into a buffer of one palette index per pixel and keeps lists of the texts and shapes
 * drawn beside it. The drawing methods paint through Put, update the lists where they apply, then
 * call Changed. Painting the lists cannot describe, such as a flood fill, clears drawn_as_shapes_,
 * and Clear sets it again. The palette is applied only when colours are read, so changing it
 * recolours pixels already painted. The planar functions read and write the image format that
 * DrawImage takes.
 */
#include "display/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace pacery {

namespace {
// The EGA's power-on palette: index i shows the 6-bit colour of the 16 CGA colours.
constexpr std::array<int, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr int kPlanes = 4;
constexpr int kTextColumns = kGraphicsWidth / kCellWidth;
// Lines whose ends lie this far beyond the surface are cut to it before they are walked,
// so that no coordinate makes the walk long or the arithmetic overflow.
constexpr long long kClipMargin = 4096;

bool OnSurface(long long x, long long y) {
  return x >= 0 && y >= 0 && x < kGraphicsWidth && y < kGraphicsHeight;
}

bool NearSurface(long long x, long long y) {
  return x >= -kClipMargin && y >= -kClipMargin && x < kGraphicsWidth + kClipMargin &&
         y < kGraphicsHeight + kClipMargin;
}

// Cuts the segment to the surface with one pixel to spare (Liang-Barsky); false when no
// part of it is on the surface.
bool ClipToSurface(double& x0, double& y0, double& x1, double& y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double enter = 0.0;
  double leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  // Distances from the start to the four limits, which lie at -1 and at the width or height. For a
  // line from (-10000, 5) to (10000, 5), enter becomes 0.49995 and leave 0.532, so x runs from -1
  // to 640.
  const double q[4] = {x0 + 1.0, kGraphicsWidth - x0, y0 + 1.0, kGraphicsHeight - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this limit, so there is no crossing to divide for; it is either
    // wholly outside or not cut here.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave) return false;
  // The start is copied first because both new ends are measured from it and x0 and y0 are
  // overwritten.
  const double sx = x0;
  const double sy = y0;
  x0 = sx + enter * dx;
  y0 = sy + enter * dy;
  x1 = sx + leave * dx;
  y1 = sy + leave * dy;
  return true;
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

std::size_t PlaneStride(int width) { return static_cast<std::size_t>((width + 7) / 8); }

// The colour of one pixel of a planar picture whose size has been checked.
int PlanarPixel(std::string_view image, std::size_t stride, int row, int column) {
  // A row is stored as four strips, one per plane, before the next row begins. A picture 9 pixels
  // wide has a stride of 2, so its row 1 starts 8 bytes after row 0.
  const std::size_t strips = kPlanarHeaderBytes + static_cast<std::size_t>(row) * kPlanes * stride;
  int colour = 0;
  for (int plane = 0; plane < kPlanes; ++plane) {
    // The leftmost pixel is the top bit: column 9 is in byte 1 of the strip, at bit 6. Plane 0
    // gives the colour's value 1 and plane 3 its value 8.
    const std::uint8_t bits = ByteAt(image, strips + plane * stride + static_cast<std::size_t>(column / 8));
    if ((bits >> (7 - column % 8)) & 1) colour |= 1 << plane;
  }
  return colour;
}

// Codes that draw nothing: the blank, the null and the no-break blank.
bool IsBlankCode(unsigned char code) { return code == ' ' || code == 0 || code == 255; }
}  // namespace

Graphics::Graphics()
    : pixels_(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight, 0), palette_(kDefaultPalette) {}

// The text row count is kept, while the palette returns to its default along with the blank pixels
// and lists.
void Graphics::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  texts_.clear();
  shapes_.clear();
  drawn_as_shapes_ = true;
  palette_ = kDefaultPalette;
  Changed();
}

void Graphics::SetTextRows(int rows) {
  text_rows_ = rows == 43 ? 43 : 25;
  Changed();
}

CellFont Graphics::Font() const { return text_rows_ == 43 ? Font8x8() : Font8x14(); }

// Points off the surface read as 0, so callers can sample across an edge.
int Graphics::Pixel(int x, int y) const {
  if (!OnSurface(x, y)) return 0;
  return pixels_[y * kGraphicsWidth + x];
}

// The shared low-level write: it neither records a shape nor calls Changed, which is left to the
// calling method.
void Graphics::Put(int x, int y, int colour) {
  if (!OnSurface(x, y)) return;
  pixels_[y * kGraphicsWidth + x] = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::SetPixel(int x, int y, PaletteColour colour) {
  Put(x, y, colour.Index());
  drawn_as_shapes_ = false;
  Changed();
}

void Graphics::Line(int x0, int y0, int x1, int y1, PaletteColour colour) {
  const int index = colour.Index();
  PaintLine(x0, y0, x1, y1, index);
  // The ends are recorded as given, even where clipping shortens or drops the painted line.
  shapes_.push_back({SurfaceShape::Kind::kLine, x0, y0, x1, y1, index, index});
  Changed();
}

void Graphics::PaintLine(int x0, int y0, int x1, int y1, int colour) {
  long long ax = x0;
  long long ay = y0;
  long long bx = x1;
  long long by = y1;
  // Lines with both ends near are walked uncut, because rounding the cut ends could shift their
  // pixels slightly.
  if (!NearSurface(ax, ay) || !NearSurface(bx, by)) {
    double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
    if (!ClipToSurface(fx0, fy0, fx1, fy1)) return;
    ax = std::llround(fx0);
    ay = std::llround(fy0);
    bx = std::llround(fx1);
    by = std::llround(fy1);
  }
  // Bresenham's walk, one pixel per step along the longer axis.
  const long long dx = std::llabs(bx - ax);
  const long long dy = -std::llabs(by - ay);
  const long long sx = ax < bx ? 1 : -1;
  const long long sy = ay < by ? 1 : -1;
  // The error term decides when to step on the shorter axis. From (0, 0) to (3, 1) it starts at 2
  // and the walk paints (0, 0), (1, 0), (2, 1) and (3, 1).
  long long error = dx + dy;
  for (;;) {
    if (OnSurface(ax, ay)) Put(static_cast<int>(ax), static_cast<int>(ay), colour);
    // The test follows the painting, so the end pixel is included and a line of no length paints
    // one pixel.
    if (ax == bx && ay == by) break;
    // Both tests use the error from before either step, so twice must not be recomputed between
    // them.
    const long long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ax += sx;
    }
    if (twice <= dx) {
      error += dx;
      ay += sy;
    }
  }
}

void Graphics::Box(int x0, int y0, int x1, int y1, PaletteColour colour) {
  Line(x0, y0, x1, y0, colour);
  Line(x0, y1, x1, y1, colour);
  Line(x0, y0, x0, y1, colour);
  Line(x1, y0, x1, y1, colour);
}

void Graphics::FilledBox(int x0, int y0, int x1, int y1, PaletteColour colour) {
  const int index = colour.Index();
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A box wholly off the surface ends up with its limits crossed, so it paints nothing, records no
  // shape and erases no text.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kGraphicsWidth - 1);
  y1 = std::min(y1, kGraphicsHeight - 1);
  PaintBox(x0, y0, x1, y1, index);
  if (x0 <= x1 && y0 <= y1) {
    shapes_.push_back({SurfaceShape::Kind::kArea, x0, y0, x1, y1, index, index});
  }
  EraseTexts(x0, y0, x1, y1, true);
  Changed();
}

void Graphics::PaintBox(int x0, int y0, int x1, int y1, int colour) {
  for (int y = std::max(y0, 0); y <= std::min(y1, kGraphicsHeight - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, kGraphicsWidth - 1); ++x) Put(x, y, colour);
  }
}

void Graphics::Bar(int x0, int y0, int x1, int y1, PaletteColour outline, PaletteColour colour,
                   bool fill_inside) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const int edge = outline.Index();
  const int inside = colour.Index();
  // The edges use PaintLine rather than Line, so the bar is recorded as one area instead of four
  // lines and an area.
  PaintLine(x0, y0, x1, y0, edge);
  PaintLine(x0, y1, x1, y1, edge);
  PaintLine(x0, y0, x0, y1, edge);
  PaintLine(x1, y0, x1, y1, edge);
  // A bar less than 3 pixels wide or high has no inside; the range is then empty and only the
  // outline is painted.
  if (fill_inside) PaintBox(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside);
  shapes_.push_back({SurfaceShape::Kind::kArea, x0, y0, x1, y1, inside, edge});
  Changed();
}

// With whole_only, a text goes only if the box covers it entirely; otherwise a single shared pixel
// is enough. A text at x 16..23 survives a box over x 16..20 in the first case but not in the
// second.
void Graphics::EraseTexts(int x0, int y0, int x1, int y1, bool whole_only) {
  std::erase_if(texts_, [&](const SurfaceText& text) {
    const int right = text.x + text.width - 1;
    const int bottom = text.y + text.height - 1;
    if (whole_only) return text.x >= x0 && right <= x1 && text.y >= y0 && bottom <= y1;
    return text.x <= x1 && right >= x0 && text.y <= y1 && bottom >= y0;
  });
}

void Graphics::FloodFill(int x, int y, PaletteColour colour, PaletteColour border_colour) {
  const int border = border_colour.Index();
  if (!OnSurface(x, y) || Pixel(x, y) == border) return;
  drawn_as_shapes_ = false;
  // Painted pixels need their own marks: unless the fill has the border's colour they would still
  // count as open, and the fill would never end.
  std::vector<bool> done(pixels_.size(), false);
  auto open = [&](int px, int py) { return !done[py * kGraphicsWidth + px] && Pixel(px, py) != border; };
  std::vector<std::pair<int, int>> pending = {{x, y}};
  while (!pending.empty()) {
    const auto [sx, sy] = pending.back();
    pending.pop_back();
    // A waiting point may have been painted meanwhile as part of another span, so it is tested
    // again when taken.
    if (!open(sx, sy)) continue;
    int left = sx;
    int right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kGraphicsWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      Put(px, sy, colour.Index());
      done[sy * kGraphicsWidth + px] = true;
    }
    // One starting point for every run of open pixels above and below the span just painted.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kGraphicsHeight) continue;
      for (int px = left; px <= right; ++px) {
        // With the span 10..20 and a border pixel at 15 in the next row, only 10 and 16 are
        // queued. A run reaching left beyond the span is found when its point is taken and
        // widened.
        if (open(px, ny) && (px == left || !open(px - 1, ny))) pending.emplace_back(px, ny);
      }
    }
  }
  Changed();
}

bool Graphics::DrawImage(int x, int y, std::string_view image, std::optional<std::uint8_t> stands_for) {
  const std::optional<PlanarSize> size = ReadPlanarSize(image);
  // The length is checked before any painting, so a refused image leaves the surface as it was.
  if (!size || image.size() < PlanarImageBytes(*size)) return false;
  const std::size_t stride = PlaneStride(size->width);
  for (int row = 0; row < size->height; ++row) {
    // The sum is made in a wider type so that a position near the limit of int cannot overflow.
    const long long py = static_cast<long long>(y) + row;
    if (py < 0 || py >= kGraphicsHeight) continue;
    for (int column = 0; column < size->width; ++column) {
      const long long px = static_cast<long long>(x) + column;
      if (px < 0 || px >= kGraphicsWidth) continue;
      const int ix = static_cast<int>(px);
      const int iy = static_cast<int>(py);
      // Pixels are combined by exclusive or, so drawing the same image twice at one place restores
      // what was under it.
      Put(ix, iy, Pixel(ix, iy) ^ PlanarPixel(image, stride, row, column));
    }
  }
  if (stands_for) {
    // An image whose pixels are all colour 0 has no main colour and adds no text.
    if (const std::optional<int> colour = MainColour(image)) {
      texts_.push_back({x, y, size->width, size->height, *stands_for, *colour});
    }
  } else {
    drawn_as_shapes_ = false;
  }
  Changed();
  return true;
}

void Graphics::WriteText(int row, int column, PaletteColour colour, std::string_view text) {
  const int index = colour.Index();
  if (row < 1 || row > text_rows_) return;
  const CellFont font = Font();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long cell = static_cast<long long>(column) + static_cast<long long>(i);
    if (cell > kTextColumns) break;
    // Characters left of column 1 are skipped but keep their place: "AB" at column 0 shows only
    // the B, in column 1.
    if (cell < 1) continue;
    const int left = kCellWidth * (static_cast<int>(cell) - 1);
    const int top = font.height * (row - 1);
    const auto code = static_cast<unsigned char>(text[i]);
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < kCellWidth; ++x) Put(left + x, top + y, font.Lit(code, x, y) ? index : 0);
    }
    // Older texts touching the cell go before the new one is added, or it would be erased as well.
    // A blank therefore removes a text without leaving one.
    EraseTexts(left, top, left + kCellWidth - 1, top + font.height - 1, false);
    if (!IsBlankCode(code)) texts_.push_back({left, top, kCellWidth, font.height, code, index});
  }
  Changed();
}

void Graphics::SetPaletteEntry(PaletteColour index, int ega_colour) {
  palette_[index.Index()] = ega_colour & 63;
  Changed();
}

void Graphics::RestoreDefaultPalette() {
  palette_ = kDefaultPalette;
  Changed();
}

// Finds which default colour an index looks like under the current palette. An exact match wins,
// as entry 20 gives index 6; otherwise it is the smallest squared RGB distance, with ties going to
// the lower index.
PaletteColour ShownColour(const Graphics& graphics, PaletteColour index) {
  const int entry = graphics.PaletteEntry(index);
  const auto same = std::find(kDefaultPalette.begin(), kDefaultPalette.end(), entry);
  if (same != kDefaultPalette.end()) return PaletteColour{static_cast<int>(same - kDefaultPalette.begin())};
  const Rgb shown = EgaRgb(entry);
  auto distance = [&](int candidate) {
    const Rgb rgb = EgaRgb(kDefaultPalette[candidate]);
    const int r = rgb.red - shown.red, g = rgb.green - shown.green, b = rgb.blue - shown.blue;
    return r * r + g * g + b * b;
  };
  int nearest = 0;
  for (int candidate = 1; candidate < kGraphicsColours; ++candidate) {
    if (distance(candidate) < distance(nearest)) nearest = candidate;
  }
  return PaletteColour{nearest};
}

std::optional<int> MainColour(std::string_view image) {
  const std::optional<PlanarSize> size = ReadPlanarSize(image);
  if (!size || image.size() < PlanarImageBytes(*size)) return std::nullopt;
  const std::size_t stride = PlaneStride(size->width);
  std::array<int, kGraphicsColours> counts{};
  for (int row = 0; row < size->height; ++row) {
    for (int column = 0; column < size->width; ++column) ++counts[PlanarPixel(image, stride, row, column)];
  }
  // Counting starts at colour 1, so the background never wins however large it is. Equal counts
  // give the lower colour.
  const auto most = std::max_element(counts.begin() + 1, counts.end());
  if (*most == 0) return std::nullopt;
  return static_cast<int>(most - counts.begin());
}

std::optional<PlanarSize> ReadPlanarSize(std::string_view image) {
  if (image.size() < kPlanarHeaderBytes) return std::nullopt;
  // Width and height are 16-bit values, low byte first: bytes 0x80 and 0x02 give 640.
  return PlanarSize{ByteAt(image, 0) | ByteAt(image, 1) << 8, ByteAt(image, 2) | ByteAt(image, 3) << 8};
}

std::size_t PlanarImageBytes(PlanarSize size) {
  return kPlanarHeaderBytes + static_cast<std::size_t>(size.height) * kPlanes * PlaneStride(size.width);
}

// Writes the layout PlanarPixel reads, so the image drawn on a black area gives the same pixels
// back. Width and height must fit in 16 bits, since the header keeps no more.
std::string CapturePlanarImage(const Graphics& graphics, int x, int y, PlanarSize size) {
  std::string image(PlanarImageBytes(size), '\0');
  image[0] = static_cast<char>(size.width & 0xFF);
  image[1] = static_cast<char>((size.width >> 8) & 0xFF);
  image[2] = static_cast<char>(size.height & 0xFF);
  image[3] = static_cast<char>((size.height >> 8) & 0xFF);
  const std::size_t stride = PlaneStride(size.width);
  for (int row = 0; row < size.height; ++row) {
    const std::size_t strips = kPlanarHeaderBytes + static_cast<std::size_t>(row) * kPlanes * stride;
    for (int column = 0; column < size.width; ++column) {
      const int colour = graphics.Pixel(x + column, y + row);
      for (int plane = 0; plane < kPlanes; ++plane) {
        if ((colour >> plane) & 1) {
          // Bits are only ever set, which relies on the string starting out as zeros.
          image[strips + plane * stride + static_cast<std::size_t>(column / 8)] |=
              static_cast<char>(0x80 >> (column % 8));
        }
      }
    }
  }
  return image;
}

Rgb EgaRgb(int ega_colour) {
  // A channel adds 0xAA for its strong bit and 0x55 for its weak one, giving four levels up to
  // 255. Entry 20 has bits 4 and 2 set: red 0xAA, green 0x55, blue 0.
  auto channel = [ega_colour](int strong_bit, int weak_bit) {
    return static_cast<std::uint8_t>(((ega_colour >> strong_bit) & 1) * 0xAA +
                                     ((ega_colour >> weak_bit) & 1) * 0x55);
  };
  return Rgb{channel(2, 5), channel(1, 4), channel(0, 3)};
}

std::array<Rgb, kGraphicsColours> PaletteRgb(const Graphics& graphics) {
  std::array<Rgb, kGraphicsColours> colours{};
  for (int i = 0; i < kGraphicsColours; ++i) colours[i] = EgaRgb(graphics.PaletteEntry(PaletteColour{i}));
  return colours;
}

}  // namespace pacery
