/*
 * Turns the graphics surface into escape sequences that draw it as pixels, and works out from a
 * terminal's answers which of two image formats it takes. SixelImage walks the picture in bands of
 * six rows: SampleBand scales a band to palette indices, and AppendBandColour writes it once for
 * each colour present. KittyImage sends a base64 PNG in chunks. TerminalQuery and the prefixes
 * ParseQueryReplies looks for must agree. Nothing is kept between calls.
 */
#include "display/terminal/pixel_image.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/png_image.h"

namespace pacery {

namespace {

constexpr int kSixelRows = kSixelBandRows;
// A sixel character is this one plus six bits, so '?' paints nothing and '~' paints all six rows.
constexpr char kSixelBase = '?';
constexpr int kShortestRun = 4;  // runs this long are sent as a count
constexpr int kColours = kGraphicsColours;
constexpr std::string_view kStringEnd = "\x1b\\";
constexpr std::string_view kKittyReplyStart = "\x1b_Gi=31;";
constexpr std::string_view kAttributesStart = "\x1b[?";
// The kitty protocol takes at most 4096 bytes of base64 a chunk, and every chunk but the last must
// be a multiple of 4 long.
constexpr std::size_t kKittyChunk = 4096;
constexpr int kSixelAttribute = 4;

// Sixel colour levels run from 0 to 100: 255 gives 100, and 170 gives 17127 / 255 = 67.
int Percent(std::uint8_t level) { return static_cast<int>((level * 100 + 127) / 255); }

// A count costs at least three bytes, as in "!4~", so a run of three gains nothing by it and is
// written out.
void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRun) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// Up to six rows of the sixel from the cursor: a palette index a pixel, kOutside for the
// pixels between the cursor and the picture.
constexpr std::uint8_t kOutside = 0xFF;

struct Band {
  int rows = 0;
  int width = 0;
  std::vector<std::uint8_t> pixels;  // row by row
};

// `top` counts from the cursor and must be less than area.top + area.height, or the band would
// have no rows. Rows above the area and columns left of it stay kOutside.
Band SampleBand(const Graphics& graphics, int top, const PixelArea& area) {
  Band band;
  band.rows = std::min(kSixelRows, area.top + area.height - top);
  band.width = area.left + area.width;
  band.pixels.assign(static_cast<std::size_t>(band.rows) * band.width, kOutside);
  for (int row = 0; row < band.rows; ++row) {
    const int y = top + row - area.top;
    if (y < 0) continue;
    // As y is below area.height, the division stays inside the surface; at twice the surface's
    // height, rows 0 and 1 both read row 0.
    const int source_y = y * kGraphicsHeight / area.height;
    std::uint8_t* out = &band.pixels[static_cast<std::size_t>(row) * band.width + area.left];
    for (int x = 0; x < area.width; ++x) {
      out[x] = static_cast<std::uint8_t>(graphics.Pixel(x * kGraphicsWidth / area.width, source_y));
    }
  }
  return band;
}

// One band in one colour: a sixel a column, the bits of the rows that have the colour.
void AppendBandColour(std::string& out, const Band& band, int colour) {
  char run_sixel = 0;
  int run = 0;
  for (int x = 0; x < band.width; ++x) {
    int bits = 0;
    for (int row = 0; row < band.rows; ++row) {
      // Bit 0 is the band's top row: the colour in rows 0 and 2 makes 5, sent as 'D'.
      if (band.pixels[static_cast<std::size_t>(row) * band.width + x] == colour) bits |= 1 << row;
    }
    const char sixel = static_cast<char>(kSixelBase + bits);
    if (run > 0 && sixel != run_sixel) {
      AppendRun(out, run_sixel, run);
      run = 0;
    }
    run_sixel = sixel;
    ++run;
  }
  // A trailing run of nothing need not be sent.
  if (run_sixel != kSixelBase) AppendRun(out, run_sixel, run);
}

std::string Base64(std::string_view bytes) {
  const std::unique_ptr<gchar, decltype(&g_free)> text(
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
  return text.get();
}

// The answer to the device attributes query: "ESC [ ? a ; b ; ... c". True when it is complete.
bool ReadAttributes(std::string_view bytes, std::size_t& position, bool& sixel) {
  // Without the closing 'c' the answer is still arriving, so `position` stays where it is.
  const std::size_t end = bytes.find('c', position + kAttributesStart.size());
  if (end == std::string_view::npos) return false;
  std::string_view parameters =
      bytes.substr(position + kAttributesStart.size(), end - position - kAttributesStart.size());
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    // Whole parameters are compared, so 14 or 64 is not taken for 4.
    if (parameters.substr(0, semicolon) == std::to_string(kSixelAttribute)) sixel = true;
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  position = end + 1;
  return true;
}

// Past the answer about kitty's keyboard flags (ESC [ ? flags u) at `position`; 0 when none
// stands there whole.
std::size_t KeyboardFlagsEnd(std::string_view bytes, std::size_t position) {
  if (!bytes.substr(position).starts_with(kAttributesStart)) return 0;
  std::size_t end = position + kAttributesStart.size();
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  // At least one digit and then 'u' are required, so device attributes such as "ESC [ ? 62 ; 4 c"
  // stop at the semicolon and give 0.
  const bool whole = end > position + kAttributesStart.size() && end < bytes.size() && bytes[end] == 'u';
  return whole ? end + 1 : 0;
}

}  // namespace

PixelArea SixelArea(int cell_width, int cell_height, int row, int column, int rows, int columns) {
  // Bands are counted from the cursor, not from the picture's top.
  const int top = row * cell_height;
  const int last_row_top = (row + rows - 1) * cell_height;
  // Row 1, 25 rows and cells 16 high: the last row's top is 400, its band starts at 396, and the
  // picture ends at 402, which makes it 386 high.
  const int end = last_row_top - last_row_top % kSixelRows + kSixelRows;
  return {column * cell_width, top, columns * cell_width, end - top};
}

std::string SixelImage(const Graphics& graphics, const PixelArea& area) {
  const int height = area.top + area.height;
  // The second parameter, 1, makes unset pixels keep what the screen shows, which the kOutside
  // margin relies on. The size after the quote includes that margin.
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(area.left + area.width) + ';' + std::to_string(height);
  const std::array<Rgb, kGraphicsColours> colours = PaletteRgb(graphics);
  for (int i = 0; i < kColours; ++i) {
    out += '#' + std::to_string(i) + ";2;" + std::to_string(Percent(colours[i].red)) + ';' +
           std::to_string(Percent(colours[i].green)) + ';' + std::to_string(Percent(colours[i].blue));
  }
  // Bands start at the cursor, not at area.top; one wholly above the area has no colour present
  // and adds just the '-' that moves down.
  for (int top = 0; top < height; top += kSixelRows) {
    const Band band = SampleBand(graphics, top, area);
    std::array<bool, kColours> present{};
    for (std::uint8_t index : band.pixels) {
      if (index != kOutside) present[index] = true;
    }
    for (int colour = 0; colour < kColours; ++colour) {
      if (!present[colour]) continue;
      // Colours of a band are laid over each other: '$' goes back to its left edge for the next
      // one.
      out += '#' + std::to_string(colour);
      AppendBandColour(out, band, colour);
      out += '$';
    }
    // No new band after the last one, which could scroll a full screen.
    if (top + kSixelRows < height) out += '-';
  }
  out += kStringEnd;
  return out;
}

std::string KittyImage(const Graphics& graphics, int columns, int rows) {
  const Result<std::string> png = EncodePng(graphics);
  if (!png.ok() || png->empty()) return {};
  const std::string data = Base64(*png);
  std::string out;
  for (std::size_t start = 0; start < data.size(); start += kKittyChunk) {
    const bool last = start + kKittyChunk >= data.size();
    out += "\x1b_G";
    if (start == 0) {
      // These keys belong to the first chunk alone. C=1 leaves the cursor in place, and q=2
      // silences answers that would otherwise arrive among the typed keys.
      out += "a=T,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out += data.substr(start, kKittyChunk);
    out += kStringEnd;
  }
  return out;
}

std::string KittyDeleteImages() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

// The image id 31 comes back in the answer, so it must stay the same as in kKittyReplyStart.
std::string_view TerminalQuery() { return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?u\x1b[c"; }

// Starts afresh each time, so `bytes` must hold everything received so far, not just the newest
// part. An answer cut off after its prefix ends the loop and is not put in `other`.
QueryReplies ParseQueryReplies(std::string_view bytes) {
  QueryReplies replies;
  bool kitty = false;
  bool sixel = false;
  std::size_t position = 0;
  while (position < bytes.size()) {
    if (bytes.substr(position).starts_with(kKittyReplyStart)) {
      const std::size_t end = bytes.find(kStringEnd, position);
      if (end == std::string_view::npos) break;
      const std::string_view message =
          bytes.substr(position + kKittyReplyStart.size(), end - position - kKittyReplyStart.size());
      if (message == "OK") kitty = true;
      position = end + kStringEnd.size();
    } else if (const std::size_t flags_end = KeyboardFlagsEnd(bytes, position); flags_end != 0) {
      // This is tested before the device attributes because both begin with "ESC [ ?", and the
      // search for 'c' would run on past the 'u'.
      replies.kitty_keys = true;
      position = flags_end;
    } else if (bytes.substr(position).starts_with(kAttributesStart)) {
      if (!ReadAttributes(bytes, position, sixel)) break;
      replies.complete = true;
    } else {
      replies.other += bytes[position++];
    }
  }
  // A terminal that reports both formats gets kitty.
  replies.protocol = kitty ? PixelProtocol::kKitty : sixel ? PixelProtocol::kSixel : PixelProtocol::kNone;
  return replies;
}

}  // namespace pacery
