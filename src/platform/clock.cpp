#include "platform/clock.h"

#include <time.h>

namespace pacery {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
constexpr int kFirstYear = 1900;

}  // namespace

double SteadySeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / kNanosecondsPerSecond;
}

CalendarDate LocalDate() {
  const time_t now = ::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday};
}

}  // namespace pacery
