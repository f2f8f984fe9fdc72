#include "display/terminal/shape_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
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

// Fewer of its own pixel columns than a cell has (its right edge is the next one's left).
bool IsNarrow(int left, int right) { return right - left < kCellWidth; }

Area AreaOf(const Graphics& graphics, const SurfaceShape& shape) {
  return {std::max(shape.x0, 0),
          std::max(shape.y0, 0),
          std::min(shape.x1, kGraphicsWidth - 1),
          std::min(shape.y1, kGraphicsHeight - 1),
          ShownColour(graphics, PaletteColour{shape.colour}).Index(),
          shape.edge_colour};
}

std::vector<Area> AreasOf(const Graphics& graphics) {
  std::vector<Area> areas;
  for (const SurfaceShape& shape : graphics.Shapes()) {
    if (IsArea(shape)) areas.push_back(AreaOf(graphics, shape));
  }
  return areas;
}

// The edges of the areas drawn so far, found by the row or the column they stand on.
class EdgeIndex {
 public:
  void Add(const SurfaceShape& shape, const Area& area) {
    if (IsArea(shape)) {
      AddTo(across_[static_cast<std::size_t>(area.top)], area);
      if (area.bottom != area.top) AddTo(across_[static_cast<std::size_t>(area.bottom)], area);
      AddTo(upright_[static_cast<std::size_t>(area.left)], area);
      if (area.right != area.left) AddTo(upright_[static_cast<std::size_t>(area.right)], area);
    }
    // A bar with nothing in it still marks where narrow months meet.
    if (IsNarrow(area.left, area.right)) {
      narrow_sides_[static_cast<std::size_t>(area.left)].push_back(area.edge);
      narrow_sides_[static_cast<std::size_t>(area.right)].push_back(area.edge);
    }
  }
  // Whether a pixel of a line running across (or down) lies on the top or bottom (left or
  // right) edge of an area whose edge has the line's colour: there the line is that edge.
  bool AlongAnEdge(int x, int y, bool across, int colour) const {
    const std::vector<Area>& areas =
        across ? across_[static_cast<std::size_t>(y)] : upright_[static_cast<std::size_t>(x)];
    return std::any_of(areas.begin(), areas.end(), [&](const Area& area) {
      if (area.edge != colour) return false;
      return across ? x >= area.left && x <= area.right : y >= area.top && y <= area.bottom;
    });
  }
  // Whether a line down at x in `colour` parts months narrower than a cell: in cells such
  // lines would stand in every column and hide the bars, so they are left out.
  bool PartsNarrowAreas(int x, int colour) const {
    if (x < 0 || x >= kGraphicsWidth) return false;
    const std::vector<int>& edges = narrow_sides_[static_cast<std::size_t>(x)];
    return std::find(edges.begin(), edges.end(), colour) != edges.end();
  }

 private:
  static void AddTo(std::vector<Area>& list, const Area& area) { list.push_back(area); }
  std::array<std::vector<Area>, kGraphicsHeight> across_;
  std::array<std::vector<Area>, kGraphicsWidth> upright_;
  std::array<std::vector<int>, kGraphicsWidth> narrow_sides_;
};

// The lines of the surface alone, on black: an area hides the lines drawn before it, and the
// stretches of a line along an earlier area's edge in that edge's colour are left out.
Graphics LinesLayer(const Graphics& graphics) {
  Graphics lines;
  for (int i = 0; i < kGraphicsColours; ++i)
    lines.SetPaletteEntry(PaletteColour{i}, graphics.PaletteEntry(PaletteColour{i}));
  auto edges = std::make_unique<EdgeIndex>();
  for (const SurfaceShape& shape : graphics.Shapes()) {
    if (shape.kind == SurfaceShape::Kind::kArea) edges->Add(shape, AreaOf(graphics, shape));
    if (IsArea(shape)) {
      lines.FilledBox(shape.x0, shape.y0, shape.x1, shape.y1, kBlack);
      continue;
    }
    const int colour = shape.kind == SurfaceShape::Kind::kLine ? shape.colour : shape.edge_colour;
    if (shape.x0 != shape.x1 && shape.y0 != shape.y1) {
      lines.Line(shape.x0, shape.y0, shape.x1, shape.y1, PaletteColour{colour});
      continue;
    }
    const bool across = shape.y0 == shape.y1;
    if (!across && shape.kind == SurfaceShape::Kind::kLine && edges->PartsNarrowAreas(shape.x0, colour))
      continue;
    const int left = std::max(std::min(shape.x0, shape.x1), 0);
    const int right = std::min(std::max(shape.x0, shape.x1), kGraphicsWidth - 1);
    const int top = std::max(std::min(shape.y0, shape.y1), 0);
    const int bottom = std::min(std::max(shape.y0, shape.y1), kGraphicsHeight - 1);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (!edges->AlongAnEdge(x, y, across, colour)) lines.SetPixel(x, y, PaletteColour{colour});
      }
    }
  }
  return lines;
}

// The areas across each column of cells, in the order they were drawn.
using ColumnAreas = std::array<std::vector<int>, kColumns>;

ColumnAreas AreasByColumn(const std::vector<Area>& areas) {
  ColumnAreas columns;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const int first = std::max(areas[i].left / kCellWidth, 0);
    const int last = std::min(areas[i].right / kCellWidth, kColumns - 1);
    for (int column = first; column <= last; ++column)
      columns[static_cast<std::size_t>(column)].push_back(static_cast<int>(i));
  }
  return columns;
}

// Who a cell column belongs to, seen from one cell down: the area most of its pixel columns
// show (of two as many, the later drawn), and, when the column is split once between it and
// one other (an area or nothing), that other as its partner. On a surface with areas
// narrower than a cell (`narrow`), the tallest of a column's areas owns it instead, so that
// no tall month is hidden behind its neighbours.
struct ColumnSplit {
  int owner = kNoArea;
  std::optional<int> partner;
  int left_pixels = 0;  // the width of the left part, when split
  bool owner_left = false;
};

ColumnSplit SplitOf(const std::vector<Area>& areas, const std::vector<int>& across, bool narrow,
                    const CellPixels& cell) {
  // Each pixel column shows the last drawn of the areas across it that reach this far down.
  std::array<int, kCellWidth> shows{};
  shows.fill(kNoArea);
  for (int i : across) {
    const Area& area = areas[static_cast<std::size_t>(i)];
    if (area.bottom < cell.top) continue;
    for (int x = 0; x < kCellWidth; ++x) {
      if (cell.left + x >= area.left && cell.left + x <= area.right) shows[x] = i;
    }
  }
  int changes = 0;
  for (int x = 1; x < kCellWidth; ++x) changes += shows[x] != shows[x - 1];
  ColumnSplit split;
  auto pixels_of = [&](int id) { return static_cast<int>(std::count(shows.begin(), shows.end(), id)); };
  auto top_of = [&](int id) {
    return id == kNoArea ? kGraphicsHeight : areas[static_cast<std::size_t>(id)].top;
  };
  for (int id : shows) {
    if (narrow && top_of(id) != top_of(split.owner)) {
      if (top_of(id) < top_of(split.owner)) split.owner = id;
      continue;
    }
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

// The area that the owner of a column stands on, when it ends inside the cell: one drawn
// before it whose top is just under the owner's bottom, across the owner's width.
std::optional<int> StandsOn(const std::vector<Area>& areas, const std::vector<int>& across, int owner,
                            const CellPixels& cell) {
  const Area& upper = areas[static_cast<std::size_t>(owner)];
  if (upper.bottom >= cell.bottom) return std::nullopt;
  for (int i : across) {
    const Area& lower = areas[static_cast<std::size_t>(i)];
    if (i != owner && lower.top == upper.bottom + 1 && lower.left <= upper.left &&
        lower.right >= upper.right && lower.bottom >= cell.bottom)
      return i;
  }
  return std::nullopt;
}

// The eighths of a cell's height that `covered` of its pixel rows make, to the nearest.
int EighthsOf(int covered, int height) {
  return std::clamp((2 * covered * kEighths + height) / (2 * height), 1, kEighths);
}

AreaCell AreaCellAt(const std::vector<Area>& areas, const std::vector<int>& across, bool narrow,
                    const CellPixels& cell, bool bright_backgrounds) {
  const int height = cell.bottom - cell.top + 1;
  const ColumnSplit split = SplitOf(areas, across, narrow, cell);
  if (split.owner != kNoArea) {
    // Where one area stands on another, the cell they meet in is the lower one's top on the
    // upper one's colour.
    if (const std::optional<int> lower = StandsOn(areas, across, split.owner, cell)) {
      const int eighths = EighthsOf(Covered(areas, *lower, cell), height);
      const int lower_colour = areas[static_cast<std::size_t>(*lower)].colour;
      const int upper_colour = areas[static_cast<std::size_t>(split.owner)].colour;
      if (eighths < kEighths) {
        return {{kLowerBlocks + static_cast<char32_t>(eighths), static_cast<std::uint8_t>(lower_colour),
                 BehindColour(upper_colour, bright_backgrounds)},
                true,
                2 * eighths > kEighths ? lower_colour : upper_colour};
      }
    }
  }
  const int covered = Covered(areas, split.owner, cell);
  if (covered > 0 && covered < height && areas[static_cast<std::size_t>(split.owner)].bottom >= cell.bottom) {
    const int eighths = EighthsOf(covered, height);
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

// A word of text as the cells show it: characters drawn one after the other a cell apart
// on one pixel row.
struct Word {
  std::size_t first = 0;  // its texts, in the surface's order
  std::size_t end = 0;
  int row = 0;
  int left = 0;  // the columns of its first and last characters
  int right = 0;
  bool figure = true;  // nothing but digits
};

int ColumnOf(const SurfaceText& text) { return (text.x + (text.width - 1) / 2) / kCellWidth; }

std::vector<Word> WordsOf(const std::vector<SurfaceText>& texts, int rows) {
  std::vector<Word> words;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SurfaceText& text = texts[i];
    const bool digit = text.code >= '0' && text.code <= '9';
    const bool goes_on = i > 0 && text.y == texts[i - 1].y && text.x == texts[i - 1].x + kCellWidth;
    if (goes_on) {
      words.back().end = i + 1;
      words.back().right = ColumnOf(text);
      words.back().figure = words.back().figure && digit;
      continue;
    }
    const int column = ColumnOf(text);
    words.push_back({i, i + 1, TextRowAt(text.y + (text.height - 1) / 2, rows), column, column, digit});
  }
  return words;
}

// The texts but the figures that would touch the one before them in their row of cells: in
// pixels labels may stand a pixel or two apart, which in cells would run them together
// ("201420152016"), so from the left every figure that would stand next to (or over) the
// one kept before it is left out. Letters may stand together (a month's initial under each
// bar).
std::vector<SurfaceText> ClearTexts(const std::vector<SurfaceText>& texts, int rows) {
  std::vector<Word> words = WordsOf(texts, rows);
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return a.row != b.row ? a.row < b.row : a.left < b.left;
  });
  std::vector<bool> kept(texts.size(), false);
  std::optional<std::size_t> last;  // the last figure kept
  for (std::size_t w = 0; w < words.size(); ++w) {
    const Word& word = words[w];
    if (word.figure) {
      if (last && words[*last].row == word.row && word.left <= words[*last].right + 1) continue;
      last = w;
    }
    std::fill(kept.begin() + static_cast<long>(word.first), kept.begin() + static_cast<long>(word.end), true);
  }
  std::vector<SurfaceText> clear;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (kept[i]) clear.push_back(texts[i]);
  }
  return clear;
}

}  // namespace

std::vector<SymbolCell> ShapeCells(const Graphics& graphics, bool bright_backgrounds) {
  const int rows = graphics.TextRows();
  const std::vector<Area> areas = AreasOf(graphics);
  const ColumnAreas columns = AreasByColumn(areas);
  const bool narrow = std::any_of(areas.begin(), areas.end(),
                                  [](const Area& area) { return IsNarrow(area.left, area.right); });
  const Graphics lines = LinesLayer(graphics);
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(kColumns) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const CellPixels cell = CellOf(row, column, rows);
      AreaCell shown =
          AreaCellAt(areas, columns[static_cast<std::size_t>(column)], narrow, cell, bright_backgrounds);
      if (!shown.top) {
        if (const std::optional<LineCell> line = ReadLineCell(lines, cell)) {
          shown.cell = {line->code, static_cast<std::uint8_t>(line->foreground),
                        BehindColour(shown.under, bright_backgrounds), true};
        }
      }
      cells.push_back(shown.cell);
    }
  }
  PlaceTexts(graphics, ClearTexts(graphics.Texts(), rows), bright_backgrounds, cells);
  return cells;
}

}  // namespace pacery
