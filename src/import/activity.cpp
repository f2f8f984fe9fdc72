// The way in to the readers: a file's name picks its reader, under a gzip layer when it ends
// in .gz; the local day of an instant in the machine's time zone.
#include "import/activity.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "import/formats.h"
#include "import/values.h"
#include "platform/files.h"
#include "store/format.h"

namespace pacery {

CalendarDate MachineLocalDate(std::int64_t unix_seconds) {
  const time_t instant = static_cast<time_t>(unix_seconds);
  struct tm fields {};
  // An instant the C library cannot convert gives the all-zero date, the same value that marks an
  // activity whose file gave no date.
  if (localtime_r(&instant, &fields) == nullptr) return {};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 become March 2026.
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

std::int64_t ChosenSeconds(const FoundActivity& activity, TimeChoice choice) {
  // The test is for presence, not size: a moving time of 0 that the file did give is still taken.
  return choice == TimeChoice::Moving && activity.moving_seconds ? *activity.moving_seconds
                                                                 : activity.seconds;
}

std::string_view WithoutGzipEnding(std::string_view name) {
  // Takes off one ending only: "run.fit.gz" gives "run.fit", but "run.fit.gz.gz" gives
  // "run.fit.gz", which matches no format. The result views the caller's characters, so it must
  // not outlive them.
  return EndsWithNoCase(name, ".gz") ? name.substr(0, name.size() - 3) : name;
}

ActivityFormat FormatOfName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, ActivityFormat>, 4> kEndings = {{
      {".csv", ActivityFormat::Csv},
      {".fit", ActivityFormat::Fit},
      {".tcx", ActivityFormat::Tcx},
      {".gpx", ActivityFormat::Gpx},
  }};
  const std::string_view inner = WithoutGzipEnding(name);
  for (const auto& [ending, format] : kEndings) {
    if (EndsWithNoCase(inner, ending)) return format;
  }
  return ActivityFormat::None;
}

// Both limits are tested before anything changes, so a refused activity leaves the list and the
// count as they were. Other sports and skipped entries count towards the activities only. The runs
// are counted here but the activities by the list's size, so one ActivityLimit belongs to one
// list.
Status ActivityLimit::Add(std::vector<FoundActivity>& activities, FoundActivity activity) {
  const bool run = activity.is_run && activity.skipped.empty();
  if (run && runs_ == kMostRunsInFile)
    return Status::Failure("more than " + GroupedCount(kMostRunsInFile) + " runs");
  if (activities.size() == kMostActivitiesInFile)
    return Status::Failure("more than " + GroupedCount(kMostActivitiesInFile) + " activities");
  runs_ += run ? 1 : 0;
  activities.push_back(std::move(activity));
  return {};
}

bool IsActivityFileName(std::string_view name) { return FormatOfName(name) != ActivityFormat::None; }

namespace {

FileResult ReadFormat(ActivityFormat format, ByteSource& source, const LocalDateOf& local_date) {
  switch (format) {
    case ActivityFormat::Csv:
      return ReadCsv(source, local_date);
    case ActivityFormat::Fit:
      return ReadFit(source, local_date);
    case ActivityFormat::Tcx:
      return ReadTcx(source, local_date);
    case ActivityFormat::Gpx:
      return ReadGpx(source, local_date);
    case ActivityFormat::None:
      break;
  }
  return FileResult::Failure("not a CSV, FIT, TCX or GPX file");
}

}  // namespace

FileResult ReadActivitySource(std::string_view name, ByteSource& source, const LocalDateOf& local_date) {
  const ActivityFormat format = FormatOfName(name);
  // Equal lengths mean that no .gz was taken off. An unknown format also goes this way, so
  // "notes.txt.gz" is refused by its name without a gzip layer being set up.
  if (format == ActivityFormat::None || WithoutGzipEnding(name).size() == name.size()) {
    return ReadFormat(format, source, local_date);
  }
  GzipSource unpacked(source);
  // The format comes from the name inside the .gz, so the reader gets the unpacked bytes and needs
  // no gzip case of its own.
  return ReadFormat(format, unpacked, local_date);
}

FileResult ReadActivityFile(std::string_view name, File& file, const LocalDateOf& local_date) {
  FileSource source(file);
  return ReadActivitySource(name, source, local_date);
}

FileResult ReadActivityBytes(std::string_view name, std::string_view bytes, const LocalDateOf& local_date) {
  MemorySource source(bytes);
  return ReadActivitySource(name, source, local_date);
}

}  // namespace pacery
