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

// A Strava list names each activity's file from this folder on.
inline constexpr std::string_view kStravaActivityFolderPrefix = "activities/";
// The line of a row that names no file, in a list whose headings are in another language.
inline constexpr std::string_view kNoFileInForeignList =
    "no activity file, and activities.csv is not in English";

// Whether a CSV's headings are ones ReadCsv knows (Pacery's, or Strava's in English), so that
// a Strava export can be read by its list; true too for one that does not read at all.
bool IsKnownStravaList(ByteSource& source);
// The rows of a Strava list in another language that name no activity file, one skipped
// activity each; the rest come from their files.
FileResult ReadRowsWithoutFiles(ByteSource& source);

}  // namespace pacery
