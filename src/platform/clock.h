// The system's clocks as the frontends report them: a steady clock for waits and today's
// date in local time.
#pragma once

#include "platform/device.h"

namespace pacery {

// Seconds on a clock that only moves forwards and never jumps at midnight.
double SteadySeconds();
// Today in the local time zone.
CalendarDate LocalDate();

}  // namespace pacery
