// The monthly mileage chart drawn on the graphics surface, for the M screen and for the
// PNG export of the command line.
#pragma once

#include <string>

#include "display/graphics.h"
#include "platform/files.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

// Draws the chart of a log holding at least one run on a graphics screen just entered with
// 43 text rows; the glyphs come from "GRAPHICS.RUN" (or its built-in copy). The bars, the
// scale and the totals are in `units`.
void DrawMonthlyChart(const Log& log, FileSystem& files, Graphics& graphics, Units units = Units::Miles);

// Writes the chart of the log in `files` to a 640 x 350 PNG at `png_path`. Returns an empty
// text on success, else what went wrong; a log without runs has nothing to chart. A
// directory without a run file is left without one.
std::string ExportMonthlyChart(FileSystem& files, const std::string& png_path, Units units = Units::Miles);

}  // namespace pacery
