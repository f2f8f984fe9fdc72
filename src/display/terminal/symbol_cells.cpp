#include "display/terminal/symbol_cells.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "display/terminal/colour_map.h"
#include "display/terminal/line_cells.h"
#include "display/terminal/shape_cells.h"

namespace pacery {

namespace {

// chafa works on 8 x 8 pixels a cell; every cell is sampled to exactly that size first, so
// that chafa never blends two colours into a third.
constexpr int kCellPixels = 8;
constexpr int kBytesPerPixel = 4;
// The picture's columns of cells: the graphics screen is as wide as the text screen.
constexpr int kColumns = kGraphicsWidth / kCellWidth;

struct ChafaDeleter {
  void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
  void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
  void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

// The surface as RGBA, every cell sampled (nearest pixel) to 8 x 8.
std::vector<std::uint8_t> SampledRgba(const Graphics& graphics, int rows) {
  const std::array<Rgb, kGraphicsColours> rgb = PaletteRgb(graphics);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kGraphicsWidth) * rows * kCellPixels *
                                 kBytesPerPixel);
  std::uint8_t* out = rgba.data();
  for (int row = 0; row < rows; ++row) {
    const CellPixels cell = CellOf(row, 0, rows);
    for (int y = 0; y < kCellPixels; ++y) {
      const int source_y = cell.top + y * (cell.bottom - cell.top + 1) / kCellPixels;
      for (int x = 0; x < kGraphicsWidth; ++x) {
        const Rgb colour = rgb[graphics.Pixel(x, source_y)];
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
        *out++ = 0xFF;
      }
    }
  }
  return rgba;
}

// The palette index most of a rectangle's pixels have, leaving out `except` (none: -1);
// 0 when no pixel is left.
int MostOf(const Graphics& graphics, const CellPixels& area, int except) {
  std::array<int, kGraphicsColours> counts{};
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const int index = graphics.Pixel(x, y);
      if (index != except) ++counts[index];
    }
  }
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? 0 : static_cast<int>(most - counts.begin());
}

// The surface with its text taken out: where each character was drawn, its colour gives
// way to the colour around it, so that no part of a character spills as blocks into the
// cells beside the one that shows it.
Graphics WithoutText(const Graphics& graphics) {
  Graphics surface = graphics;
  for (const SurfaceText& text : graphics.Texts()) {
    const CellPixels area{text.x, text.y, text.x + text.width - 1, text.y + text.height - 1};
    const int around = MostOf(graphics, area, text.colour);
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        if (graphics.Pixel(x, y) == text.colour) surface.SetPixel(x, y, PaletteColour{around});
      }
    }
  }
  return surface;
}

// A cell of more than two colours in its two commonest (of two as common, the brighter),
// the others given to the commonest, so that chafa never blends three into a grey.
void KeepTwoColours(Graphics& surface, const CellPixels& cell) {
  std::array<int, kGraphicsColours> counts{};
  for (int y = cell.top; y <= cell.bottom; ++y) {
    for (int x = cell.left; x <= cell.right; ++x) ++counts[surface.Pixel(x, y)];
  }
  int first = 0;
  for (int c = 1; c < kGraphicsColours; ++c) {
    if (counts[c] >= counts[first]) first = c;
  }
  int second = first == 0 ? 1 : 0;
  for (int c = 0; c < kGraphicsColours; ++c) {
    if (c != first && counts[c] >= counts[second]) second = c;
  }
  for (int y = cell.top; y <= cell.bottom; ++y) {
    for (int x = cell.left; x <= cell.right; ++x) {
      const int colour = surface.Pixel(x, y);
      if (colour != first && colour != second) surface.SetPixel(x, y, PaletteColour{first});
    }
  }
}

ChafaPtr<ChafaCanvasConfig> SymbolConfig(int columns, int rows, bool bright_backgrounds) {
  ChafaPtr<ChafaSymbolMap> symbols(chafa_symbol_map_new());
  chafa_symbol_map_add_by_tags(
      symbols.get(),
      static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_SOLID));
  ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), columns, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), kCellPixels, kCellPixels);
  chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(
      config.get(), bright_backgrounds ? CHAFA_CANVAS_MODE_INDEXED_16 : CHAFA_CANVAS_MODE_INDEXED_16_8);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  // The median of each part of a symbol is one of the cell's two colours, never a blend.
  chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  return config;
}

// chafa numbers colours the terminal's way; the order of the eight is its own inverse.
// A colour chafa leaves out (-1) stands behind a solid block, where black is as good as any.
std::uint8_t DosColour(int chafa_colour) {
  return static_cast<std::uint8_t>(chafa_colour < 0 ? 0 : TerminalColour(chafa_colour));
}

}  // namespace

std::vector<SymbolCell> SymbolCells(const Graphics& graphics, bool bright_backgrounds) {
  if (graphics.DrawnAsShapes()) return ShapeCells(graphics, bright_backgrounds);
  const int rows = graphics.TextRows();
  const int width = kColumns * kCellPixels;
  const int height = rows * kCellPixels;
  const Graphics surface = WithoutText(graphics);
  // Each cell is lines, or else a picture of two colours, read from the cell as it is and
  // then from its two colours (a line beside a sliver of another colour).
  Graphics two_colours = surface;
  std::vector<std::optional<LineCell>> lines(static_cast<std::size_t>(kColumns) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const CellPixels cell = CellOf(y, x, rows);
      std::optional<LineCell>& line = lines[static_cast<std::size_t>(y) * kColumns + x];
      line = ReadLineCell(surface, cell);
      if (line) continue;
      KeepTwoColours(two_colours, cell);
      line = ReadLineCell(two_colours, cell);
    }
  }
  const std::vector<std::uint8_t> rgba = SampledRgba(two_colours, rows);
  const auto config = SymbolConfig(kColumns, rows, bright_backgrounds);
  ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * kBytesPerPixel);
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(kColumns) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      if (const std::optional<LineCell>& line = lines[static_cast<std::size_t>(y) * kColumns + x]) {
        cells.push_back({line->code, static_cast<std::uint8_t>(line->foreground),
                         BehindColour(line->background, bright_backgrounds), true});
        continue;
      }
      int foreground = 0;
      int background = 0;
      chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &foreground, &background);
      SymbolCell cell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)),
                      DosColour(foreground), DosColour(background)};
      // A cell of one colour is a blank on that colour where the background can take it:
      // many fonts leave a gap between the full blocks of two rows.
      if (cell.code == kFullBlock && bright_backgrounds) cell = {U' ', cell.foreground, cell.foreground};
      if (cell.foreground == cell.background) cell = {U' ', cell.background, cell.background};
      cells.push_back(cell);
    }
  }
  PlaceTexts(graphics, graphics.Texts(), surface, bright_backgrounds, cells);
  return cells;
}

int TextRowAt(int y, int rows) { return std::clamp(y / (kGraphicsHeight / rows), 0, rows - 1); }

void PlaceTexts(const Graphics& graphics, const std::vector<SurfaceText>& texts, bool bright_backgrounds,
                std::vector<SymbolCell>& cells) {
  PlaceTexts(graphics, texts, WithoutText(graphics), bright_backgrounds, cells);
}

void PlaceTexts(const Graphics& graphics, const std::vector<SurfaceText>& texts, const Graphics& surface,
                bool bright_backgrounds, std::vector<SymbolCell>& cells) {
  const int rows = graphics.TextRows();
  for (const SurfaceText& text : texts) {
    const int middle_x = text.x + (text.width - 1) / 2;
    const int middle_y = text.y + (text.height - 1) / 2;
    if (middle_x < 0 || middle_y < 0 || middle_x >= kGraphicsWidth || middle_y >= kGraphicsHeight) continue;
    const int row = TextRowAt(middle_y, rows);
    const int column = middle_x / kCellWidth;
    const int background =
        ShownColour(surface, PaletteColour{MostOf(surface, CellOf(row, column, rows), -1)}).Index();
    cells[static_cast<std::size_t>(row) * kColumns + column] = {
        text.code, static_cast<std::uint8_t>(ShownColour(graphics, PaletteColour{text.colour}).Index()),
        BehindColour(background, bright_backgrounds), true};
  }
}

SymbolCell AsBlank(const SymbolCell& cell) {
  // Eighths of the cell a lower or a left block's foreground covers.
  if (cell.code > kLowerBlocks && cell.code < kLeftBlocks) {
    const int eighths = cell.code <= kFullBlock ? static_cast<int>(cell.code - kLowerBlocks)
                                                : static_cast<int>(kLeftBlocks - cell.code);
    return {U' ', 0, eighths > 4 ? cell.foreground : cell.background};
  }
  // Quarters of the cell the foreground covers, by symbol; the rest is background.
  int quarters = 2;
  switch (cell.code) {
    case U'\u2596':
    case U'\u2597':
    case U'\u2598':
    case U'\u259D':
      quarters = 1;
      break;
    case U'\u2599':
    case U'\u259B':
    case U'\u259C':
    case U'\u259F':
      quarters = 3;
      break;
    case U' ':
      quarters = 0;
      break;
    default:
      break;
  }
  return {U' ', 0, quarters > 2 ? cell.foreground : cell.background};
}

}  // namespace pacery
