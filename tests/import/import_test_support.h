// Helpers of the readers' tests: a time zone for one scope.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace pacery {

// Sets TZ for the life of the object and puts back what was there.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace pacery

#include <cstdio>
#include <vector>

#include "import/activity.h"

namespace pacery {

// One activity as a line, to compare whole results at a glance:
// "2024-03-09 621 3000", "2024-03-09 1200 7200 race=CITY 10K", "... moving=2900", "... skipped=cycling".
inline std::string Line(const FoundActivity& a) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", a.date.year, a.date.month, a.date.day);
  std::string line = std::string(date) + " " + std::to_string(a.hundredths) + " " + std::to_string(a.seconds);
  if (a.moving_seconds) line += " moving=" + std::to_string(*a.moving_seconds);
  if (!a.race.empty()) line += " race=" + a.race;
  if (!a.is_run) line += " other";
  if (!a.skipped.empty()) line += " skipped=" + a.skipped;
  return line;
}

inline std::vector<std::string> Lines(const FileResult& result) {
  if (!result.ok()) return {"unreadable: " + result.Reason()};
  std::vector<std::string> lines;
  for (const FoundActivity& a : result.value()) lines.push_back(Line(a));
  return lines;
}

// Dates in UTC unless a test says otherwise.
inline std::vector<std::string> ReadLines(std::string_view name, std::string_view bytes) {
  ScopedTimeZone utc("UTC0");
  return Lines(ReadActivityBytes(name, bytes));
}

}  // namespace pacery
