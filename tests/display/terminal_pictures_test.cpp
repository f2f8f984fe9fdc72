// The graphics surface on a terminal: as block elements through chafa, and as exact pixels
// in sixel and kitty images, each read back here and compared with the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "display/graphics.h"
#include "display/terminal/pixel_image.h"
#include "display/terminal/symbol_cells.h"
#include "support/png_check.h"

namespace pacery {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 43;

// Which quarters of a cell a block element fills with its foreground: upper left, upper
// right, lower left, lower right.
struct Quarters {
  bool upper_left, upper_right, lower_left, lower_right;
};

std::optional<Quarters> QuartersOf(char32_t code) {
  static const std::map<char32_t, Quarters> shapes = {
      {U' ', {false, false, false, false}},     {U'\u2588', {true, true, true, true}},
      {U'\u2580', {true, true, false, false}},  {U'\u2584', {false, false, true, true}},
      {U'\u258C', {true, false, true, false}},  {U'\u2590', {false, true, false, true}},
      {U'\u2596', {false, false, true, false}}, {U'\u2597', {false, false, false, true}},
      {U'\u2598', {true, false, false, false}}, {U'\u2599', {true, false, true, true}},
      {U'\u259A', {true, false, false, true}},  {U'\u259B', {true, true, true, false}},
      {U'\u259C', {true, true, false, true}},   {U'\u259D', {false, true, false, false}},
      {U'\u259E', {false, true, true, false}},  {U'\u259F', {false, true, true, true}},
  };
  const auto found = shapes.find(code);
  if (found == shapes.end()) return std::nullopt;
  return found->second;
}

// The colour a cell shows in one quarter.
int Shows(const SymbolCell& cell, bool upper, bool left) {
  const Quarters q = *QuartersOf(cell.code);
  const bool foreground =
      upper ? (left ? q.upper_left : q.upper_right) : (left ? q.lower_left : q.lower_right);
  return foreground ? cell.foreground : cell.background;
}

void Fill(Graphics& graphics, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) graphics.SetPixel(x, y, PaletteColour{colour});
  }
}

TEST(SymbolCellsTest, EveryCellIsABlockElementInColoursOfTheSurface) {
  Graphics graphics;
  graphics.SetTextRows(kRows);
  // Vertical stripes four pixels wide in all sixteen colours, so that each half of a cell
  // has one colour, and the lower half of the surface in another order.
  for (int x = 0; x < kGraphicsWidth; ++x) {
    Fill(graphics, x, 0, x + 1, kGraphicsHeight / 2, (x / 4) % 16);
    Fill(graphics, x, kGraphicsHeight / 2, x + 1, kGraphicsHeight, 15 - (x / 4) % 16);
  }
  const std::vector<SymbolCell> cells = SymbolCells(graphics, true);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kRows));
  int checked = 0;
  for (int row = 0; row < kRows; ++row) {
    // The row of cells across the middle holds both halves.
    if (row == kRows / 2) continue;
    for (int column = 0; column < kColumns; ++column) {
      const SymbolCell& cell = cells[row * kColumns + column];
      ASSERT_TRUE(QuartersOf(cell.code)) << std::hex << int(cell.code);
      const int left = (2 * column) % 16;
      const int right = (2 * column + 1) % 16;
      const bool upper_half = row < kRows / 2;
      const int expected_left = upper_half ? left : 15 - left;
      const int expected_right = upper_half ? right : 15 - right;
      for (bool upper : {true, false}) {
        EXPECT_EQ(Shows(cell, upper, true), expected_left) << row << "," << column;
        EXPECT_EQ(Shows(cell, upper, false), expected_right) << row << "," << column;
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, kColumns * (kRows - 1));
}

TEST(SymbolCellsTest, QuartersAndThePaletteComeThrough) {
  Graphics graphics;
  graphics.SetTextRows(kRows);
  // One cell's worth of quarters in the top left: red upper left, the rest blue; the palette
  // then shows index 1 (blue) as EGA yellow (62), which is DOS colour 14.
  Fill(graphics, 0, 0, 8, 8, 1);
  Fill(graphics, 0, 0, 4, 4, 4);
  graphics.SetPaletteEntry(PaletteColour{1}, 62);
  const std::vector<SymbolCell> cells = SymbolCells(graphics, true);
  EXPECT_EQ(Shows(cells[0], true, true), 4);
  EXPECT_EQ(Shows(cells[0], true, false), 14);
  EXPECT_EQ(Shows(cells[0], false, true), 14);
  EXPECT_EQ(Shows(cells[0], false, false), 14);
  EXPECT_EQ(Shows(cells[1], true, true), 0);
}

TEST(SymbolCellsTest, WithoutBrightBackgroundsOnlyTheDarkEightStandBehind) {
  Graphics graphics;
  graphics.SetTextRows(kRows);
  for (int x = 0; x < kGraphicsWidth; ++x) Fill(graphics, x, 0, x + 1, kGraphicsHeight, (x / 4) % 16);
  for (const SymbolCell& cell : SymbolCells(graphics, false)) {
    EXPECT_LT(cell.background, 8);
    EXPECT_LT(cell.foreground, 16);
  }
}

TEST(SymbolCellsTest, BlanksTakeTheColourThatCoversMost) {
  struct Case {
    SymbolCell cell;
    int background;
  } cases[] = {
      {{U'\u2588', 4, 1}, 4},
      {{U'\u259B', 4, 1}, 4},
      {{U'\u2580', 4, 1}, 1},
      {{U'\u2596', 4, 1}, 1},
      {{U' ', 4, 1}, 1},
      // Lower and left eighths: the foreground covers 3, 5, 6 and 2 of them.
      {{U'\u2583', 4, 1}, 1},
      {{U'\u2585', 4, 1}, 4},
      {{U'\u258A', 4, 1}, 4},
      {{U'\u258E', 4, 1}, 1},
  };
  for (const Case& c : cases) {
    const SymbolCell blank = AsBlank(c.cell);
    EXPECT_EQ(blank.code, U' ');
    EXPECT_EQ(blank.background, c.background) << std::hex << int(c.cell.code);
  }
}

// The code page 437 code a cell shows as a character, or 0 for a block element.
int CharacterOf(const SymbolCell& cell) { return cell.character ? static_cast<int>(cell.code) : 0; }

TEST(SymbolCellsTest, OnePixelLinesAreBoxDrawingInTheirOwnColours) {
  Graphics graphics;
  graphics.SetTextRows(kRows);
  graphics.Box(30, 9, 610, 319, PaletteColour{15});           // a frame in bright white
  graphics.Box(32, 16, 100, 100, PaletteColour{15});          // a box whose corner is a cell's own corner
  graphics.Line(100, 10, 100, 318, PaletteColour{5});         // a magenta line down, crossing ...
  graphics.Line(31, 100, 609, 100, PaletteColour{5});         // ... a magenta line across
  graphics.FilledBox(200, 200, 300, 300, PaletteColour{14});  // an area, no line
  graphics.FilledBox(31, 250, 60, 318, PaletteColour{10});    // a bar against the frame: its edge is no line
  const std::vector<SymbolCell> cells = SymbolCells(graphics, true);
  auto at = [&](int x, int y) { return cells[static_cast<std::size_t>(y / 8) * kColumns + x / 8]; };
  struct Case {
    int x, y;
    int code, foreground, background;
  } cases[] = {
      {30, 9, 0xDA, 15, 0},   {610, 9, 0xBF, 15, 0},  {30, 319, 0xC0, 15, 0}, {610, 319, 0xD9, 15, 0},
      {300, 9, 0xC4, 15, 0},  {30, 200, 0xB3, 15, 0}, {100, 9, 0xC2, 15, 0},  {100, 100, 0xC5, 5, 0},
      {100, 50, 0xB3, 5, 0},  {400, 100, 0xC4, 5, 0}, {30, 100, 0xC3, 15, 0}, {610, 100, 0xB4, 15, 0},
      {30, 280, 0xB3, 15, 0}, {32, 16, 0xDA, 15, 0},
  };
  for (const Case& c : cases) {
    const SymbolCell cell = at(c.x, c.y);
    EXPECT_EQ(CharacterOf(cell), c.code) << c.x << "," << c.y;
    EXPECT_EQ(cell.foreground, c.foreground) << c.x << "," << c.y;
    EXPECT_EQ(cell.background, c.background) << c.x << "," << c.y;
  }
  // Inside the area a blank on yellow; between the lines a blank on black.
  EXPECT_EQ(at(250, 250), (SymbolCell{U' ', 14, 14}));
  EXPECT_FALSE(at(500, 50).character);
  EXPECT_EQ(at(500, 50).background, 0);
}

TEST(SymbolCellsTest, TextShowsAsItsCharactersAndNothingSpillsAround) {
  Graphics graphics;
  graphics.SetTextRows(kRows);
  graphics.FilledBox(0, 16, 639, 23, PaletteColour{1});  // the third row blue ...
  graphics.WriteText(1, 34, PaletteColour{15}, "MILES");
  graphics.WriteText(3, 2, PaletteColour{14}, "Y");  // ... but for the cell a character takes whole
  // A glyph across two cells (x 317..324): it shows in the cell of its middle (x 320), and
  // the cell beside it is left as it would be without the glyph.
  std::string glyph = {8, 0, 8, 0};
  for (int row = 0; row < 8; ++row) glyph += std::string{'\x7E', '\x7E', '\x7E', '\x00'};  // colour 7
  graphics.DrawImage(317, 332, glyph, '3');
  graphics.SetPaletteEntry(PaletteColour{7}, 63);  // ... shown in bright white
  const std::vector<SymbolCell> cells = SymbolCells(graphics, true);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cells[33 + i], (SymbolCell{static_cast<char32_t>("MILES"[i]), 15, 0, true})) << i;
  }
  EXPECT_EQ(cells[32], SymbolCell{});  // blank black around the title
  EXPECT_EQ(cells[2 * kColumns + 1], (SymbolCell{U'Y', 14, 0, true}));
  EXPECT_EQ(cells[2 * kColumns + 2], (SymbolCell{U' ', 1, 1}));
  EXPECT_EQ(cells[41 * kColumns + 40], (SymbolCell{U'3', 15, 0, true}));
  EXPECT_EQ(cells[41 * kColumns + 39], SymbolCell{});
  EXPECT_EQ(cells[42 * kColumns + 39], SymbolCell{});
  // The pixels are untouched: the surface still holds the glyph.
  EXPECT_EQ(graphics.Pixel(320, 335), 7);

  // The 25-row screen's cells are 8 x 14: text row 23, column 34 is cell (22, 33).
  Graphics title;
  title.SetTextRows(25);
  title.WriteText(23, 34, PaletteColour{15}, "V");
  const std::vector<SymbolCell> title_cells = SymbolCells(title, true);
  ASSERT_EQ(title_cells.size(), 25u * kColumns);
  EXPECT_EQ(title_cells[22 * kColumns + 33], (SymbolCell{U'V', 15, 0, true}));
}

// A sixel image read back: the colour registers and the index of every pixel.
struct SixelPicture {
  std::map<int, std::array<int, 3>> registers;
  std::vector<int> pixels;
  int width = 0;
  int height = 0;
};

int Number(const std::string& text, std::size_t& i) {
  int value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
  }
  return value;
}

SixelPicture ReadSixel(const std::string& image, int width, int height) {
  SixelPicture picture;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, -1);
  std::size_t i = image.find('q');
  EXPECT_EQ(image.substr(0, 2), "\x1bP");
  EXPECT_EQ(image.substr(image.size() - 2), "\x1b\\");
  ++i;
  int colour = 0;
  int x = 0;
  int band = 0;
  while (i < image.size() - 2) {
    const char c = image[i];
    if (c == '"') {
      ++i;
      Number(image, i), ++i, Number(image, i), ++i;
      picture.width = Number(image, i);
      ++i;
      picture.height = Number(image, i);
    } else if (c == '#') {
      ++i;
      colour = Number(image, i);
      if (image[i] == ';') {
        ++i;
        EXPECT_EQ(Number(image, i), 2);
        std::array<int, 3> rgb{};
        for (int& level : rgb) ++i, level = Number(image, i);
        picture.registers[colour] = rgb;
      }
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, band += 6, ++i;
    } else {
      int count = 1;
      if (c == '!') {
        ++i;
        count = Number(image, i);
      }
      const int bits = image[i++] - '?';
      for (int n = 0; n < count; ++n, ++x) {
        for (int row = 0; row < 6; ++row) {
          if ((bits >> row & 1) && band + row < height && x < width) {
            picture.pixels[(band + row) * width + x] = colour;
          }
        }
      }
    }
  }
  return picture;
}

Graphics TestPicture() {
  Graphics graphics;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x)
      graphics.SetPixel(x, y, PaletteColour{(x / 7 + y / 5 + (x * y) % 3) % 16});
  }
  graphics.SetPaletteEntry(PaletteColour{3}, 34);  // index 3 shows EGA 34: red at one third, green at two
  return graphics;
}

int Percent(int level) { return (level * 100 + 127) / 255; }

TEST(PixelImageTest, SixelCarriesEveryPixelAndThePalette) {
  const Graphics graphics = TestPicture();
  const SixelPicture picture = ReadSixel(SixelImage(graphics, PixelArea{}), kGraphicsWidth, kGraphicsHeight);
  EXPECT_EQ(picture.width, kGraphicsWidth);
  EXPECT_EQ(picture.height, kGraphicsHeight);
  ASSERT_EQ(picture.registers.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const Rgb rgb = EgaRgb(graphics.PaletteEntry(PaletteColour{i}));
    EXPECT_EQ(picture.registers.at(i),
              (std::array<int, 3>{Percent(rgb.red), Percent(rgb.green), Percent(rgb.blue)}));
  }
  EXPECT_EQ(picture.registers.at(3), (std::array<int, 3>{33, 67, 0}));
  int wrong = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      wrong += picture.pixels[y * kGraphicsWidth + x] != graphics.Pixel(x, y);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Stretched over cells of 10 x 20 pixels: every surface pixel becomes a block of whole
// pixels, and every pixel of the image is one of the surface.
TEST(PixelImageTest, SixelStretchesOverTheCellsByWholePixels) {
  const int width = 80 * 10;
  const int height = 43 * 20;
  const Graphics graphics = TestPicture();
  const SixelPicture picture = ReadSixel(SixelImage(graphics, PixelArea{0, 0, width, height}), width, height);
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      wrong += picture.pixels[y * width + x] != graphics.Pixel(x * 640 / width, y * 350 / height);
    }
  }
  EXPECT_EQ(wrong, 0);
  // The right and bottom edges come from the surface's last column and row.
  EXPECT_EQ(picture.pixels[(height - 1) * width + width - 1], graphics.Pixel(639, 349));
}

// The band rule on the terminal the chart was seen to scroll on (cells of 9 x 19 pixels), at
// exactly 80 x 43 and centred in 100 x 50, and on the 25-row title screen: the picture starts
// on the virtual screen's first row, its last band (counted from the cursor) starts at most
// five pixels above the top of its last row and never below it, and the pixels from the
// cursor to the picture are left alone.
TEST(PixelImageTest, SixelStandsOnEveryRowAndItsLastBandStartsOnTheLastRow) {
  struct Case {
    int row, column, rows;
    PixelArea area;
  } cases[] = {
      {0, 0, 43, {0, 0, 720, 804}},     // the last row's top at 798, a band's start
      {3, 10, 43, {90, 57, 720, 801}},  // 855, the band from 852
      {9, 0, 25, {0, 171, 720, 459}},   // 627, the band from 624
  };
  const Graphics graphics = TestPicture();
  for (const Case& c : cases) {
    const PixelArea area = SixelArea(9, 19, c.row, c.column, c.rows, 80);
    EXPECT_EQ(area, c.area) << c.row;
    const std::string image = SixelImage(graphics, area);
    const int width = area.left + area.width;
    const int height = area.top + area.height;
    const SixelPicture picture = ReadSixel(image, width, height);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    const int last_band_top = 6 * static_cast<int>(std::count(image.begin(), image.end(), '-'));
    EXPECT_EQ(last_band_top + 6, height) << c.row;
    EXPECT_LE(last_band_top, (c.row + c.rows - 1) * 19) << c.row;
    EXPECT_GT(last_band_top + 6, (c.row + c.rows - 1) * 19) << c.row;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= area.left && y >= area.top;
        const int want =
            inside ? graphics.Pixel((x - area.left) * 640 / area.width, (y - area.top) * 350 / area.height)
                   : -1;
        wrong += picture.pixels[y * width + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << c.row;
    // The picture's first and last rows are the surface's.
    EXPECT_EQ(picture.pixels[area.top * width + area.left], graphics.Pixel(0, 0));
    EXPECT_EQ(picture.pixels[(height - 1) * width + width - 1], graphics.Pixel(639, 349));
  }
}

std::vector<std::uint8_t> FromBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
    if (value < 0) continue;
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return bytes;
}

// The test picture with every pixel's colour scrambled, so that even as PNG it takes many chunks.
Graphics ScrambledPicture() {
  Graphics graphics = TestPicture();
  std::uint32_t state = 1;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      state = state * 1664525u + 1013904223u;
      graphics.SetPixel(x, y, PaletteColour{static_cast<int>(state >> 28)});
    }
  }
  return graphics;
}

TEST(PixelImageTest, KittyCarriesEveryPixelInChunksOverTheGivenCells) {
  const Graphics graphics = ScrambledPicture();
  const std::string image = KittyImage(graphics, kColumns, kRows);
  std::string data;
  std::size_t start = 0;
  int chunks = 0;
  std::string last_more;
  while (start < image.size()) {
    ASSERT_EQ(image.substr(start, 3), "\x1b_G");
    const std::size_t end = image.find("\x1b\\", start);
    ASSERT_NE(end, std::string::npos);
    const std::string chunk = image.substr(start + 3, end - start - 3);
    const std::size_t semicolon = chunk.find(';');
    const std::string control = chunk.substr(0, semicolon);
    if (chunks == 0) {
      for (const char* field : {"a=T", "f=100", "c=80", "r=43", "C=1"}) {
        EXPECT_NE(control.find(field), std::string::npos) << field;
      }
    }
    EXPECT_LE(chunk.size() - semicolon - 1, 4096u);
    last_more = control.substr(control.find("m="));
    if (image.find("\x1b_G", end) != std::string::npos) {
      EXPECT_EQ(last_more, "m=1");
    }
    data += chunk.substr(semicolon + 1);
    start = end + 2;
    ++chunks;
  }
  EXPECT_EQ(last_more, "m=0");
  EXPECT_GT(chunks, 1);
  // The PNG the chunks carry, read back as RGB: the whole surface, pixel for pixel.
  const std::vector<std::uint8_t> png = FromBase64(data);
  const testing::PngPicture picture =
      testing::ReadPng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  ASSERT_TRUE(picture.read);
  ASSERT_EQ(picture.width, static_cast<unsigned>(kGraphicsWidth));
  ASSERT_EQ(picture.height, static_cast<unsigned>(kGraphicsHeight));
  EXPECT_EQ(testing::PixelsUnlikeSurface(picture, graphics), 0);
}

}  // namespace
}  // namespace pacery
