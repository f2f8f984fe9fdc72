// The system's clocks as the frontends report them: a steady clock for waits and today's
// date in local time.
#pragma once

#include "platform/calendar_date.h"

namespace pacery {

// Seconds on a clock that only moves forwards and never jumps at midnight.
double SteadySeconds();
// Today in the local time zone.
CalendarDate LocalToday();
// Whole milliseconds from now on the steady clock to a deadline on it, rounded up: 0 once it
// has passed, and never more than an int holds.
int MillisecondsUntil(double deadline);

}  // namespace pacery
