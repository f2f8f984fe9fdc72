// The chart's glyphs: digits in bright white and the initial of each month in the colour
// the chart gives that month's bars, both taken from the 8 x 8 cells of the CGA face so
// that the figures match the text of the graphics screen.
#include <array>
#include <string_view>

#include "data_makers.h"
#include "display/cell_fonts.h"
#include "screens/colours.h"

namespace pacery::makers {

namespace {

constexpr int kGlyphSide = 8;
constexpr int kPlanes = 4;
constexpr PaletteColour kDigitColour = kWhite;
constexpr std::string_view kMonthInitials = "JFMAMJJASOND";

// One glyph: the header (8, 8), then per row the four plane bytes of the cell's row.
std::string Glyph(char character, PaletteColour colour) {
  std::string glyph = {kGlyphSide, 0, kGlyphSide, 0};
  const CellFont font = Font8x8();
  for (int row = 0; row < kGlyphSide; ++row) {
    const std::uint8_t bits = font.Row(static_cast<unsigned char>(character), row);
    for (int plane = 0; plane < kPlanes; ++plane)
      glyph += static_cast<char>(((colour.Index() >> plane) & 1) ? bits : 0);
  }
  return glyph;
}

}  // namespace

std::string GlyphFile() {
  std::string file;
  for (char digit = '0'; digit <= '9'; ++digit) file += Glyph(digit, kDigitColour);
  for (std::size_t m = 0; m < kMonthInitials.size(); ++m)
    file += Glyph(kMonthInitials[m], ColourCycle[m % 6]);
  return file;
}

}  // namespace pacery::makers
