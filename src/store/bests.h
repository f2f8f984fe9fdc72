// The personal bests: the best 7-day and 30-day totals of the whole log and the runs that
// end them. A span ending at run i covers the calendar days day(i) - 6 (or - 29) to day(i),
// over runs 0..i only. Totals are hundredths of a mile, 32-bit.
#pragma once

#include <cstdint>

#include "store/tables.h"

namespace pacery {

struct SpanTotal {
  std::int32_t seven = 0;
  std::int32_t thirty = 0;
};

// The 7-day and 30-day totals ending at run i.
SpanTotal SpanTotals(const Log& log, int i);

// What is being done to the log: a new run after the last, a change of a run, an insertion
// ahead of one, a deletion, the whole log read from the files, or a date typed alone (to move
// the run list), which no run follows.
enum class Mode { NewRun, Change, Insertion, Deletion, Load, DateOnly };

// Sets run i's day number, then folds run i into the bests (a new run) or recomputes them
// over the whole log (any other mode). Ties go to the later run.
void UpdateBests(Log& log, Mode mode, int i);

}  // namespace pacery
