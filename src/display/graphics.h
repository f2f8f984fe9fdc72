// The EGA graphics surface: 640 x 350 pixels, each a palette index 0..15, with a
// 16-entry palette that maps an index to one of the 64 EGA colours. (0,0) is top left.
// Text goes into cells of the mode: 25 rows of 8 x 14 pixels or 43 rows of 8 x 8. Beside
// the pixels the surface keeps what text was drawn where, and the lines and boxes it was
// drawn with, for frontends that show it as characters; the pixels are the same either way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/cell_fonts.h"
#include "display/pc_colours.h"

namespace pacery {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;
inline constexpr int kGraphicsColours = 16;

// A character drawn on the surface: its code page 437 code, its colour (a palette index)
// and the rectangle of pixels it was drawn in.
struct SurfaceText {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint8_t code = ' ';
  int colour = 0;
  bool operator==(const SurfaceText&) const = default;
};

// A line or a filled box drawn on the surface. A line runs from (x0, y0) to (x1, y1); an
// area fills the rectangle from (x0, y0) to (x1, y1), x0 <= x1 and y0 <= y1, in `colour`,
// and its edge shows in `edge_colour` (the outline of a bar, or its own colour).
struct SurfaceShape {
  enum class Kind { kLine, kArea };
  Kind kind = Kind::kLine;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int colour = 0;
  int edge_colour = 0;
  bool operator==(const SurfaceShape&) const = default;
};

class Graphics {
 public:
  Graphics();

  // Every pixel colour 0, the default palette, no text and no shapes.
  void Clear();
  // 43 gives 8 x 8 cells, any other count 25 rows of 8 x 14.
  void SetTextRows(int rows);
  int TextRows() const { return text_rows_; }
  CellFont Font() const;

  int Pixel(int x, int y) const;
  // Outside the surface nothing is written; so for every drawing operation below.
  void SetPixel(int x, int y, PaletteColour colour);
  // A straight line, both end points included.
  void Line(int x0, int y0, int x1, int y1, PaletteColour colour);
  // The outline and the filled rectangle of two opposite corners, both included.
  void Box(int x0, int y0, int x1, int y1, PaletteColour colour);
  // A filled box takes away the text it covers whole.
  void FilledBox(int x0, int y0, int x1, int y1, PaletteColour colour);
  // A bar of a chart: the outline in `outline` and, when `fill_inside`, the inside in
  // `colour`. It is kept as one area of `colour` whatever its pixels, so that a bar too
  // small to be filled still shows its colour where it is drawn in cells.
  void Bar(int x0, int y0, int x1, int y1, PaletteColour outline, PaletteColour colour, bool fill_inside);
  // Paints every pixel that can be reached from (x, y), stepping up, down, left and right,
  // without crossing a pixel of the border colour. Nothing happens on a border pixel.
  void FloodFill(int x, int y, PaletteColour colour, PaletteColour border);
  // Draws a picture of the planar layout (below) with its top-left pixel at (x, y), each
  // pixel combined with the one under it by exclusive-or. Draws nothing and returns false
  // when the bytes are fewer than the picture's own size says. A picture that stands for a
  // character (a figure drawn from glyph pictures) is kept as that character's text, in
  // the colour most of its lit pixels have; a picture with nothing lit is no text.
  bool DrawImage(int x, int y, std::string_view image, std::optional<std::uint8_t> stands_for = std::nullopt);
  // Text from a 1-based cell: each character's cell is written whole, the font's pixels in
  // `colour`, the others 0. Characters beyond column 80 or the last row are dropped. Each
  // cell's text replaces any that overlapped it; a blank leaves none.
  void WriteText(int row, int column, PaletteColour colour, std::string_view text);
  // The text on the surface, in the order it was drawn.
  const std::vector<SurfaceText>& Texts() const { return texts_; }
  // The lines and areas on the surface, in the order they were drawn.
  const std::vector<SurfaceShape>& Shapes() const { return shapes_; }
  // Whether everything drawn since the surface was cleared is shapes and text: no single
  // pixels, flood fills or pictures that stand for no character.
  bool DrawnAsShapes() const { return drawn_as_shapes_; }

  // The EGA colour (0..63) a palette index shows.
  int PaletteEntry(PaletteColour index) const { return palette_[index.Index()]; }
  void SetPaletteEntry(PaletteColour index, int ega_colour);
  void RestoreDefaultPalette();
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::uint64_t Version() const { return version_; }

 private:
  void Put(int x, int y, int colour);
  void Changed() { ++version_; }
  // The pixels of a line or a filled box, and nothing else.
  void PaintLine(int x0, int y0, int x1, int y1, int colour);
  void PaintBox(int x0, int y0, int x1, int y1, int colour);
  // Takes away the text that overlaps the rectangle, or (`whole_only`) that lies wholly in it.
  void EraseTexts(int x0, int y0, int x1, int y1, bool whole_only);
  std::vector<std::uint8_t> pixels_;
  std::vector<SurfaceText> texts_;
  std::vector<SurfaceShape> shapes_;
  bool drawn_as_shapes_ = true;
  std::array<int, 16> palette_{};
  int text_rows_ = 25;
  std::uint64_t version_ = 0;
};

// The planar picture layout: width and height in pixels (16-bit little-endian each), then
// the rows from the top, each as four bit-plane strips (planes 0, 1, 2, 3) of
// ceil(width / 8) bytes, the leftmost pixel in the top bit. A pixel's colour is the sum of
// 1, 2, 4 and 8 for the planes whose bit is set.
inline constexpr std::size_t kPlanarHeaderBytes = 4;

struct PlanarSize {
  int width = 0;
  int height = 0;
};

// The size a picture states; none when there are fewer than four bytes.
std::optional<PlanarSize> ReadPlanarSize(std::string_view image);
// The bytes a picture of that size takes, header included.
std::size_t PlanarImageBytes(PlanarSize size);
// The pixels of a rectangle of the surface as a planar picture (pixels outside read as 0).
std::string CapturePlanarImage(const Graphics& graphics, int x, int y, PlanarSize size);

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour an EGA monitor shows for a 6-bit colour: bits 0..2 add two thirds of blue,
// green and red, bits 3..5 one third.
Rgb EgaRgb(int ega_colour);
// The colour each palette index shows at this moment.
std::array<Rgb, kGraphicsColours> PaletteRgb(const Graphics& graphics);
// The colour number (0..15) of the default palette that shows what a palette index shows
// at this moment, or the nearest one: index 3 with its entry set to black gives 0.
PaletteColour ShownColour(const Graphics& graphics, PaletteColour index);
// The colour most of a planar picture's lit pixels have; none when nothing is lit.
std::optional<int> MainColour(std::string_view image);

}  // namespace pacery
