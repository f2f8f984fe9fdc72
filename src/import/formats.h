// The readers behind ReadActivityFile: the format a name stands for, and one reader per format.
#pragma once

#include <string_view>

#include "import/activity.h"
#include "import/byte_source.h"

namespace pacery {

enum class ActivityFormat { None, Csv, Fit, Tcx, Gpx };

// The format of a name's ending, looked up under a .gz.
ActivityFormat FormatOfName(std::string_view name);
// The name without a final .gz (any case).
std::string_view WithoutGzipEnding(std::string_view name);

// ReadActivityFile on any source of bytes.
FileResult ReadActivitySource(std::string_view name, ByteSource& source, const LocalDateOf& local_date);

// Each reads its format from the source to the end, or up to what makes it unreadable.
FileResult ReadCsv(ByteSource& source, const LocalDateOf& local_date);
FileResult ReadFit(ByteSource& source, const LocalDateOf& local_date);
FileResult ReadTcx(ByteSource& source, const LocalDateOf& local_date);
FileResult ReadGpx(ByteSource& source, const LocalDateOf& local_date);

}  // namespace pacery
