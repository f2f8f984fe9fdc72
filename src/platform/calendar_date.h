// A day of the calendar, as a clock shows it where the runner is.
#pragma once

namespace pacery {

// All zero when no day is known.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

}  // namespace pacery
