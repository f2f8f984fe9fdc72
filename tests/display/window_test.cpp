// The window frontend's picture, without a window: text cells drawn in the IBM PC fonts and
// EGA colours, the blink's two phases, graphics through the palette, and the whole-factor
// scaling, aspect stretch and centring of the picture in a window of any size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/display_pixels.h"
#include "display/window/window_keys.h"
#include "display/window/window_layout.h"

namespace pacery {
namespace {

// Both codes are positions in the IBM PC character set (code page 437), not Unicode. Their shapes
// are exact rectangles, so the expected pixels can be counted without knowing any font.
constexpr unsigned char kFullBlock = 219;
constexpr unsigned char kUpperHalfBlock = 223;
const Rgb kBlack{0, 0, 0};

// Pixels lie row by row, kGraphicsWidth to a row. Nothing is checked here: an x past the row's end
// would read from the next row, so callers stay inside the picture.
Rgb At(const std::vector<Rgb>& pixels, int x, int y) { return pixels[y * kGraphicsWidth + x]; }

// How many pixels of a rectangle show the colour.
int CountIn(const std::vector<Rgb>& pixels, int x0, int y0, int width, int height, Rgb colour) {
  int n = 0;
  for (int y = y0; y < y0 + height; ++y) {
    // The comparison binds before the +=, so each matching pixel adds 1.
    for (int x = x0; x < x0 + width; ++x) n += At(pixels, x, y) == colour;
  }
  return n;
}

Display TextDisplay(int rows) {
  Display display;
  display.console.SetTextMode(rows);
  return display;
}

// Row and column count from 1, so the cell's first pixel is at x = (column - 1) * 8. The view
// points at a local character and is valid only until Put returns.
void Put(Display& display, int row, int column, int colour, unsigned char code) {
  const char c = static_cast<char>(code);
  display.console.WriteAt(row, column, TextColour{colour}, std::string_view(&c, 1));
}

TEST(WindowPicture, TextCellsAreTheirGlyphsInTheirColourOnBlack) {
  struct Case {
    int rows;
    int cell_height;
  };
  // 43 rows of 8 lines cover 344 of the 350 scan lines, which leaves six below the last cell row;
  // 25 rows of 14 cover all 350.
  for (const Case mode : {Case{25, 14}, Case{43, 8}}) {
    SCOPED_TRACE(mode.rows);
    Display display = TextDisplay(mode.rows);
    Put(display, 2, 3, 14, kFullBlock);
    Put(display, 3, 80, 9, kUpperHalfBlock);
    const std::vector<Rgb> pixels = DisplayPixels(display, BlinkPhase::kShown);
    ASSERT_EQ(pixels.size(), std::size_t{kGraphicsWidth * kGraphicsHeight});
    // The default EGA palette puts bright text colours 8 to 15 at entries 56 to 63, so 14 becomes
    // 62 and 9 becomes 57.
    const Rgb yellow = EgaRgb(62);
    const Rgb light_blue = EgaRgb(57);
    const int h = mode.cell_height;
    // The full block fills its cell (column 3: x 16..23) and nothing beside it.
    EXPECT_EQ(CountIn(pixels, 16, h, 8, h, yellow), 8 * h);
    // The two probes touch opposite corners of the cell: just left of its first pixel, and just
    // right of its last scan line.
    EXPECT_EQ(At(pixels, 15, h), kBlack);
    EXPECT_EQ(At(pixels, 24, h + h - 1), kBlack);
    // The upper half block of the last column lights the top half of its cell.
    EXPECT_EQ(CountIn(pixels, 632, 2 * h, 8, h / 2, light_blue), 4 * h);
    // Column 80 starts at x = 79 * 8 = 632 and row 3 at y = 2 * h. The lower part is h - h / 2
    // lines high, 7 of 14 or 4 of 8.
    EXPECT_EQ(CountIn(pixels, 632, 2 * h + h / 2, 8, h - h / 2, kBlack), 8 * (h - h / 2));
    // Everything else is black, the rows below the last cell row too.
    EXPECT_EQ(CountIn(pixels, 0, 0, kGraphicsWidth, kGraphicsHeight, kBlack),
              kGraphicsWidth * kGraphicsHeight - 8 * h - 4 * h);
  }
}

TEST(WindowPicture, BlinkingCellsShowInTheFirstPhaseOnly) {
  Display display = TextDisplay(25);
  // Adding 16 to a text colour makes it blink; the steady cell beside it shows that the phase acts
  // cell by cell.
  Put(display, 1, 1, 16 + 12, kFullBlock);  // blinking light red
  Put(display, 1, 2, 12, kFullBlock);       // steady light red
  const Rgb red = EgaRgb(60);
  const std::vector<Rgb> shown = DisplayPixels(display, BlinkPhase::kShown);
  const std::vector<Rgb> hidden = DisplayPixels(display, BlinkPhase::kHidden);
  EXPECT_EQ(CountIn(shown, 0, 0, 8, 14, red), 8 * 14);
  EXPECT_EQ(CountIn(hidden, 0, 0, 8, 14, kBlack), 8 * 14);
  EXPECT_EQ(CountIn(shown, 8, 0, 8, 14, red), 8 * 14);
  EXPECT_EQ(CountIn(hidden, 8, 0, 8, 14, red), 8 * 14);
  EXPECT_TRUE(DependsOnBlink(display));
  // The blinking cell is still in the console, so the answer has to depend on the mode as well as
  // on the cells.
  display.mode = DisplayMode::Graphics;
  EXPECT_FALSE(DependsOnBlink(display));
}

TEST(WindowPicture, TheTypingCursorIsTwoScanLinesAtTheFootOfItsCellInTheFirstPhase) {
  struct Case {
    int rows;
    int cell_height;
    int first_line;
  };
  for (const Case mode : {Case{25, 14, 11}, Case{43, 8, 6}}) {
    SCOPED_TRACE(mode.rows);
    Display display = TextDisplay(mode.rows);
    // A blank in yellow lights no pixels itself, so every yellow pixel counted below belongs to
    // the cursor, which takes the cell's colour: 8 * 2 = 16.
    display.console.WriteAt(3, 10, TextColour{14}, " ");
    display.console.ShowTypingCursor(3, 10);
    // Colour 14 does not blink, so the cursor alone makes the picture depend on the phase.
    EXPECT_TRUE(DependsOnBlink(display));
    const Rgb yellow = EgaRgb(62);
    const int left = 72;
    const int top = 2 * mode.cell_height;
    const std::vector<Rgb> shown = DisplayPixels(display, BlinkPhase::kShown);
    EXPECT_EQ(CountIn(shown, left, top + mode.first_line, 8, 2, yellow), 16);
    EXPECT_EQ(CountIn(shown, 0, 0, kGraphicsWidth, kGraphicsHeight, yellow), 16);
    const std::vector<Rgb> hidden = DisplayPixels(display, BlinkPhase::kHidden);
    EXPECT_EQ(CountIn(hidden, 0, 0, kGraphicsWidth, kGraphicsHeight, kBlack),
              kGraphicsWidth * kGraphicsHeight);
  }
}

TEST(WindowPicture, BlinkTurnsEverySixteenFramesAtSixtyHertz) {
  EXPECT_EQ(BlinkPhaseAt(0.0), BlinkPhase::kShown);
  EXPECT_EQ(BlinkPhaseAt(0.26), BlinkPhase::kShown);
  EXPECT_EQ(BlinkPhaseAt(0.27), BlinkPhase::kHidden);
  EXPECT_EQ(BlinkPhaseAt(0.53), BlinkPhase::kHidden);
  EXPECT_EQ(BlinkPhaseAt(0.54), BlinkPhase::kShown);
  EXPECT_NEAR(NextBlinkChange(0.0), 16.0 / 60.0, 1e-9);
  // The result is the time of the next change on the same clock, not the wait until it: from 0.3
  // it is 0.5333.
  EXPECT_NEAR(NextBlinkChange(0.3), 32.0 / 60.0, 1e-9);
}

TEST(WindowPicture, GraphicsAreTheSurfacePixelsThroughItsPalette) {
  Display display;
  display.mode = DisplayMode::Graphics;
  display.graphics.SetPixel(5, 7, PaletteColour{3});
  // The entry changes after the pixel is set, yet the pixel shows the new colour: the surface
  // keeps the index, and the palette is applied when the picture is made.
  display.graphics.SetPaletteEntry(PaletteColour{3}, 36);
  const std::vector<Rgb> pixels = DisplayPixels(display, BlinkPhase::kHidden);
  EXPECT_EQ(At(pixels, 5, 7), EgaRgb(36));
  EXPECT_EQ(At(pixels, 6, 7), kBlack);
}

TEST(WindowLayout, TheLargestWholeScaleThatFitsCentredOnBlack) {
  struct Case {
    PictureSize window;
    bool aspect;
    int scale;
    int left;
    int top;
  };
  // Scale 3 needs 1920 x 1050, so one pixel less each way falls back to 2, with margins (1919 -
  // 1280) / 2 = 319 and (1049 - 700) / 2 = 174, rounded down. A window smaller than the picture
  // keeps scale 1 and margins of 0, not negative ones.
  const Case cases[] = {
      {{1280, 700}, false, 2, 0, 0},    {{1400, 800}, false, 2, 60, 50}, {{1919, 1049}, false, 2, 319, 174},
      {{1920, 1050}, false, 3, 0, 0},   {{600, 300}, false, 1, 0, 0},    {{1280, 959}, true, 2, 0, 0},
      {{1280, 958}, true, 1, 320, 239}, {{640, 480}, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height << " aspect " << c.aspect);
    const WindowLayout layout = LayoutFor(c.window, c.aspect);
    EXPECT_EQ(layout.scale, c.scale);
    EXPECT_EQ(layout.left, c.left);
    EXPECT_EQ(layout.top, c.top);
  }
  EXPECT_EQ(ScaledSize(2, true), (PictureSize{1280, 959}));
  // A second argument of 5 is held to what fits, 1920 / 640 = 3; the result stays at 1 even when
  // the window is too small for that.
  EXPECT_EQ(LargestScaleThatFits({1920, 1080}, 5, false), 3);
  EXPECT_EQ(LargestScaleThatFits({100, 100}, 4, false), 1);
}

TEST(WindowLayout, PixelsAreScaledByNearestNeighbourIntoPlace) {
  std::vector<Rgb> picture(kGraphicsWidth * kGraphicsHeight);
  picture[0] = {255, 0, 0};                                   // top left
  picture[kGraphicsWidth * 349 + 639] = {0, 0, 255};          // bottom right
  picture[kGraphicsWidth * 1] = {0, 255, 0};                  // row 1, column 0
  const WindowLayout layout = LayoutFor({1300, 720}, false);  // scale 2, 10 and 10 to spare
  // The nonzero fill shows that DrawScaled blackens the margins itself.
  std::vector<std::uint32_t> window(1300 * 720, 0xDEADBEEF);
  DrawScaled(picture, layout, window.data(), 1300);
  auto word = [&](int x, int y) { return window[y * 1300 + x]; };
  EXPECT_EQ(word(0, 0), 0u);
  EXPECT_EQ(word(9, 10), 0u);
  EXPECT_EQ(word(10, 10), 0xFF0000u);
  EXPECT_EQ(word(11, 11), 0xFF0000u);
  EXPECT_EQ(word(12, 10), 0u);
  EXPECT_EQ(word(10, 12), 0x00FF00u);
  // The last picture pixel ends at x = 10 + 639 * 2 + 1 = 1289 and y = 10 + 349 * 2 + 1 = 709; the
  // next column and row are margin.
  EXPECT_EQ(word(1289, 709), 0x0000FFu);
  EXPECT_EQ(word(1290, 709), 0u);
  EXPECT_EQ(word(1289, 710), 0u);

  // With the aspect, picture row r fills window rows from r x 2.74 on.
  const WindowLayout tall = LayoutFor({1280, 959}, true);
  std::vector<std::uint32_t> stretched(1280 * 959);
  DrawScaled(picture, tall, stretched.data(), 1280);
  // Picture row 1 starts at 2.74, so window row 2 still shows row 0 and row 3 is the first to show
  // row 1.
  EXPECT_EQ(stretched[2 * 1280], 0xFF0000u);
  EXPECT_EQ(stretched[3 * 1280], 0x00FF00u);
  EXPECT_EQ(stretched[958 * 1280 + 1279], 0x0000FFu);
}

TEST(WindowKeys, KeyEventsAndTextInputGiveTheKeys) {
  EXPECT_EQ(KeyOfKeycode(SDLK_RETURN), Key('\r'));
  EXPECT_EQ(KeyOfKeycode(SDLK_ESCAPE), Key('\x1b'));
  // Extended keys carry the PC scan code as a character: 'H' is 72 for the up arrow, ';' is 59 for
  // F1, and F10 is 59 + 9 = 68, 'D'.
  EXPECT_EQ(KeyOfKeycode(SDLK_UP), Key::Extended('H'));
  EXPECT_EQ(KeyOfKeycode(SDLK_PAGEDOWN), Key::Extended('Q'));
  EXPECT_EQ(KeyOfKeycode(SDLK_F1), Key::Extended(';'));
  EXPECT_EQ(KeyOfKeycode(SDLK_F10), Key::Extended('D'));
  EXPECT_EQ(KeyOfKeycode(SDLK_a), Key());  // its character comes as text input
  EXPECT_EQ(TypedKeys("m 5"), (std::vector<Key>{'m', ' ', '5'}));
  // The first two bytes are one accented letter in UTF-8; it gives no key, and the plain letter
  // after it still arrives.
  EXPECT_EQ(TypedKeys("\xc3\xa9x"), std::vector<Key>{'x'});
}

}  // namespace
}  // namespace pacery
