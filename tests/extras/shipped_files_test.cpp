// The data files Pacery ships: the copies in data/ are exactly what the makers give (the
// build makes the built-in copies with them), and each keeps the layout it is read with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "display/graphics.h"
#include "platform/builtin_files.h"

namespace pacery {
namespace {

// Reaches data/ by going up three levels from this source's path as compiled. A file that cannot
// be opened gives an empty string, which then fails against the non-empty built-in copy.
std::string ShippedFile(std::string_view name) {
  const std::filesystem::path data =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  std::ifstream in(data / std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ShippedFilesTest, TheRepositoryHoldsWhatTheMakersGive) {
  for (std::string_view name : {kHelpFile, kGlyphFile, kLogoFile}) {
    const auto built = BuiltinCopy(name);
    ASSERT_TRUE(built.has_value()) << name;
    EXPECT_FALSE(built->empty()) << name;
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the bytes of both
    // files.
    EXPECT_TRUE(ShippedFile(name) == *built) << name << " differs from its maker's output; "
                                             << "build the target pacery_update_data";
  }
}

TEST(ShippedFilesTest, TheGlyphsAreTwentyTwoPicturesOfEightByEight) {
  const std::string_view glyphs = *BuiltinCopy(kGlyphFile);
  // 22 pictures of 36 bytes: a 4-byte size, then 8 rows of one byte in each of 4 colour planes, 4
  // + 8 * 4 = 36.
  ASSERT_EQ(glyphs.size(), 792u);
  for (int g = 0; g < 22; ++g) {
    const std::string_view glyph = glyphs.substr(static_cast<std::size_t>(36 * g), 36);
    const auto size = ReadPlanarSize(glyph);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 8) << g;
    EXPECT_EQ(size->height, 8) << g;
    // A new surface for each glyph, so pixels of the one before cannot count as lit.
    Graphics surface;
    EXPECT_TRUE(surface.DrawImage(0, 0, glyph));
    int lit = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) lit += surface.Pixel(x, y) != 0;
    }
    EXPECT_GT(lit, 8) << "glyph " << g << " shows next to nothing";
  }
}

TEST(ShippedFilesTest, TheLogoFitsTheBufferOfTheTitleScreen) {
  const std::string_view logo = *BuiltinCopy(kLogoFile);
  const auto size = ReadPlanarSize(logo);
  ASSERT_TRUE(size.has_value());
  EXPECT_LE(size->width, 312);
  EXPECT_LE(size->height, 96);
  EXPECT_EQ(logo.size(), PlanarImageBytes(*size));
  // A picture of the largest size, 312 x 96, takes 4 + 96 rows * 4 planes * 39 bytes = 14980.
  EXPECT_LE(logo.size(), 14980u);
  // Colour 3 is black while the banner is drawn; the picture keeps off it.
  Graphics surface;
  // Must hold before the loop: a blank surface has no colour 3 and would pass it with nothing
  // examined.
  ASSERT_TRUE(surface.DrawImage(0, 0, logo));
  for (int y = 0; y < size->height; ++y) {
    for (int x = 0; x < size->width; ++x) ASSERT_NE(surface.Pixel(x, y), 3) << x << "," << y;
  }
}

TEST(ShippedFilesTest, TheHelpIsDosTextOfEightyColumnsThatNamesEveryFile) {
  const std::string help(*BuiltinCopy(kHelpFile));
  std::size_t start = 0;
  int lines = 0;
  while (start < help.size()) {
    const std::size_t end = help.find("\r\n", start);
    // This has to leave the test at once: npos + 2 wraps round to 1, and the loop would start over
    // without end.
    ASSERT_NE(end, std::string::npos) << "the last line has no CR LF";
    const std::string line = help.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    // Catches a CR or LF standing alone, since the search above stops only at the pair.
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
    start = end + 2;
    ++lines;
  }
  EXPECT_GT(lines, 100);
  for (const char* name : {"PACERY.RUN", "RACES.RUN", "PACERY.BAK", "RACES.BAK", "PACERY.OUT", "PACERY.DOC",
                           "GRAPHICS.RUN", "LOGO.PXL", "NEW", "F10", "F1", "Esc", "PgUp", "PgDn"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace pacery
