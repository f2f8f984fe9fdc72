// The start-up picture: a runner on a road into the hills at sunrise, 180 x 96 pixels, so
// that drawn at x = 222 it stands centred over the banner. It keeps off colour 3, which the
// title screen turns black while it draws the banner. Pixels are drawn on a surface and
// captured in the planar layout; shapes are filled by the even-odd rule at pixel centres.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data_makers.h"
#include "display/graphics.h"
#include "display/pc_colours.h"

namespace pacery::makers {

namespace {

constexpr PlanarSize kLogoSize{180, 96};
constexpr int kHorizon = 60;

struct Point {
  double x;
  double y;
};

void FillPolygon(Graphics& g, const std::vector<Point>& corners, PaletteColour colour) {
  for (int y = 0; y < kLogoSize.height; ++y) {
    for (int x = 0; x < kLogoSize.width; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      bool inside = false;
      for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      if (inside) g.SetPixel(x, y, colour);
    }
  }
}

void Disc(Graphics& g, Point centre, double radius, PaletteColour colour) {
  for (int y = static_cast<int>(centre.y - radius) - 1; y <= static_cast<int>(centre.y + radius) + 1; ++y) {
    for (int x = static_cast<int>(centre.x - radius) - 1; x <= static_cast<int>(centre.x + radius) + 1; ++x) {
      const double dx = x - centre.x;
      const double dy = y - centre.y;
      if (dx * dx + dy * dy <= radius * radius) g.SetPixel(x, y, colour);
    }
  }
}

// A stroke of round ends through the points, `radius` pixels either side of its middle.
void Stroke(Graphics& g, const std::vector<Point>& points, double radius, PaletteColour colour) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1];
    const Point b = points[i];
    const int steps = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) * 2) + 1;
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      Disc(g, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, radius, colour);
    }
  }
}

void Sun(Graphics& g) {
  const Point centre{134, 32};
  for (int ray = 0; ray < 12; ++ray) {
    const double angle = ray * 3.14159265358979 / 6;
    const Point from{centre.x + 16 * std::cos(angle), centre.y + 16 * std::sin(angle)};
    const Point to{centre.x + 22 * std::cos(angle), centre.y + 22 * std::sin(angle)};
    g.Line(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)),
           static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)), kYellow);
  }
  Disc(g, centre, 12.5, kYellow);
}

void Hills(Graphics& g) {
  FillPolygon(g, {{3, kHorizon}, {38, 27}, {60, 45}, {88, 19}, {122, 50}, {150, 33}, {177, kHorizon}},
              kDarkGrey);
  FillPolygon(g, {{31, 34}, {38, 27}, {45, 33}, {41, 31}, {38, 35}, {35, 32}}, kWhite);
  FillPolygon(g, {{80, 27}, {88, 19}, {96, 27}, {92, 26}, {88, 30}, {84, 26}}, kWhite);
  FillPolygon(g, {{144, 39}, {150, 33}, {156, 38}, {152, 37}, {149, 40}}, kWhite);
  g.FilledBox(3, kHorizon, 176, 92, kGreen);
}

void Road(Graphics& g) {
  FillPolygon(g, {{87, kHorizon}, {93, kHorizon}, {142, 93}, {38, 93}}, kLightGrey);
  // The centre dashes grow as the road comes nearer.
  const int dashes[][2] = {{62, 64}, {67, 70}, {74, 78}, {82, 89}};
  for (const auto& dash : dashes) {
    for (int y = dash[0]; y <= dash[1]; ++y) {
      const int half = (y - kHorizon) / 14;
      g.Line(90 - half, y, 90 + half, y, kYellow);
    }
  }
}

void Runner(Graphics& g) {
  constexpr double kLimb = 1.6;
  Disc(g, {99, 41}, 4.5, kLightMagenta);
  Stroke(g, {{97, 47}, {91, 63}}, 2.2, kLightMagenta);
  Stroke(g, {{96, 50}, {103, 57}, {109, 52}}, kLimb, kLightMagenta);
  Stroke(g, {{95, 50}, {87, 55}, {83, 50}}, kLimb, kLightMagenta);
  Stroke(g, {{91, 63}, {101, 71}, {100, 83}, {105, 84}}, kLimb, kLightMagenta);
  Stroke(g, {{91, 63}, {84, 73}, {75, 76}, {73, 72}}, kLimb, kLightMagenta);
}

void Frame(Graphics& g) {
  g.Box(0, 0, kLogoSize.width - 1, kLogoSize.height - 1, kLightBlue);
  g.Box(2, 2, kLogoSize.width - 3, kLogoSize.height - 3, kBlue);
}

}  // namespace

std::string LogoPicture() {
  Graphics g;
  Sun(g);
  Hills(g);
  Road(g);
  Runner(g);
  Frame(g);
  return CapturePlanarImage(g, 0, 0, kLogoSize);
}

}  // namespace pacery::makers
