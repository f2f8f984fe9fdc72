// The title screen through the headless frontend, watched at every wait: the picture at
// (222, 0), "Presents", the banner of blocks made from the 8 x 14 pixels of "Pacery", the
// version lines, the start of a new log and the load while the screen stands, and the
// waits on the fake monotonic clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/builtin_files.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

// Whether the 8 x 14 cell from (left, top) shows anything.
bool AnyLit(const Graphics& g, int left, int top) {
  for (int y = top; y < top + 14; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (g.Pixel(x, y) != 0) return true;
    }
  }
  return false;
}

// What one wait showed.
struct Shown {
  double now = 0;
  DisplayMode mode = DisplayMode::Text;
  Graphics surface;
  bool backed_up = false;  // PACERY.BAK existed
  int last_run = 0;
};

struct WatchedStart {
  explicit WatchedStart(std::string tail = {}, double seconds_per_read = 0) : s(std::move(tail)) {
    s.device.SetSecondsPerRead(seconds_per_read);
    s.device.Observe([this](const Display& display) {
      shown.push_back({s.device.Now(), display.mode, display.graphics, s.dir->Exists("PACERY.BAK"),
                       s.program.log.LastRun});
    });
  }
  void Start() { s.Run(""); }
  // The first wait that showed the version lines, and the first back in text.
  const Shown& VersionShown() const {
    for (const Shown& w : shown) {
      if (w.mode == DisplayMode::Graphics && AnyLit(w.surface, 8 * 33, 14 * 22)) return w;
    }
    throw std::runtime_error("the version lines were never shown");
  }
  const Shown& FirstText() const {
    for (const Shown& w : shown) {
      if (w.mode == DisplayMode::Text) return w;
    }
    throw std::runtime_error("the text screen was never shown");
  }
  Session s;
  std::vector<Shown> shown;
};

// The cell of a text position of the 25-row graphics screen shows these characters.
void ExpectText(const Graphics& g, int row, int column, int colour, std::string_view text) {
  const CellFont font = Font8x14();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = 8 * (column - 1 + static_cast<int>(i));
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int want = font.Lit(static_cast<unsigned char>(text[i]), x, y) ? colour : 0;
        ASSERT_EQ(g.Pixel(left + x, 14 * (row - 1) + y), want)
            << text << " character " << i << " at " << x << "," << y;
      }
    }
  }
}

// The characters kept as white text from a cell of the 25-row screen rightwards, up to
// the first cell without one (a blank keeps none).
std::string KeptText(const Graphics& g, int row, int column) {
  std::string text;
  for (int x = 8 * (column - 1);; x += 8) {
    const auto kept = std::find_if(g.Texts().begin(), g.Texts().end(), [&](const SurfaceText& t) {
      return t.x == x && t.y == 14 * (row - 1) && t.width == 8 && t.height == 14 && t.colour == 15;
    });
    if (kept == g.Texts().end()) return text;
    text += static_cast<char>(kept->code);
  }
}

TEST(LogoTest, ThePictureAndPresentsComeFirstThenTheBannerAndVersion) {
  WatchedStart w;
  w.Start();
  ASSERT_GE(w.shown.size(), 3u);
  const Shown& first = w.shown[0];
  ASSERT_EQ(first.mode, DisplayMode::Graphics);
  Graphics picture;
  picture.DrawImage(222, 0, *BuiltinCopy(kLogoFile));
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(first.surface.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
  }
  ExpectText(first.surface, 13, 36, 15, "Presents");
  EXPECT_EQ(first.surface.Pixel(250, 250), 0);  // no banner yet
  EXPECT_EQ(first.surface.PaletteEntry(PaletteColour{3}), 3);

  const Shown& version = w.VersionShown();
  EXPECT_EQ(version.now - first.now, 1.0);
  ExpectText(version.surface, 1, 1, 3, "Pacery");                // the banner's source, in colour 3 ...
  EXPECT_EQ(version.surface.PaletteEntry(PaletteColour{3}), 0);  // ... which shows black
  ExpectText(version.surface, 23, 34, 15, "Version 2.2");
  ExpectText(version.surface, 24, 31, 15, "February 21, 1994");
  ExpectText(version.surface, 13, 36, 15, "Presents");
  // The same words are kept as text in their cells, for terminals that show characters.
  EXPECT_EQ(KeptText(version.surface, 13, 36), "Presents");
  EXPECT_EQ(KeptText(version.surface, 23, 34), "Version");
  EXPECT_EQ(KeptText(version.surface, 23, 42), "2.2");
  EXPECT_EQ(KeptText(version.surface, 24, 31), "February");
  EXPECT_EQ(KeptText(version.surface, 24, 40), "21,");
  EXPECT_EQ(KeptText(version.surface, 24, 44), "1994");
}

TEST(LogoTest, TheBannerEnlargesTheFontsPixelsOfTheName) {
  WatchedStart w;
  w.Start();
  const Graphics& g = w.VersionShown().surface;
  const CellFont font = Font8x14();
  const std::string name = "Pacery";
  int blocks = 0;
  for (int x = 0; x < 48; ++x) {
    for (int y = 0; y < 16; ++y) {
      const bool lit = y < 14 && font.Lit(static_cast<unsigned char>(name[x / 8]), x % 8, y);
      blocks += lit;
      // The block of 8 x 10 and the three rows of the gap beneath it, where "Presents"
      // (x 280 to 343, y 168 to 181) and the version lines (x 240 to 375 from y 308 on) do
      // not cover them.
      for (int by = 0; by < 13; ++by) {
        for (int bx = 0; bx < 8; ++bx) {
          const int px = 120 + 8 * x + bx;
          const int py = 165 + 13 * y + by;
          if (py >= 308 && px >= 240 && px < 376) continue;
          if (py >= 168 && py < 182 && px >= 280 && px < 344) continue;
          const int want = lit && by < 10 ? 13 : 0;
          ASSERT_EQ(g.Pixel(px, py), want) << x << "," << y << " +" << bx << "," << by;
        }
      }
    }
  }
  EXPECT_GT(blocks, 100);
  EXPECT_EQ(g.Pixel(119, 250), 0);
  EXPECT_EQ(g.Pixel(504, 250), 0);
}

TEST(LogoTest, TheTextScreenFollowsWithThePaletteBackAndTheSourceBlackedOut) {
  WatchedStart w;
  w.Start();
  EXPECT_EQ(w.s.surroundings.display.mode, DisplayMode::Text);
  EXPECT_EQ(w.s.Screen().Rows(), 43);
  const Graphics& g = w.s.Surface();
  EXPECT_EQ(g.PaletteEntry(PaletteColour{3}), 3);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(g.Pixel(x, y), 0) << x << "," << y;
  }
}

TEST(LogoTest, TheScreenStandsThreeSecondsAfterTheVersionAndALongLoadShortensTheWait) {
  // Every read of the clock takes this long, the one just after the version lines reached
  // the screen among them; the wait counts from that read, and the load's reads count
  // towards it.
  struct Case {
    double seconds_per_read;
    double standing;  // from the version lines on the screen to the text screen
  } cases[] = {{0, 3}, {0.5, 3.5}, {1.5, 4.5}, {2.5, 5.5}};
  for (const Case& c : cases) {
    WatchedStart w({}, c.seconds_per_read);
    w.Start();
    const Shown& version = w.VersionShown();
    EXPECT_EQ(w.FirstText().now - version.now, c.standing) << c.seconds_per_read;
  }
  for (double long_reads : {3.0, 5.0}) {
    WatchedStart w({}, long_reads);
    w.Start();
    const Shown& version = w.VersionShown();
    EXPECT_GE(w.FirstText().now - version.now, 3.0) << long_reads;
    // The load used up the wait: the next thing shown after the version lines is the text.
    const Shown& next = w.shown[&version - w.shown.data() + 1];
    EXPECT_EQ(next.mode, DisplayMode::Text) << long_reads;
  }
}

TEST(LogoTest, EachWaitStartsOnceItsFrameHasReachedTheScreen) {
  // Output so slow that every frame takes 0.75 s to reach the screen: the picture still
  // stands a whole second and the version lines three, counted from their arrival.
  for (double present : {0.0, 0.75, 2.0}) {
    WatchedStart w;
    w.s.device.SetSecondsPerPresent(present);
    w.Start();
    const Shown& picture = w.shown.at(0);
    const Shown& version = w.VersionShown();
    EXPECT_DOUBLE_EQ(version.now - picture.now, 1.0 + present) << present;
    EXPECT_DOUBLE_EQ(w.FirstText().now - version.now, 3.0) << present;
  }
}

// Enter or Space while the title stands goes on to the main screen at once, at the picture
// or at the version lines, and the key is used up; any other key (Esc, W) waits out the title
// and is then the main screen's first key.
TEST(LogoTest, EnterOrSpaceGoesStraightToTheMainScreen) {
  struct Case {
    const char* title_keys;
    double standing;  // from the picture on the screen to the text screen
  } cases[] = {
      {"", 4.0}, {"{Enter}", 0.0}, {"{Space}", 0.0}, {"X", 4.0}, {"X{Enter}", 4.0},
  };
  for (const Case& c : cases) {
    WatchedStart w;
    w.s.device.AddTimedWaitKeys(c.title_keys);
    w.Start();
    EXPECT_DOUBLE_EQ(w.FirstText().now - w.shown.at(0).now, c.standing) << c.title_keys;
    EXPECT_EQ(w.s.Text(20, 59, 8), "HOT KEYS") << c.title_keys;
  }
  // A key kept from the title is the main screen's: Esc quits, W opens the weeks.
  Session quits;
  quits.device.AddTimedWaitKeys("{Esc}");
  EXPECT_TRUE(quits.Start({{2026, 12, 1, 500, 2400, ""}}, ""));
  Session weeks;
  weeks.device.AddTimedWaitKeys("W");
  EXPECT_FALSE(weeks.Start({{2026, 12, 1, 500, 2400, ""}}, ""));
  EXPECT_EQ(weeks.Text(1, 33, 14), "WEEKLY MILEAGE");
  // Space at the title opens no entry: the main screen waits with an empty status box.
  Session skipped;
  skipped.device.AddTimedWaitKeys("{Space}");
  EXPECT_FALSE(skipped.Start({{2026, 12, 1, 500, 2400, ""}}, ""));
  EXPECT_EQ(skipped.Text(36, 53, 4), "    ");
}

TEST(LogoTest, ANewLogIsStartedAndTheLogLoadedWhileTheScreenStands) {
  struct Case {
    const char* tail;
    bool fresh;
  } cases[] = {{"NEW", true}, {"new", true}, {"  New", true}, {"NEW X", false}, {"NEW ", false}, {"", false}};
  for (const Case& c : cases) {
    WatchedStart w(c.tail);
    WriteLogFiles(*w.s.dir, {{1994, 3, 1, 500, 2000, ""}, {1994, 3, 2, 600, 2400, "TEN K"}});
    w.Start();
    const Shown& version = w.VersionShown();
    EXPECT_FALSE(version.backed_up) << c.tail;
    EXPECT_EQ(version.last_run, -1) << c.tail;  // not yet loaded
    const Shown& last_wait = w.shown[&version - w.shown.data() + 1];
    EXPECT_EQ(last_wait.mode, DisplayMode::Graphics) << c.tail;
    EXPECT_EQ(last_wait.backed_up, c.fresh) << c.tail;
    EXPECT_EQ(last_wait.last_run, c.fresh ? -1 : 1) << c.tail;
    EXPECT_EQ(w.s.program.log.LastRace, c.fresh ? -1 : 0) << c.tail;
  }
}

TEST(LogoTest, AFailedNewLogIsReportedOnTheMainScreen) {
  WatchedStart w("NEW");
  WriteLogFiles(*w.s.dir, {{1994, 3, 1, 500, 2000, ""}});
  w.s.files.FailAfter(0, "disk full");
  w.Start();
  EXPECT_NE(w.s.program.notice.find("disk full"), std::string::npos) << w.s.program.notice;
}

TEST(LogoTest, APictureFileIsUsedWhenWholeAndTheBuiltInOneWhenMissingOrShort) {
  const std::string own = {4,          0,          2,          0,
                           char(0xA0), char(0x60), char(0x30), char(0xF0),  // colours 9, 10, 15, 12
                           char(0x00), char(0x00), char(0x00), char(0x10)};
  const std::string too_large = std::string("\x80\x02\x5E\x01", 4) + std::string(14976, '\x55');  // 640 x 350
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string drawn;  // the picture expected at (222, 0)
  } cases[] = {
      {"missing", std::nullopt, std::string(*BuiltinCopy(kLogoFile))},
      {"empty", std::string(), std::string(*BuiltinCopy(kLogoFile))},
      {"short", own.substr(0, 10), std::string(*BuiltinCopy(kLogoFile))},
      {"whole", own + "beyond the picture", own},
      {"too large for the buffer", too_large, std::string(4, '\0')},
      {"of no size", std::string(40, '\0'), std::string(4, '\0')},
  };
  for (const Case& c : cases) {
    WatchedStart w;
    if (c.file) w.s.dir->Write("LOGO.PXL", *c.file);
    w.Start();
    Graphics want;
    want.DrawImage(222, 0, c.drawn);
    const Graphics& got = w.shown[0].surface;
    int differing = 0;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 640; ++x) differing += got.Pixel(x, y) != want.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_EQ(w.s.dir->Exists("LOGO.PXL"), c.file.has_value()) << c.name;
    EXPECT_EQ(w.s.Screen().Rows(), 43) << c.name;  // and start-up went on
  }
}

}  // namespace
}  // namespace pacery
