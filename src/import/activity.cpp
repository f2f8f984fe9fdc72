// The local day of an instant, and which file names hold activities.
#include "import/activity.h"
#include "import/formats.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pacery {

LocalDate MachineLocalDate(std::int64_t unix_seconds) {
  const time_t instant = static_cast<time_t>(unix_seconds);
  struct tm fields {};
  if (localtime_r(&instant, &fields) == nullptr) return {};
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char wanted, char got) { return std::tolower(static_cast<unsigned char>(got)) == wanted; });
}

}  // namespace

std::string_view WithoutGzipEnding(std::string_view name) {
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

bool IsActivityFileName(std::string_view name) { return FormatOfName(name) != ActivityFormat::None; }

}  // namespace pacery
