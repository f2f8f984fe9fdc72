// The graphics surface: lines, boxes, the flood fill, planar pictures combined by
// exclusive-or, text in the cells of the mode, the palette, clipping at every edge, and
// the fonts and the PNG export the surface is shown and saved with.
#include "display/graphics.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <concepts>
#include <string>
#include <vector>

#include "display/png_image.h"
#include "support/png_check.h"

namespace pacery {
namespace {

// A number is no colour: each drawing call that is given a number where its colour goes, or
// a colour where a coordinate or a row goes, does not compile.
template <typename Colour, typename At>
concept SetsPixel = requires(Graphics& g, Colour colour, At at) {
  // The requires clause only asks whether the call compiles and nothing is drawn. Colour and At
  // vary separately, so a wrong type in either place shows up on its own.
  g.SetPixel(at, 0, colour);
};
template <typename Colour, typename At>
concept DrawsLine = requires(Graphics& g, Colour colour, At at) {
  g.Line(at, 0, 1, 1, colour);
};
template <typename Colour, typename At>
concept DrawsBox = requires(Graphics& g, Colour colour, At at) {
  g.Box(at, 0, 1, 1, colour);
};
template <typename Colour, typename At>
concept FillsBox = requires(Graphics& g, Colour colour, At at) {
  g.FilledBox(at, 0, 1, 1, colour);
};
template <typename Colour, typename At>
concept DrawsBarOutline = requires(Graphics& g, Colour colour, At at) {
  // White fills the inside colour, so only the outline's place depends on Colour.
  g.Bar(at, 0, 1, 1, colour, kWhite, true);
};
template <typename Colour, typename At>
concept DrawsBarInside = requires(Graphics& g, Colour colour, At at) {
  // Here the outline is white and Colour stands in the inside's place; the two concepts together
  // cover both colour arguments.
  g.Bar(at, 0, 1, 1, kWhite, colour, true);
};
template <typename Colour, typename At>
concept FloodsIn = requires(Graphics& g, Colour colour, At at) {
  g.FloodFill(at, 0, colour, kWhite);
};
template <typename Colour, typename At>
concept FloodsUpTo = requires(Graphics& g, Colour colour, At at) {
  g.FloodFill(at, 0, kWhite, colour);
};
template <typename Colour, typename Row>
concept WritesText = requires(Graphics& g, Colour colour, Row row) {
  // The column stays a plain 3 and the text is empty, so only the row and the colour can make this
  // fail.
  g.WriteText(row, 3, colour, "");
};
template <typename Colour>
concept SetsPalette = requires(Graphics& g, Colour colour) {
  g.SetPaletteEntry(colour, 0);
};
template <typename Colour>
concept ReadsPalette = requires(const Graphics& g, Colour colour) {
  // The surface is const here, so the concept also requires that an entry can be read without
  // changing the surface.
  g.PaletteEntry(colour);
};
// Unlike the others this one checks the result too: the call must give back exactly a
// PaletteColour, not something convertible to it.
template <typename Colour>
concept ShowsColour = requires(const Graphics& g, Colour colour) {
  { ShownColour(g, colour) } -> std::same_as<PaletteColour>;
};
// Each assertion tries three cases: the right types, an int as the colour, and a colour as the
// coordinate. The second would start to compile if an int converted implicitly to PaletteColour,
// the third if PaletteColour converted implicitly to int.
static_assert(SetsPixel<PaletteColour, int> && !SetsPixel<int, int> &&
              !SetsPixel<PaletteColour, PaletteColour>);
static_assert(DrawsLine<PaletteColour, int> && !DrawsLine<int, int> &&
              !DrawsLine<PaletteColour, PaletteColour>);
static_assert(DrawsBox<PaletteColour, int> && !DrawsBox<int, int> && !DrawsBox<PaletteColour, PaletteColour>);
static_assert(FillsBox<PaletteColour, int> && !FillsBox<int, int> && !FillsBox<PaletteColour, PaletteColour>);
static_assert(DrawsBarOutline<PaletteColour, int> && !DrawsBarOutline<int, int> &&
              !DrawsBarOutline<PaletteColour, PaletteColour>);
static_assert(DrawsBarInside<PaletteColour, int> && !DrawsBarInside<int, int> &&
              !DrawsBarInside<PaletteColour, PaletteColour>);
static_assert(FloodsIn<PaletteColour, int> && !FloodsIn<int, int> && !FloodsIn<PaletteColour, PaletteColour>);
static_assert(FloodsUpTo<PaletteColour, int> && !FloodsUpTo<int, int> &&
              !FloodsUpTo<PaletteColour, PaletteColour>);
static_assert(WritesText<PaletteColour, int> && !WritesText<int, int> &&
              !WritesText<PaletteColour, PaletteColour>);
// These calls take no coordinate, so two cases are enough.
static_assert(SetsPalette<PaletteColour> && !SetsPalette<int>);
static_assert(ReadsPalette<PaletteColour> && !ReadsPalette<int>);
static_assert(ShowsColour<PaletteColour> && !ShowsColour<int>);

// The pixels of a rectangle as rows of hexadecimal digits, for readable expectations.
std::vector<std::string> Picture(const Graphics& g, int x, int y, int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    // The pixel is the index into the digits, so it must be 0 to 15. Positions off the surface
    // read as 0 and appear as "0", so a rectangle may reach over an edge.
    for (int c = 0; c < width; ++c) row += "0123456789ABCDEF"[g.Pixel(x + c, y + r)];
    rows.push_back(row);
  }
  return rows;
}

int CountColour(const Graphics& g, int colour) {
  int n = 0;
  // Each comparison adds 1 or 0 over the whole surface, so the count also catches pixels drawn far
  // from where a test looks.
  for (std::uint8_t p : g.Pixels()) n += p == colour;
  return n;
}

// A planar picture from rows of hexadecimal digits.
std::string Planar(const std::vector<std::string>& rows) {
  // The first row gives the width for all, so there must be at least one row and none may be
  // shorter than the first.
  const int width = static_cast<int>(rows[0].size());
  // Rounded up to whole bytes: 8 pixels take 1 byte, 9 take 2.
  const int stride = (width + 7) / 8;
  // The header is width then height, two bytes each with the low byte first. The high bytes are
  // fixed at 0, so this helper can describe at most 255 pixels either way.
  std::string image = {static_cast<char>(width), 0, static_cast<char>(rows.size()), 0};
  for (const std::string& row : rows) {
    // A row is stored as four strips of stride bytes, one for each bit of the colour, lowest bit
    // first. They start at zero because the loop below only sets bits.
    std::string strips(static_cast<std::size_t>(4 * stride), '\0');
    for (int x = 0; x < width; ++x) {
      const int colour = std::stoi(std::string(1, row[x]), nullptr, 16);
      for (int plane = 0; plane < 4; ++plane) {
        // The leftmost pixel is the highest bit of its byte. Colour 9 (binary 1001) at x = 1 sets
        // 0x40 in strips 0 and 3 and leaves strips 1 and 2 alone.
        if ((colour >> plane) & 1) strips[plane * stride + x / 8] |= static_cast<char>(0x80 >> (x % 8));
      }
    }
    image += strips;
  }
  return image;
}

TEST(GraphicsTest, LinesIncludeBothEndsInAnyDirection) {
  Graphics g;
  g.Line(2, 1, 6, 1, PaletteColour{5});
  // This one runs upwards, from y 5 to y 3, and still has to light three pixels.
  g.Line(1, 5, 1, 3, PaletteColour{9});
  g.Line(3, 3, 6, 6, PaletteColour{12});
  // Both ends are the same point, which must give one pixel and not none.
  g.Line(0, 0, 0, 0, PaletteColour{15});
  EXPECT_EQ(Picture(g, 0, 0, 8, 8), (std::vector<std::string>{
                                        "F0000000",
                                        "00555550",
                                        "00000000",
                                        "090C0000",
                                        "0900C000",
                                        "09000C00",
                                        "000000C0",
                                        "00000000",
                                    }));
}

TEST(GraphicsTest, OutlinesAndFilledBoxesTakeTheirCornersInAnyOrder) {
  Graphics g;
  // The corners come bottom right first; the result is the box from 1,1 to 5,4 with both corners
  // included, 5 by 4 pixels.
  g.Box(5, 4, 1, 1, PaletteColour{5});
  g.FilledBox(9, 3, 7, 1, PaletteColour{14});
  EXPECT_EQ(Picture(g, 0, 0, 11, 6), (std::vector<std::string>{
                                         "00000000000",
                                         "0555550EEE0",
                                         "0500050EEE0",
                                         "0500050EEE0",
                                         "05555500000",
                                         "00000000000",
                                     }));
}

TEST(GraphicsTest, DrawingLeavingTheSurfaceIsClipped) {
  Graphics g;
  g.Line(-100000, 5, 100000, 5, PaletteColour{7});
  // The distance between these ends is 2^32 - 1, which does not fit in an int, so stepping along
  // the line needs wider arithmetic.
  g.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PaletteColour{9});
  // This line lies wholly outside, and the count of colour 4 below shows that none of it is pulled
  // in to the edge.
  g.Line(-10, -10, -1, -1, PaletteColour{4});
  g.FilledBox(630, 340, 100000, 100000, PaletteColour{12});
  // Only the right and bottom edges of this box, at x = 3 and y = 3, lie on the surface.
  g.Box(-5, -5, 3, 3, PaletteColour{10});
  g.SetPixel(640, 0, PaletteColour{1});
  g.SetPixel(0, 350, PaletteColour{1});
  g.SetPixel(-1, -1, PaletteColour{1});
  // The diagonal was drawn after the horizontal line, so it owns their crossing at 5,5.
  for (int x = 0; x < kGraphicsWidth; ++x) EXPECT_EQ(g.Pixel(x, 5), x == 5 ? 9 : 7) << x;
  EXPECT_EQ(g.Pixel(345, 345), 9);  // the long diagonal passes through the surface
  // The box starts at 630,340 and the surface ends at 639,349, which leaves 10 by 10 pixels. The
  // diagonal leaves at 349,349 and takes none of them.
  EXPECT_EQ(CountColour(g, 12), 10 * 10);
  EXPECT_EQ(g.Pixel(639, 349), 12);
  EXPECT_EQ(g.Pixel(3, 0), 10);
  EXPECT_EQ(g.Pixel(0, 3), 10);
  EXPECT_EQ(CountColour(g, 4), 0);
  EXPECT_EQ(CountColour(g, 1), 0);
  // Reading off the surface is allowed and gives 0, the same as an unlit pixel.
  EXPECT_EQ(g.Pixel(-1, 0), 0);
  EXPECT_EQ(g.Pixel(0, 350), 0);
}

TEST(GraphicsTest, FloodFillStopsOnlyAtTheBorderColour) {
  Graphics g;
  g.Box(10, 10, 20, 16, PaletteColour{5});
  g.Line(12, 12, 18, 12, PaletteColour{9});  // another colour inside: painted over, no barrier
  // This pixel lies outside the box and would change colour if the fill leaked through the border.
  g.SetPixel(22, 13, PaletteColour{9});
  g.FloodFill(11, 11, PaletteColour{14}, PaletteColour{5});
  // Inside the border are x 11 to 19 and y 11 to 15, so 45 pixels, including the line of colour 9.
  EXPECT_EQ(CountColour(g, 14), 9 * 5);
  EXPECT_EQ(g.Pixel(15, 12), 14);
  EXPECT_EQ(g.Pixel(10, 10), 5);
  EXPECT_EQ(g.Pixel(22, 13), 9);
  EXPECT_EQ(g.Pixel(9, 13), 0);

  g.FloodFill(10, 13, PaletteColour{1}, PaletteColour{5});  // on the border: nothing
  g.FloodFill(-1, 13, PaletteColour{1}, PaletteColour{5});  // off the surface: nothing
  EXPECT_EQ(CountColour(g, 1), 0);

  // Outside the box the fill reaches every pixel that is not border, round the box.
  g.FloodFill(0, 0, PaletteColour{2}, PaletteColour{5});
  // The box takes x 10 to 20 and y 10 to 16, which is 77 pixels. The pixel of colour 9 at 22,13 is
  // painted over as well, because it is not the border colour.
  EXPECT_EQ(CountColour(g, 2), kGraphicsWidth * kGraphicsHeight - 11 * 7);  // all but the box
}

TEST(GraphicsTest, FloodFillFollowsWindingShapes) {
  Graphics g;
  // A comb: the region between its teeth is reached through the spine only.
  g.Box(0, 0, 30, 20, PaletteColour{5});
  // Five teeth, at x 5 to 25, hang down to row 15. Rows 16 to 19 stay open and are the only way
  // from one gap to the next.
  for (int x = 5; x < 30; x += 5) g.Line(x, 1, x, 15, PaletteColour{5});
  g.FloodFill(2, 2, PaletteColour{11}, PaletteColour{5});
  // Row 2 crosses every gap. The fill starts in the first, so reaching the others takes going
  // down, across and up again.
  for (int x = 1; x < 30; ++x) EXPECT_EQ(g.Pixel(x, 2), x % 5 == 0 ? 5 : 11) << x;
  // The inside is 29 by 19 pixels, and the five teeth of 15 pixels each keep their own colour: 551
  // - 75 = 476.
  EXPECT_EQ(CountColour(g, 11), 29 * 19 - 5 * 15);
}

TEST(GraphicsTest, PicturesCombineByExclusiveOrAndClip) {
  Graphics g;
  g.FilledBox(0, 0, 639, 349, PaletteColour{6});
  const std::string picture = Planar({"0F3", "9A0"});
  EXPECT_TRUE(g.DrawImage(100, 50, picture));
  // Each digit is combined with the background 6: 0, F, 3 give 6, 9, 5, and 9, A, 0 give F, C, 6.
  // Colour 0 in a picture therefore leaves the screen as it was.
  EXPECT_EQ(Picture(g, 100, 50, 3, 2), (std::vector<std::string>{"695", "FC6"}));
  EXPECT_TRUE(g.DrawImage(100, 50, picture));  // twice gives the screen back
  EXPECT_EQ(CountColour(g, 6), kGraphicsWidth * kGraphicsHeight);

  g.Clear();
  // Only the first two of the three columns fit here. A picture cut by an edge still counts as
  // drawn, so the call returns true.
  EXPECT_TRUE(g.DrawImage(638, 348, picture));
  EXPECT_TRUE(g.DrawImage(-2, -1, picture));
  EXPECT_EQ(Picture(g, 638, 348, 2, 2), (std::vector<std::string>{"0F", "9A"}));
  // At -2,-1 only the picture's last pixel, the 0 at the end of "9A0", lands on the surface, and
  // it changes nothing.
  EXPECT_EQ(Picture(g, 0, 0, 2, 1), (std::vector<std::string>{"00"}));
  EXPECT_EQ(g.Pixel(0, 0), 0);
}

TEST(GraphicsTest, PicturesShorterThanTheirSizeAreNotDrawn) {
  Graphics g;
  const std::string picture = Planar({"12345678F"});  // 9 wide: two bytes per strip
  EXPECT_EQ(picture.size(), 4u + 8u);
  // One missing byte is enough to refuse the whole picture.
  EXPECT_FALSE(g.DrawImage(0, 0, picture.substr(0, picture.size() - 1)));
  // The length is passed because the bytes contain a zero, which would end the string otherwise.
  // Two bytes are less than a header.
  EXPECT_FALSE(g.DrawImage(0, 0, std::string("\x08\x00", 2)));
  // The header claims 65535 by 65535 pixels, about 2 GB of strips, with none behind it. The size
  // has to be checked before any strip is read.
  EXPECT_FALSE(g.DrawImage(0, 0, std::string("\xFF\xFF\xFF\xFF", 4)));
  // A refused picture must not leave part of itself behind, so every pixel is still 0.
  EXPECT_EQ(CountColour(g, 0), kGraphicsWidth * kGraphicsHeight);
  EXPECT_TRUE(g.DrawImage(0, 0, std::string(4, '\0')));  // an empty picture is sound
  EXPECT_TRUE(g.DrawImage(0, 0, picture + "tail"));      // bytes beyond it are ignored
  EXPECT_EQ(Picture(g, 0, 0, 9, 1), (std::vector<std::string>{"12345678F"}));
}

TEST(GraphicsTest, CapturedPicturesDrawBackTheSamePixels) {
  Graphics g;
  g.Line(0, 0, 20, 9, PaletteColour{13});
  g.FilledBox(3, 4, 11, 6, PaletteColour{3});
  g.SetPixel(16, 2, PaletteColour{15});
  const std::string picture = CapturePlanarImage(g, 0, 0, PlanarSize{17, 10});
  EXPECT_EQ(picture.size(), PlanarImageBytes(PlanarSize{17, 10}));
  // 17 pixels need a third byte in each strip: 4 bytes of header and 10 rows of 4 strips of 3
  // bytes make 124.
  EXPECT_EQ(picture.size(), 4u + 10u * 4u * 3u);
  Graphics copy;
  // The new surface is all 0, so combining by exclusive-or amounts to a plain copy here.
  copy.DrawImage(100, 200, picture);
  EXPECT_EQ(Picture(copy, 100, 200, 17, 10), Picture(g, 0, 0, 17, 10));
}

TEST(GraphicsTest, TextFillsWholeCellsOfTheMode) {
  Graphics g;
  g.FilledBox(0, 0, 639, 349, PaletteColour{4});
  // Rows and columns of text count from 1. Row 2, column 3 in cells of 8 by 14 starts at x = 2 * 8
  // = 16 and y = 1 * 14 = 14.
  g.WriteText(2, 3, PaletteColour{14}, "\xDB ");  // a full block, then a blank
  for (int y = 14; y < 28; ++y) {
    for (int x = 16; x < 24; ++x) EXPECT_EQ(g.Pixel(x, y), 14) << x << "," << y;
    // The blank paints its whole cell with colour 0; it does not let the colour 4 below show
    // through.
    for (int x = 24; x < 32; ++x) EXPECT_EQ(g.Pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(g.Pixel(16, 13), 4);
  EXPECT_EQ(g.Pixel(16, 28), 4);

  // With 43 rows the cells are 8 pixels high. They end at y = 343, so the last 6 lines of the
  // surface belong to no row.
  g.SetTextRows(43);
  g.WriteText(43, 80, PaletteColour{9}, "\xDB\xDB");  // the second is beyond column 80
  g.WriteText(44, 1, PaletteColour{9}, "\xDB");
  g.WriteText(0, 1, PaletteColour{9}, "\xDB");
  // Column 80 starts at x = 632, so the first two of these ten pixels keep the background.
  EXPECT_EQ(Picture(g, 630, 340, 10, 1)[0], "4499999999");
  EXPECT_EQ(Picture(g, 630, 344, 10, 1)[0], "4444444444");
  EXPECT_EQ(g.Pixel(0, 0), 4);
  // Of the four blocks written only the one at row 43, column 80 is drawn, and one cell is 8 * 8 =
  // 64 pixels. Rows 0 and 44 do not exist.
  EXPECT_EQ(CountColour(g, 9), 64);
}

// The surface's text as "code@x,y wxh cC" entries, in drawing order.
std::vector<std::string> TextsOf(const Graphics& g) {
  std::vector<std::string> texts;
  for (const SurfaceText& t : g.Texts()) {
    // The code is appended as one raw byte, so a character beyond ASCII would appear in the
    // expectations as that byte.
    texts.push_back(std::string(1, static_cast<char>(t.code)) + "@" + std::to_string(t.x) + "," +
                    std::to_string(t.y) + " " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                    " c" + std::to_string(t.colour));
  }
  return texts;
}

using Texts = std::vector<std::string>;

TEST(SurfaceTextTest, TextKeepsEachCharacterInItsCellOfTheMode) {
  Graphics g;
  g.SetTextRows(43);
  // Column 34 starts at x = 33 * 8 = 264. The blank still takes up its cell, which is why the S
  // stands at 288 and not at 280.
  g.WriteText(1, 34, PaletteColour{15}, "MI S");  // the blank leaves no text
  g.WriteText(43, 80, PaletteColour{12}, "JX");   // the X lies beyond column 80
  EXPECT_EQ(TextsOf(g),
            (Texts{"M@264,0 8x8 c15", "I@272,0 8x8 c15", "S@288,0 8x8 c15", "J@632,336 8x8 c12"}));
  g.SetTextRows(25);
  // Colour 31 comes back as 15. In the 25-row mode row 13 starts at y = 12 * 14 = 168.
  g.WriteText(13, 36, PaletteColour{31}, "P");  // a colour is a palette index
  EXPECT_EQ(TextsOf(g).back(), "P@280,168 8x14 c15");
  g.Clear();
  EXPECT_TRUE(g.Texts().empty());
}

TEST(SurfaceTextTest, WritingACellAgainReplacesWhatWasThere) {
  Graphics g;
  g.SetTextRows(25);
  g.WriteText(1, 1, PaletteColour{3}, "Pacery");
  // The entries are replaced and not added to; otherwise the list would show each letter twice,
  // once for each colour.
  g.WriteText(1, 1, PaletteColour{0}, "Pacery");  // the same text again, in black
  g.WriteText(1, 3, PaletteColour{7}, " ");       // a blank takes the c away
  EXPECT_EQ(TextsOf(g),
            (Texts{"P@0,0 8x14 c0", "a@8,0 8x14 c0", "e@24,0 8x14 c0", "r@32,0 8x14 c0", "y@40,0 8x14 c0"}));
  // A glyph half under a cell goes when the cell is written.
  g.DrawImage(60, 10, Planar({"FF", "FF"}), '7');
  // Column 8 is the cell x 56 to 63, y 0 to 13, and the glyph at 60,10 lies under it.
  g.WriteText(1, 8, PaletteColour{7}, "x");
  EXPECT_EQ(TextsOf(g).back(), "x@56,0 8x14 c7");
  // Five letters of the name and the x are left; the 7 is gone.
  EXPECT_EQ(g.Texts().size(), 6u);
}

TEST(SurfaceTextTest, GlyphPicturesStandForTheirCharacterInTheirMainColour) {
  Graphics g;
  // Colour 14 lights four pixels and colour 12 one, so 14 is the main colour. The unlit pixels are
  // more than either but are not counted.
  const std::string glyph = Planar({"0EE0", "E00E", "0C00"});
  EXPECT_TRUE(g.DrawImage(100, 200, glyph, '0'));
  EXPECT_TRUE(g.DrawImage(300, 200, glyph));                     // a picture that is no character
  // The picture is still drawn, so the call returns true even though no text is kept.
  EXPECT_TRUE(g.DrawImage(400, 200, Planar({"00"}), '1'));       // nothing lit, nothing to read
  // The whole glyph is 4 bytes of header and 12 of strips; 8 bytes stop after the first row.
  EXPECT_FALSE(g.DrawImage(500, 200, glyph.substr(0, 8), '2'));  // cut short: not drawn
  EXPECT_EQ(TextsOf(g), (Texts{"0@100,200 4x3 c14"}));
  EXPECT_EQ(MainColour(glyph), 14);
  EXPECT_EQ(MainColour(Planar({"000"})), std::nullopt);
  // The pixels are the same with the text as without it.
  Graphics plain;
  plain.DrawImage(100, 200, glyph);
  plain.DrawImage(300, 200, glyph);
  plain.DrawImage(400, 200, Planar({"00"}));
  EXPECT_EQ(g.Pixels(), plain.Pixels());
}

TEST(SurfaceTextTest, AFilledBoxTakesAwayOnlyTheTextItCoversWhole) {
  Graphics g;
  g.SetTextRows(43);
  g.WriteText(2, 2, PaletteColour{15}, "AB");  // cells x 8..15 and 16..23, y 8..15
  // Corners are included, so this box covers the cell of the A exactly and takes it away.
  g.FilledBox(8, 8, 15, 15, PaletteColour{0});
  // This box ends at x = 20, inside the cell of the B, which runs to 23, so the B stays. The line
  // below crosses its cell and takes nothing away either.
  g.FilledBox(16, 8, 20, 15, PaletteColour{13});
  g.Line(0, 10, 639, 10, PaletteColour{5});
  EXPECT_EQ(TextsOf(g), (Texts{"B@16,8 8x8 c15"}));
}

TEST(SurfaceShapeTest, LinesBoxesAndBarsAreKeptAsDrawn) {
  using Kind = SurfaceShape::Kind;
  Graphics g;
  g.Line(5, 6, 50, 6, PaletteColour{4});
  g.Box(10, 10, 20, 30, PaletteColour{2});
  g.FilledBox(700, 40, 600, 50, PaletteColour{9});  // cut to the surface
  g.Bar(100, 319, 120, 200, PaletteColour{5}, PaletteColour{14}, true);
  g.Bar(120, 319, 123, 318, PaletteColour{5}, PaletteColour{11}, false);
  // The order is the order of drawing, and a box is kept as four lines: top, bottom, left, right.
  // Areas have their corners sorted, so the bar given from y 319 to 200 is kept as 200 to 319. The
  // last two numbers are the inside colour and then the outline colour, equal for lines and plain
  // boxes.
  const std::vector<SurfaceShape> expected = {
      {Kind::kLine, 5, 6, 50, 6, 4, 4},         {Kind::kLine, 10, 10, 20, 10, 2, 2},
      {Kind::kLine, 10, 30, 20, 30, 2, 2},      {Kind::kLine, 10, 10, 10, 30, 2, 2},
      {Kind::kLine, 20, 10, 20, 30, 2, 2},      {Kind::kArea, 600, 40, 639, 50, 9, 9},
      {Kind::kArea, 100, 200, 120, 319, 14, 5}, {Kind::kArea, 120, 318, 123, 319, 11, 5},
  };
  EXPECT_EQ(g.Shapes(), expected);
  // A bar's pixels: the outline, and the inside only when it is filled.
  EXPECT_EQ(g.Pixel(100, 250), 5);
  EXPECT_EQ(g.Pixel(110, 200), 5);
  EXPECT_EQ(g.Pixel(101, 201), 14);
  EXPECT_EQ(g.Pixel(119, 318), 14);
  // This bar is only two rows high, so both rows are outline. Its inside colour 11 is kept in the
  // shape although it is never painted.
  EXPECT_EQ(g.Pixel(121, 318), 5);
  EXPECT_EQ(g.Pixel(121, 317), 0);
  EXPECT_TRUE(g.DrawnAsShapes());
  g.Clear();
  EXPECT_TRUE(g.Shapes().empty());
}

TEST(SurfaceShapeTest, PixelsFillsAndPlainPicturesAreNoShapes) {
  // The header says 1 by 1 pixel, and the top bit is set in the first strip only.
  const std::string picture = {1, 0, 1, 0, '\x80', 0, 0, 0};  // one pixel of colour 1
  // Each call starts from a new surface holding a letter and a glyph, so the answer depends only
  // on what draw adds. The first expectation below, with nothing added, shows that those two do
  // not spoil it.
  auto after = [&](auto draw) {
    Graphics g;
    g.WriteText(1, 1, PaletteColour{15}, "A");
    g.DrawImage(20, 20, picture, '7');  // a glyph stands for its character
    draw(g);
    return g.DrawnAsShapes();
  };
  EXPECT_TRUE(after([](Graphics&) {}));
  EXPECT_FALSE(after([](Graphics& g) { g.SetPixel(1, 1, PaletteColour{3}); }));
  EXPECT_FALSE(after([](Graphics& g) { g.FloodFill(300, 300, PaletteColour{3}, PaletteColour{5}); }));
  // The same picture is drawn above with a character code and does no harm; without the code it
  // cannot be told as a shape or a text.
  EXPECT_FALSE(after([&](Graphics& g) { g.DrawImage(40, 40, picture); }));
  Graphics g;
  g.SetPixel(1, 1, PaletteColour{3});
  g.Clear();
  // Clearing forgets the stray pixel too, not just the lists of shapes and texts.
  EXPECT_TRUE(g.DrawnAsShapes());
}

TEST(SurfaceTextTest, TheShownColourFollowsThePalette) {
  Graphics g;
  // With the default palette each colour shows as itself, which is the base for the changes below.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ShownColour(g, PaletteColour{i}), PaletteColour{i});
  g.SetPaletteEntry(PaletteColour{3}, 0);  // the title screen's hidden colour shows black
  EXPECT_EQ(ShownColour(g, PaletteColour{3}), kBlack);
  g.SetPaletteEntry(PaletteColour{3}, 63);
  EXPECT_EQ(ShownColour(g, PaletteColour{3}), kWhite);
  // Entry 34 is green at two thirds with red at one third. Green differs from it by one third of
  // one gun, while brown differs by one third in two.
  g.SetPaletteEntry(PaletteColour{3}, 34);  // no default colour: the nearest, green at two thirds
  EXPECT_EQ(ShownColour(g, PaletteColour{3}), kGreen);
}

TEST(GraphicsTest, TextShowsTheFontOfTheMode) {
  Graphics g;
  g.WriteText(1, 1, PaletteColour{15}, "A");
  g.SetTextRows(43);
  // Row 3 of the 43-row mode starts at y = 16, below the first letter, which ends at y = 13, so
  // both can be compared afterwards.
  g.WriteText(3, 1, PaletteColour{15}, "A");
  const CellFont ega = Font8x14();
  const CellFont cga = Font8x8();
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g.Pixel(x, y), ega.Lit('A', x, y) ? 15 : 0);
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g.Pixel(x, 16 + y), cga.Lit('A', x, y) ? 15 : 0);
  }
}

TEST(CellFontTest, BothFacesCoverCodePage437) {
  for (const CellFont& font : {Font8x14(), Font8x8()}) {
    for (int code = 0; code < 256; ++code) {
      int lit = 0;
      for (int y = 0; y < font.height; ++y)
        lit += std::popcount(font.Row(static_cast<unsigned char>(code), y));
      const bool blank = code == 0 || code == ' ' || code == 255;
      // Comparing the two flags checks both ways: the three blank codes must light nothing, and
      // every other code must light at least one pixel.
      EXPECT_EQ(lit == 0, blank) << "height " << font.height << " code " << code;
    }
    for (int y = 0; y < font.height; ++y) EXPECT_EQ(font.Row(0xDB, y), 0xFF);  // the full block
  }
  // The double lines of the frames join across cells: the middle of the double horizontal.
  const CellFont ega = Font8x14();
  int rows_of_line = 0;
  // A row counts only when all 8 pixels are lit, since a gap at either side would break the line
  // between neighbouring cells.
  for (int y = 0; y < 14; ++y) rows_of_line += ega.Row(0xCD, y) == 0xFF;
  EXPECT_EQ(rows_of_line, 2);
}

TEST(GraphicsTest, PaletteEntriesChangeAndComeBack) {
  Graphics g;
  EXPECT_EQ(g.PaletteEntry(PaletteColour{3}), 3);
  // The defaults are not simply the colour's own number: 6 holds 20 and 13 holds 61.
  EXPECT_EQ(g.PaletteEntry(PaletteColour{6}), 20);
  EXPECT_EQ(g.PaletteEntry(PaletteColour{13}), 61);
  g.SetPaletteEntry(PaletteColour{3}, 0);
  EXPECT_EQ(g.PaletteEntry(PaletteColour{3}), 0);
  g.RestoreDefaultPalette();
  EXPECT_EQ(g.PaletteEntry(PaletteColour{3}), 3);
  g.SetPaletteEntry(PaletteColour{3}, 0);
  // Clearing restores the palette as well as the pixels, so a changed entry has to be set again
  // after it.
  g.Clear();
  EXPECT_EQ(g.PaletteEntry(PaletteColour{3}), 3);
}

TEST(GraphicsTest, EgaColoursAreThirdsOfEachGun) {
  // The low three bits add two thirds of blue, green and red, and the next three add one third.
  // For 20 (binary 010100) that is red at two thirds and green at one third; for 61 (binary
  // 111101) red and blue are full and green is at one third.
  EXPECT_EQ(EgaRgb(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(EgaRgb(1), (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(EgaRgb(20), (Rgb{0xAA, 0x55, 0}));  // brown
  EXPECT_EQ(EgaRgb(56), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(EgaRgb(61), (Rgb{0xFF, 0x55, 0xFF}));
  EXPECT_EQ(EgaRgb(63), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(PngTest, TheSurfaceReadsBackPixelForPixelInThePalettesColours) {
  Graphics g;
  g.FilledBox(0, 0, 639, 0, PaletteColour{13});
  g.Line(0, 349, 639, 0, PaletteColour{6});
  g.SetPaletteEntry(PaletteColour{2}, 63);  // the picture shows what the palette shows now
  g.FilledBox(100, 100, 120, 110, PaletteColour{2});
  const Result<std::string> encoded = EncodePng(g);
  // This must stop the test, because the bytes are taken from the result just below.
  ASSERT_TRUE(encoded.ok() && !encoded->empty()) << encoded.Reason();
  const std::string& bytes = *encoded;

  const testing::PngPicture picture = testing::ReadPng(bytes);
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.height, 350u);
  EXPECT_EQ(testing::PixelsUnlikeSurface(picture, g), 0);
  // Three bytes a pixel, so this is the red of the pixel at 110,105, inside the box of colour 2.
  // The default green has no red; 0xFF is there only if the changed palette was used.
  EXPECT_EQ(picture.rgb[3 * (105 * 640 + 110)], 0xFF);
}

TEST(PngTest, AnUnwritablePathIsReported) {
  Graphics g;
  // The directory does not exist, so the file cannot be created. The failure must come back as a
  // status whose reason names the file.
  const Status written = WritePngFile(g, "/nonexistent-directory/chart.png");
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.Reason().find("chart.png"), std::string::npos) << written.Reason();
}

}  // namespace
}  // namespace pacery
