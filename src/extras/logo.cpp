// The title screen, on the 640 x 350 surface with 8 x 14 text cells: the picture, the
// banner of the name in blocks and the version lines, standing while the log is loaded.
// The banner reads back the pixels the 8 x 14 font gives "Pacery", written in a colour the
// palette makes invisible, and draws each as an 8 x 10 block on a grid of 8 x 13.
#include <string>

#include "display/screen_modes.h"
#include "extras/extras.h"
#include "platform/builtin_files.h"
#include "store/datafiles.h"

namespace pacery {

namespace {

constexpr std::size_t kLogoBufferBytes = 14980;
constexpr int kLogoX = 222;
constexpr int kLogoY = 0;
constexpr int kTitleRows = 25;
constexpr int kPresentsRow = 13;
constexpr int kPresentsColumn = 36;
constexpr int kVersionRow = 23;
constexpr int kVersionColumn = 34;
constexpr int kDateColumn = 31;
constexpr std::string_view kPresents = "Presents";
constexpr std::string_view kReleaseDate = "February 21, 1994";
constexpr std::string_view kName = "Pacery";

constexpr PaletteColour kHiddenColour = kCyan;
constexpr PaletteColour kBannerColour = kLightMagenta;
constexpr int kEgaBlack = 0;
constexpr int kBannerLeft = 120;
constexpr int kBannerTop = 165;
constexpr int kBlockWidth = 8;
constexpr int kBlockHeight = 10;
constexpr int kBlockPitch = 13;
constexpr int kBannerColumns = 48;  // six characters of 8 pixels
constexpr int kBannerRows = 16;

constexpr double kPictureSeconds = 1.0;
constexpr double kLeastSeconds = 3.0;

// Short when it ends before the picture it states does; a picture larger than the buffer
// is no short file, it is simply not drawn.
bool IsShort(std::string_view bytes) {
  const std::optional<PlanarSize> size = ReadPlanarSize(bytes);
  if (!size) return true;
  const std::size_t needed = PlanarImageBytes(*size);
  return needed <= kLogoBufferBytes && needed > bytes.size();
}

// "LOGO.PXL" of the directory, read only (looking leaves no file behind), else the built-in.
std::string LoadPicture(FileSystem& files) {
  std::string bytes;
  if (files.Exists(kLogoFile)) {
    Result<std::string> read = ReadFromFile(files, kLogoFile, 0, kLogoBufferBytes);
    if (read.ok()) bytes = std::move(*read);
  }
  if (IsShort(bytes)) bytes = std::string(BuiltinCopy(kLogoFile).value_or(std::string_view()));
  return bytes;
}

void DrawBanner(Graphics& graphics) {
  for (int x = 0; x < kBannerColumns; ++x) {
    for (int y = 0; y < kBannerRows; ++y) {
      if (graphics.Pixel(x, y) != kHiddenColour.Index()) continue;
      const int left = kBannerLeft + kBlockWidth * x;
      const int top = kBannerTop + kBlockPitch * y;
      graphics.FilledBox(left, top, left + kBlockWidth - 1, top + kBlockHeight - 1, kBannerColour);
    }
  }
}

// Puts the frame on the screen and returns the clock once it is there, so that the waits
// timed from it are what the runner sees, however slow the output.
double Presented(Surroundings& io) {
  io.device.Present(io.display);
  return io.SecondsClock();
}

// Waits until `seconds` have passed since `since` on the monotonic clock; the time spent
// since then counts towards it. Keys that come meanwhile stay queued.
void WaitSince(Surroundings& io, double since, double seconds) {
  if (io.SecondsClock() - since < seconds) io.device.WaitUntil(io.display, since + seconds);
}

// Waits until `seconds` have passed since `since` on the monotonic clock (the time spent
// since then counts towards it), or until the runner presses Enter or Space to go on at
// once: then true. Any other key, Esc among them, is kept for the main screen.
bool WaitOrGoOn(Program& program, double since, double seconds) {
  if (program.io.SecondsClock() - since >= seconds) return false;
  // A wait with a deadline gives no key only once the deadline has passed.
  const Key key = program.keyboard().WaitKeyBefore(since + seconds);
  if (key.IsNone()) return false;
  if (key == Key(keys::kEnter) || key == Key(keys::kSpace)) return true;
  program.keyboard().GiveBack(key);
  WaitSince(program.io, since, seconds);
  return false;
}

}  // namespace

void ShowLogo(Program& program, const std::function<void(Program&)>& load_log) {
  Surroundings& io = program.io;
  Graphics& graphics = io.display.graphics;
  const std::string picture = LoadPicture(io.files);
  EnterGraphicsMode(io.display, kTitleRows);
  graphics.DrawImage(kLogoX, kLogoY, picture);
  graphics.WriteText(kPresentsRow, kPresentsColumn, kWhite, kPresents);
  bool going_on = WaitOrGoOn(program, Presented(io), kPictureSeconds);

  graphics.SetPaletteEntry(kHiddenColour, kEgaBlack);
  graphics.WriteText(1, 1, kHiddenColour, kName);
  DrawBanner(graphics);
  graphics.WriteText(kVersionRow, kVersionColumn, kWhite, "Version " + std::string(kVersion));
  graphics.WriteText(kVersionRow + 1, kDateColumn, kWhite, kReleaseDate);
  // Shown before the load: a long load may use up the whole wait below.
  const double shown = Presented(io);

  load_log(program);

  graphics.WriteText(1, 1, kBlack, kName);
  if (!going_on) going_on = WaitOrGoOn(program, shown, kLeastSeconds);
  graphics.RestoreDefaultPalette();
  EnterTextMode(io.display, kTitleRows);
}

}  // namespace pacery
