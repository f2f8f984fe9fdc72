// The readers behind ReadActivityFile: the format a name stands for, and one reader per format.
#pragma once

#include <string_view>

#include "import/activity.h"

namespace pacery {

enum class ActivityFormat { None, Csv, Fit, Tcx, Gpx };

// The format of a name's ending, looked up under a .gz.
ActivityFormat FormatOfName(std::string_view name);
// The name without a final .gz (any case).
std::string_view WithoutGzipEnding(std::string_view name);

}  // namespace pacery
