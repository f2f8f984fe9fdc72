#include "platform/terminal/symbol_cells.h"

#include <chafa.h>

#include <array>
#include <memory>

#include "platform/terminal/colour_map.h"

namespace pacery {

namespace {

// chafa works on 8 x 8 pixels a cell; the surface is sampled to exactly that size first, so
// that chafa never blends two colours into a third.
constexpr int kCellPixels = 8;
constexpr int kBytesPerPixel = 4;

struct ChafaDeleter {
  void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
  void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
  void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

// The surface as RGBA, nearest pixel, scaled to width x height.
std::vector<std::uint8_t> SampledRgba(const Graphics& graphics, int width, int height) {
  const std::array<Rgb, kGraphicsColours> rgb = PaletteRgb(graphics);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * kBytesPerPixel);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    const int source_y = y * kGraphicsHeight / height;
    for (int x = 0; x < width; ++x) {
      const Rgb colour = rgb[graphics.Pixel(x * kGraphicsWidth / width, source_y)];
      *out++ = colour.red;
      *out++ = colour.green;
      *out++ = colour.blue;
      *out++ = 0xFF;
    }
  }
  return rgba;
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
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  return config;
}

// chafa numbers colours the terminal's way; the order of the eight is its own inverse.
// A colour chafa leaves out (-1) stands behind a solid block, where black is as good as any.
std::uint8_t DosColour(int chafa_colour) {
  return static_cast<std::uint8_t>(chafa_colour < 0 ? 0 : TerminalColour(chafa_colour));
}

}  // namespace

std::vector<SymbolCell> SymbolCells(const Graphics& graphics, int columns, int rows,
                                    bool bright_backgrounds) {
  const int width = columns * kCellPixels;
  const int height = rows * kCellPixels;
  const std::vector<std::uint8_t> rgba = SampledRgba(graphics, width, height);
  const auto config = SymbolConfig(columns, rows, bright_backgrounds);
  ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * kBytesPerPixel);
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(columns) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      int foreground = 0;
      int background = 0;
      chafa_canvas_get_raw_colors_at(canvas.get(), x, y, &foreground, &background);
      cells.push_back({static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y)),
                       DosColour(foreground), DosColour(background)});
    }
  }
  return cells;
}

SymbolCell AsBlank(const SymbolCell& cell) {
  // Quarters of the cell the foreground covers, by symbol; the rest is background.
  int quarters = 2;
  switch (cell.code) {
    case U'\u2588':
      quarters = 4;
      break;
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
