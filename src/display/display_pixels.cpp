/*
 * Turns the display into RGB pixels and works out the timing of the blink. Text is first painted
 * onto a temporary Graphics surface, so both modes end in the same conversion from palette index
 * to RGB. BlinkPhaseAt and NextBlinkChange divide time by the same half period, and DependsOnBlink
 * tells whether the phase matters to the picture at all.
 */
#include "display/display_pixels.h"

#include <array>
#include <cmath>

#include "display/pc_colours.h"

namespace pacery {

namespace {

std::vector<Rgb> SurfaceRgb(const Graphics& surface) {
  const std::array<Rgb, kGraphicsColours> rgb = PaletteRgb(surface);
  std::vector<Rgb> pixels;
  pixels.reserve(surface.Pixels().size());
  // Stored pixels are masked to 0..15 when painted, so they index the palette directly.
  for (const std::uint8_t index : surface.Pixels()) pixels.push_back(rgb[index]);
  return pixels;
}

// The text cells drawn onto a fresh surface of the same cell size, through the very glyph
// routine the graphics screens write their text with.
Graphics TextSurface(const Console& console, BlinkPhase phase) {
  Graphics surface;
  surface.SetTextRows(console.Rows());
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = console.At(row, column);
      // A hidden character is drawn as a blank, which still paints its whole cell black.
      const bool hidden = Blinks(cell.colour) && phase == BlinkPhase::kHidden;
      const char code = static_cast<char>(hidden ? ' ' : cell.code);
      surface.WriteText(row, column, ForegroundOf(cell.colour), std::string_view(&code, 1));
    }
  }
  return surface;
}

// The EGA's cursor: two scan lines near the foot of the cell, in the colour of its character.
struct CursorLines {
  int first;
  int last;
};

CursorLines CursorLinesOf(int cell_height) {
  return cell_height == 8 ? CursorLines{6, 7} : CursorLines{11, 12};
}

void DrawCursor(Graphics& surface, const Console& console) {
  const TypingCursor cursor = console.Cursor();
  const PaletteColour colour = ForegroundOf(console.At(cursor.row, cursor.column).colour);
  const int height = surface.Font().height;
  const CursorLines lines = CursorLinesOf(height);
  const int left = kCellWidth * (cursor.column - 1);
  const int top = height * (cursor.row - 1);
  surface.FilledBox(left, top + lines.first, left + kCellWidth - 1, top + lines.last, colour);
}

}  // namespace

BlinkPhase BlinkPhaseAt(double seconds) {
  // Rounding down keeps the phases even for negative times too. At 0.3 seconds one half period has
  // passed, an odd count, so the phase is hidden.
  const auto half_periods = static_cast<long long>(std::floor(seconds / kBlinkHalfPeriodSeconds));
  return half_periods % 2 == 0 ? BlinkPhase::kShown : BlinkPhase::kHidden;
}

double NextBlinkChange(double seconds) {
  // At 0.3 seconds this gives two half periods, about 0.533; exactly on a change it gives the
  // following one.
  return (std::floor(seconds / kBlinkHalfPeriodSeconds) + 1.0) * kBlinkHalfPeriodSeconds;
}

bool DependsOnBlink(const Display& display) {
  if (display.mode != DisplayMode::Text) return false;
  if (display.ShownCursor().shown) return true;
  for (int row = 1; row <= display.console.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (Blinks(display.console.At(row, column).colour)) return true;
    }
  }
  return false;
}

std::vector<Rgb> DisplayPixels(const Display& display, BlinkPhase phase) {
  if (display.mode == DisplayMode::Graphics) return SurfaceRgb(display.graphics);
  Graphics surface = TextSurface(display.console, phase);
  if (display.ShownCursor().shown && phase == BlinkPhase::kShown) DrawCursor(surface, display.console);
  return SurfaceRgb(surface);
}

}  // namespace pacery
