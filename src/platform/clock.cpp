/*
 * Reads the monotonic and the local wall clock, and turns a monotonic deadline into a wait in
 * milliseconds.
 */
#include "platform/clock.h"

#include <time.h>

#include <climits>
#include <cmath>

namespace pacery {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kNanosecondsPerSecond = 1e9;
constexpr int kFirstYear = 1900;

}  // namespace

double SteadySeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / kNanosecondsPerSecond;
}

CalendarDate LocalToday() {
  const time_t now = ::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The system counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday};
}

int MillisecondsUntil(double deadline) {
  const double milliseconds = std::ceil((deadline - SteadySeconds()) * kMillisecondsPerSecond);
  if (milliseconds <= 0) return 0;
  // Compared before the cast, because converting a double too large for int is undefined.
  if (milliseconds >= INT_MAX) return INT_MAX;
  return static_cast<int>(milliseconds);
}

}  // namespace pacery
