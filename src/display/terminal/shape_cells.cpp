#include "display/terminal/shape_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "display/terminal/line_cells.h"

namespace pacery {

namespace {

constexpr int kColumns = kGraphicsWidth / kCellWidth;
constexpr int kEighths = 8;
constexpr int kNoArea = -1;

// An area as the cells show it: its rectangle cut to the surface, the colour the palette
// shows for it, and the palette index of its edge, which lines are matched by.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int colour = 0;
  int edge = 0;
};

// An area one pixel thin is left to the lines, as its pixels show only its edge.
bool IsThin(const SurfaceShape& shape) { return shape.x0 == shape.x1 || shape.y0 == shape.y1; }

bool IsArea(const SurfaceShape& shape) { return shape.kind == SurfaceShape::Kind::kArea && !IsThin(shape); }

Area AreaOf(const Graphics& graphics, const SurfaceShape& shape) {
  return {std::max(shape.x0, 0),
          std::max(shape.y0, 0),
          std::min(shape.x1, kGraphicsWidth - 1),
          std::min(shape.y1, kGraphicsHeight - 1),
          ShownColour(graphics, shape.colour),
          shape.edge_colour};
}

std::vector<Area> AreasOf(const Graphics& graphics) {
  std::vector<Area> areas;
  for (const SurfaceShape& shape : graphics.Shapes()) {
    if (IsArea(shape)) areas.push_back(AreaOf(graphics, shape));
  }
  return areas;
}

// Whether a pixel of a line running across (or down) lies on the top or bottom (left or
// right) edge of an area whose edge has the line's colour: there the line is that edge.
bool AlongAnEdge(const std::vector<Area>& areas, int x, int y, bool across, int colour) {
  return std::any_of(areas.begin(), areas.end(), [&](const Area& area) {
    if (area.edge != colour) return false;
    if (across) return (y == area.top || y == area.bottom) && x >= area.left && x <= area.right;
    return (x == area.left || x == area.right) && y >= area.top && y <= area.bottom;
  });
}

// The lines of the surface alone, on black: an area hides the lines drawn before it, and the
// stretches of a line along an earlier area's edge in that edge's colour are left out.
Graphics LinesLayer(const Graphics& graphics) {
  Graphics lines;
  for (int i = 0; i < kGraphicsColours; ++i) lines.SetPaletteEntry(i, graphics.PaletteEntry(i));
  std::vector<Area> areas;
  for (const SurfaceShape& shape : graphics.Shapes()) {
    if (IsArea(shape)) {
      areas.push_back(AreaOf(graphics, shape));
      lines.FilledBox(shape.x0, shape.y0, shape.x1, shape.y1, 0);
      continue;
    }
    const int colour = shape.kind == SurfaceShape::Kind::kLine ? shape.colour : shape.edge_colour;
    if (shape.x0 != shape.x1 && shape.y0 != shape.y1) {
      lines.Line(shape.x0, shape.y0, shape.x1, shape.y1, colour);
      continue;
    }
    const bool across = shape.y0 == shape.y1;
    const int left = std::max(std::min(shape.x0, shape.x1), 0);
    const int right = std::min(std::max(shape.x0, shape.x1), kGraphicsWidth - 1);
    const int top = std::max(std::min(shape.y0, shape.y1), 0);
    const int bottom = std::min(std::max(shape.y0, shape.y1), kGraphicsHeight - 1);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (!AlongAnEdge(areas, x, y, across, colour)) lines.SetPixel(x, y, colour);
      }
    }
  }
  return lines;
}

// Who a cell column belongs to, seen from one cell down: the area most of its pixel columns
// show (of two as many, the later drawn), and, when the column is split once between it and
// one other (an area or nothing), that other as its partner.
struct ColumnSplit {
  int owner = kNoArea;
  std::optional<int> partner;
  int left_pixels = 0;  // the width of the left part, when split
  bool owner_left = false;
};

ColumnSplit SplitOf(const std::vector<Area>& areas, const CellPixels& cell) {
  // Each pixel column shows the last drawn of the areas across it that reach this far down.
  std::array<int, kCellWidth> shows{};
  shows.fill(kNoArea);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const Area& area = areas[i];
    if (area.bottom < cell.top) continue;
    for (int x = 0; x < kCellWidth; ++x) {
      if (cell.left + x >= area.left && cell.left + x <= area.right) shows[x] = static_cast<int>(i);
    }
  }
  int changes = 0;
  for (int x = 1; x < kCellWidth; ++x) changes += shows[x] != shows[x - 1];
  ColumnSplit split;
  auto pixels_of = [&](int id) { return static_cast<int>(std::count(shows.begin(), shows.end(), id)); };
  for (int id : shows) {
    const int pixels = pixels_of(id);
    const int best = pixels_of(split.owner);
    if (pixels > best || (pixels == best && id > split.owner)) split.owner = id;
  }
  if (changes != 1) return split;
  split.left_pixels = pixels_of(shows.front());
  split.owner_left = shows.front() == split.owner;
  split.partner = split.owner_left ? shows.back() : shows.front();
  return split;
}

// The pixel rows of a cell an area covers.
int Covered(const std::vector<Area>& areas, int id, const CellPixels& cell) {
  if (id == kNoArea) return 0;
  const Area& area = areas[static_cast<std::size_t>(id)];
  return std::max(0, std::min(area.bottom, cell.bottom) - std::max(area.top, cell.top) + 1);
}

// A cell wholly of one colour: a blank on it, or a full block where the background cannot
// take a bright colour.
SymbolCell Filled(int colour, bool bright_backgrounds) {
  const auto shown = static_cast<std::uint8_t>(colour);
  if (bright_backgrounds || colour < 8) return {U' ', shown, shown};
  return {kFullBlock, shown, BehindColour(colour, false)};
}

// What the areas make of one cell, before lines and text.
struct AreaCell {
  SymbolCell cell;
  bool top = false;  // it holds the top of the area its column belongs to
  int under = 0;     // the colour most of it shows, for a line or a character over it
};

AreaCell AreaCellAt(const std::vector<Area>& areas, const CellPixels& cell, bool bright_backgrounds) {
  const int height = cell.bottom - cell.top + 1;
  const ColumnSplit split = SplitOf(areas, cell);
  const int covered = Covered(areas, split.owner, cell);
  if (covered > 0 && covered < height && areas[static_cast<std::size_t>(split.owner)].bottom >= cell.bottom) {
    const int eighths = std::clamp((2 * covered * kEighths + height) / (2 * height), 1, kEighths);
    const int colour = areas[static_cast<std::size_t>(split.owner)].colour;
    if (eighths < kEighths) {
      return {{kLowerBlocks + static_cast<char32_t>(eighths), static_cast<std::uint8_t>(colour), 0},
              true,
              2 * eighths > kEighths ? colour : 0};
    }
  }
  // Beside the top, an area shows where it covers at least half the cell's height.
  auto shown = [&](int id) {
    const int rows = Covered(areas, id, cell);
    return rows > 0 && 2 * rows >= height ? areas[static_cast<std::size_t>(id)].colour : 0;
  };
  const int own = shown(split.owner);
  if (!split.partner) return {Filled(own, bright_backgrounds), false, own};
  const int other = shown(*split.partner);
  const int left = split.owner_left ? own : other;
  const int right = split.owner_left ? other : own;
  if (left == right) return {Filled(own, bright_backgrounds), false, own};
  const int eighths = (split.left_pixels * kEighths + kCellWidth / 2) / kCellWidth;
  return {{kLeftBlocks - static_cast<char32_t>(eighths), static_cast<std::uint8_t>(left),
           BehindColour(right, bright_backgrounds)},
          false,
          own};
}

}  // namespace

std::vector<SymbolCell> ShapeCells(const Graphics& graphics, bool bright_backgrounds) {
  const int rows = graphics.TextRows();
  const std::vector<Area> areas = AreasOf(graphics);
  const Graphics lines = LinesLayer(graphics);
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(kColumns) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const CellPixels cell = CellOf(row, column, rows);
      AreaCell shown = AreaCellAt(areas, cell, bright_backgrounds);
      if (!shown.top) {
        if (const std::optional<LineCell> line = ReadLineCell(lines, cell)) {
          shown.cell = {line->code, static_cast<std::uint8_t>(line->foreground),
                        BehindColour(shown.under, bright_backgrounds), true};
        }
      }
      cells.push_back(shown.cell);
    }
  }
  PlaceTexts(graphics, bright_backgrounds, cells);
  return cells;
}

}  // namespace pacery
