#include "display/terminal/line_cells.h"

#include <array>
#include <vector>

#include "display/cp437.h"

namespace pacery {

namespace {

constexpr int kMaxCellWidth = 16;
constexpr int kMaxCellHeight = 16;

// Which edges of the cell the lines reach.
struct Arms {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};

// The single-line box-drawing character of the arms; a lone arm is a whole line.
std::uint8_t BoxCharacter(Arms arms) {
  const bool across = arms.left || arms.right;
  const bool upright = arms.up || arms.down;
  char code = cp437::kCross;
  if (!upright) {
    code = cp437::kHorizontal;
  } else if (!across) {
    code = cp437::kVertical;
  } else if (!arms.left || !arms.right) {
    const bool right = arms.right;
    code = arms.up && arms.down ? (right ? cp437::kLeftTee : cp437::kRightTee)
           : arms.down          ? (right ? cp437::kTopLeft : cp437::kTopRight)
                                : (right ? cp437::kBottomLeft : cp437::kBottomRight);
  } else if (!arms.up || !arms.down) {
    code = arms.down ? cp437::kTopTee : cp437::kBottomTee;
  }
  return static_cast<std::uint8_t>(code);
}

}  // namespace

CellPixels CellOf(int row, int column, int rows) {
  const int height = kGraphicsHeight / rows;
  const int top = row * height;
  const int bottom = row == rows - 1 ? kGraphicsHeight - 1 : top + height - 1;
  return {column * kCellWidth, top, column * kCellWidth + kCellWidth - 1, bottom};
}

std::optional<LineCell> ReadLineCell(const Graphics& graphics, const CellPixels& cell) {
  const int width = cell.right - cell.left + 1;
  const int height = cell.bottom - cell.top + 1;
  if (width < 2 || height < 2 || width > kMaxCellWidth || height > kMaxCellHeight) return std::nullopt;
  std::array<int, kGraphicsColours> shown{};
  for (int i = 0; i < kGraphicsColours; ++i) shown[i] = ShownColour(graphics, PaletteColour{i}).Index();
  std::array<std::array<int, kMaxCellWidth>, kMaxCellHeight> colour{};
  std::array<int, kGraphicsColours> counts{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      colour[y][x] = shown[graphics.Pixel(cell.left + x, cell.top + y)];
      ++counts[colour[y][x]];
    }
  }
  int background = 0;
  for (int c = 1; c < kGraphicsColours; ++c) {
    if (counts[c] > counts[background]) background = c;
  }
  if (counts[background] == width * height) return std::nullopt;

  // Every other colour must be lines one pixel thick: no square of four of one colour (not
  // even with the cells beside: the edge of an area is no line), and every pixel part of a
  // run of two or more across or down, which may go on in the cells beside. A run that goes on across an edge
  // is an arm to that edge; a run that goes on nowhere is a short line that reaches both ways.
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  auto is = [&](int x, int y, int c) {
    if (inside(x, y)) return colour[y][x] == c;
    const int px = cell.left + x;
    const int py = cell.top + y;
    return px >= 0 && py >= 0 && px < kGraphicsWidth && py < kGraphicsHeight &&
           shown[graphics.Pixel(px, py)] == c;
  };
  Arms arms;
  std::array<int, kGraphicsColours> line_pixels{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = colour[y][x];
      if (c == background) continue;
      for (int dy : {-1, 0}) {
        for (int dx : {-1, 0}) {
          const int sx = x + dx;
          const int sy = y + dy;
          if (is(sx, sy, c) && is(sx + 1, sy, c) && is(sx, sy + 1, c) && is(sx + 1, sy + 1, c))
            return std::nullopt;
        }
      }
      const bool across = is(x - 1, y, c) || is(x + 1, y, c);
      const bool upright = is(x, y - 1, c) || is(x, y + 1, c);
      if (!across && !upright) return std::nullopt;
      ++line_pixels[c];
      if (across && !(inside(x - 1, y) && is(x - 1, y, c))) {
        int end = x;
        while (inside(end + 1, y) && is(end + 1, y, c)) ++end;
        const bool left = x == 0 && is(-1, y, c);
        const bool right = end == width - 1 && is(width, y, c);
        arms.left |= left || !right;
        arms.right |= right || !left;
      }
      if (upright && !(inside(x, y - 1) && is(x, y - 1, c))) {
        int end = y;
        while (inside(x, end + 1) && is(x, end + 1, c)) ++end;
        const bool up = y == 0 && is(x, -1, c);
        const bool down = end == height - 1 && is(x, height, c);
        arms.up |= up || !down;
        arms.down |= down || !up;
      }
    }
  }
  // The lines' colour is the one most of them have; of two as long, the brighter.
  int foreground = background == 0 ? 1 : 0;
  for (int c = 0; c < kGraphicsColours; ++c) {
    if (c != background && line_pixels[c] >= line_pixels[foreground]) foreground = c;
  }
  return LineCell{BoxCharacter(arms), foreground, background};
}

}  // namespace pacery
