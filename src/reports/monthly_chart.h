// The monthly mileage chart drawn on the graphics surface, for the M screen and for the
// PNG export of the command line.
#pragma once

#include <optional>
#include <string>

#include "display/graphics.h"
#include "platform/files.h"
#include "platform/status.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

// A log of up to kWholeChartMonths months is charted whole. A longer one would leave each
// month under two pixels, so it is shown kWindowMonths at a time, a year earlier or later
// with each move.
inline constexpr int kWholeChartMonths = 200;
inline constexpr int kWindowMonths = 120;
inline constexpr int kWindowStep = 12;

// The months a chart shows, as months since January 1992, both ends included; `windowed`
// when they are a window of a longer log.
struct ChartMonths {
  int first = 0;
  int last = 0;
  bool windowed = false;
  bool operator==(const ChartMonths&) const = default;
};

// The months of a log holding at least one run, from the first run's to the last run's.
ChartMonths LogMonths(const Log& log);
// What the chart of a log of these months shows when asked to begin at `first`: the whole
// log when it is short enough, else the window that begins there, moved inside the log.
ChartMonths ChartWindow(const ChartMonths& log_months, int first);
// The latest months: the whole of a short log, the last kWindowMonths of a long one.
ChartMonths LatestMonths(const Log& log);
// The window that begins with January of `year`, moved inside the log.
ChartMonths MonthsFromYear(const Log& log, int year);

// Draws the chart of a log holding at least one run on a graphics screen just entered with
// 43 text rows; the glyphs come from "GRAPHICS.RUN" (or its built-in copy). The bars, the
// scale and the totals are in `units`, of the months `shown` (the latest when none).
void DrawMonthlyChart(const Log& log, FileSystem& files, Graphics& graphics, Units units = Units::Miles,
                      std::optional<ChartMonths> shown = std::nullopt);

// Writes the chart of the log in `files` to a 640 x 350 PNG at `png_path`: of the latest
// months, or of the window from January of `from_year`. A log without runs has nothing to
// chart, a failure. A directory without a run file is left without one.
Status ExportMonthlyChart(FileSystem& files, const std::string& png_path, Units units = Units::Miles,
                          std::optional<int> from_year = std::nullopt);

}  // namespace pacery
