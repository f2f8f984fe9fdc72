// Compares a screenshot of a terminal showing the monthly chart as a sixel picture with the
// chart's own PNG: the picture must stand whole on the virtual screen's cells, centred in
// the terminal, from its top frame row to its bottom labels. Cells are worked out from the
// screenshot's size, which is the terminal's text area (no border, no scroll bar).
// Usage: screenshot_check lit SHOT.png [X Y WIDTH HEIGHT]
//          prints the number of pixels that are not black, in all or in the rectangle
//        screenshot_check text CAPTURE.txt ROW COLUMN LENGTH
//          prints the characters of a captured text screen (UTF-8) from a cell, 1-based
//        screenshot_check chart SHOT.png CHART.png COLUMNS ROWS
//          exit 0 when the chart stands whole; prints what it found
//        screenshot_check gone SHOT.png CHART.png COLUMNS ROWS
//          exit 0 when no trace of the chart is left
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 43;
constexpr int kChartWidth = 640;
constexpr int kChartHeight = 350;
constexpr int kChannelTolerance = 4;  // sixel colours go by percent
constexpr int kFrameTop = 9;          // the chart's top frame row
constexpr int kLabelsTop = 323;       // year labels, month initials and yearly miles below
constexpr double kLeastMatch = 0.995;
constexpr double kMostTrace = 0.02;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool Load(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool Same(const unsigned char* a, const unsigned char* b) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > kChannelTolerance) return false;
  }
  return true;
}

bool Black(const unsigned char* p) { return p[0] < 16 && p[1] < 16 && p[2] < 16; }

// Where the chart should stand and how it compares.
struct Fit {
  int left = 0, top = 0, width = 0, height = 0;
  long matching = 0, total = 0;
  bool frame_row = false, label_rows = false, inside = false;
};

Fit Compare(const Picture& shot, const Picture& chart, int left, int top, int width, int height) {
  Fit fit{left, top, width, height};
  fit.inside = left >= 0 && top >= 0 && left + width <= shot.width && top + height <= shot.height;
  if (!fit.inside) return fit;
  long frame_wrong = 0, frame_total = 0, label_wrong = 0, label_total = 0;
  for (int y = 0; y < height; ++y) {
    const int source_y = y * kChartHeight / height;
    for (int x = 0; x < width; ++x) {
      const bool same = Same(shot.At(left + x, top + y), chart.At(x * kChartWidth / width, source_y));
      fit.matching += same;
      ++fit.total;
      if (source_y == kFrameTop) frame_wrong += !same, ++frame_total;
      if (source_y >= kLabelsTop) label_wrong += !same, ++label_total;
    }
  }
  fit.frame_row = frame_total > 0 && frame_wrong == 0;
  fit.label_rows = label_total > 0 && label_wrong * 200 <= label_total;
  return fit;
}

int Usage() {
  std::fputs(
      "usage: screenshot_check lit SHOT [X Y W H] | text CAPTURE ROW COLUMN LENGTH | chart|gone SHOT CHART "
      "COLUMNS ROWS\n",
      stderr);
  return 2;
}

}  // namespace

// The characters of one row of UTF-8 text from a column, each whole.
std::string Cells(const std::string& line, int column, int length) {
  std::string out;
  int cell = 1;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t bytes = 1;
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0)
      bytes = 4;
    else if (lead >= 0xE0)
      bytes = 3;
    else if (lead >= 0xC0)
      bytes = 2;
    if (cell >= column && cell < column + length) out += line.substr(i, bytes);
    i += bytes;
    ++cell;
  }
  return out;
}

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (mode == "text") {
    if (argc != 6) return Usage();
    std::FILE* file = std::fopen(argv[2], "r");
    if (file == nullptr) return 2;
    const int row = std::atoi(argv[3]);
    char buffer[4096];
    std::string line;
    for (int r = 1; r <= row && std::fgets(buffer, sizeof buffer, file) != nullptr; ++r)
      line = r == row ? buffer : "";
    std::fclose(file);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::printf("%s\n", Cells(line, std::atoi(argv[4]), std::atoi(argv[5])).c_str());
    return 0;
  }
  Picture shot;
  if (!Load(argv[2], shot)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  if (mode == "lit") {
    int x0 = 0, y0 = 0, width = shot.width, height = shot.height;
    if (argc == 7)
      x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), width = std::atoi(argv[5]),
      height = std::atoi(argv[6]);
    long lit = 0;
    for (int y = std::max(0, y0); y < std::min(shot.height, y0 + height); ++y) {
      for (int x = std::max(0, x0); x < std::min(shot.width, x0 + width); ++x) lit += !Black(shot.At(x, y));
    }
    std::printf("%ld\n", lit);
    return 0;
  }
  if (argc != 6 || (mode != "chart" && mode != "gone")) return Usage();
  Picture chart;
  if (!Load(argv[3], chart) || chart.width != kChartWidth || chart.height != kChartHeight) {
    std::fprintf(stderr, "cannot read the chart %s\n", argv[3]);
    return 2;
  }
  const int columns = std::atoi(argv[4]);
  const int rows = std::atoi(argv[5]);
  if (columns <= 0 || rows <= 0 || shot.width % columns != 0 || shot.height % rows != 0) {
    std::fprintf(stderr, "a screenshot of %d x %d pixels is no text area of %d x %d cells\n", shot.width,
                 shot.height, columns, rows);
    return 1;
  }
  const int cell_width = shot.width / columns;
  const int cell_height = shot.height / rows;
  const int left = (columns - kScreenColumns) / 2 * cell_width;
  const int top = (rows - kScreenRows) / 2 * cell_height;
  const int width = kScreenColumns * cell_width;
  // The picture may end up to a cell short of the last row's bottom, never past it.
  Fit best;
  for (int height = (kScreenRows - 1) * cell_height; height <= kScreenRows * cell_height; ++height) {
    const Fit fit = Compare(shot, chart, left, top, width, height);
    if (fit.inside && (best.total == 0 || fit.matching * best.total > best.matching * fit.total)) best = fit;
  }
  if (best.total == 0) {
    std::printf("the virtual screen does not fit the screenshot\n");
    return 1;
  }
  const double match = static_cast<double>(best.matching) / static_cast<double>(best.total);
  std::printf("cells %d x %d; chart at %d,%d, %d x %d: %.4f of its pixels match; frame row %s, labels %s\n",
              cell_width, cell_height, best.left, best.top, best.width, best.height, match,
              best.frame_row ? "whole" : "wrong", best.label_rows ? "whole" : "wrong");
  if (mode == "chart") return match >= kLeastMatch && best.frame_row && best.label_rows ? 0 : 1;
  // Gone: of the chart's lit pixels, hardly any still show in their place.
  long lit = 0, still = 0;
  for (int y = 0; y < best.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* want = chart.At(x * kChartWidth / width, y * kChartHeight / best.height);
      if (Black(want)) continue;
      ++lit;
      still += Same(shot.At(left + x, top + y), want);
    }
  }
  std::printf("%ld of the chart's %ld lit pixels still show\n", still, lit);
  return lit > 0 && static_cast<double>(still) / static_cast<double>(lit) <= kMostTrace ? 0 : 1;
}
