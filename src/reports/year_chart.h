// The year chart: one bar per calendar year of the whole log, each with its total above it,
// the current year's bar topped by the distance still ahead at this year's pace; below, this
// year to date against last year and against the best year to the same date.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/graphics.h"
#include "platform/calendar_date.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

// What the chart shows of a log holding at least one run, distances in hundredths of a mile.
struct YearFigures {
  int first_year = 0;
  std::vector<std::int64_t> totals;  // the whole of each year from first_year on
  int this_year = 0;                 // today's
  std::int64_t this_year_so_far = 0;
  std::int64_t last_year_so_far = 0;  // to the same date a year before
  std::optional<int> best_year;       // the biggest year before this one (the earlier of two alike)
  std::int64_t best_year_so_far = 0;  // to the same date of that year
  std::int64_t still_ahead = 0;       // the rest of this year at this year's pace so far
};

// "To the same date" takes in every day of a year up to today's month and day: on 29
// February a year without one counts to 28 February, and from 1 March a leap year counts
// its 29th.
YearFigures FiguresOf(const Log& log, CalendarDate today);

// Draws the chart on a graphics screen just entered with 43 text rows.
void DrawYearChart(const Log& log, Graphics& graphics, Units units, CalendarDate today);

}  // namespace pacery
