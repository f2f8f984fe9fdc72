// Whatever "GRAPHICS.RUN", "LOGO.PXL" and "PACERY.DOC" hold, they are data: the title
// screen, the chart and the help draw what is sound in them and the program goes on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;

std::string RandomBytes(std::mt19937& random, std::size_t length) {
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(ForeignDataTest, RandomFilesNeverBreakTheGraphicsScreensOrTheHelp) {
  std::mt19937 random(1994);
  for (int round = 0; round < 25; ++round) {
    Session s;
    WriteLogFiles(*s.dir, {{1993, 11, 1, 900, 3600, ""}, {1995, 2, 3, 1200, 5000, ""}});
    // Small headers make pictures that fit; the rest state sizes far beyond the bytes.
    std::string logo = RandomBytes(random, random() % 16000);
    if (round % 2 == 0 && logo.size() >= 4)
      logo.replace(0, 4, std::string{char(random() % 64), 0, char(random() % 64), 0});
    s.dir->Write("LOGO.PXL", logo);
    s.dir->Write("GRAPHICS.RUN", RandomBytes(random, random() % 900));
    s.dir->Write("PACERY.DOC", RandomBytes(random, random() % 5000));
    EXPECT_FALSE(s.Run("M{Esc}{F1}{PgDn}{Down}{PgDn}{Up}{PgUp}{Esc}")) << round;
    EXPECT_EQ(s.Screen().Rows(), 43) << round;
    EXPECT_EQ(s.Text(20, 59, 8), "HOT KEYS") << round;
    EXPECT_EQ(s.program.log.LastRun, 1) << round;
  }
}

}  // namespace
}  // namespace pacery
