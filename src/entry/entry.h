// Entering, changing, inserting and deleting runs, inside the status box of the main screen.
#pragma once

#include "screens/program.h"
#include "store/bests.h"

namespace pacery {

// Takes one run field by field as a new run (at q = LastRun + 1), a change of run q or an
// insertion ahead of run q. Returns Redraw when the run was saved (the list is to be drawn
// again), Stay when the entry was abandoned.
KeyResult RunEntry(Program& program, Mode mode, int q);

// Asks for a date in the status box as the date and year of a new run are asked for, today
// the default; false when the runner left with Esc.
bool AskDate(Program& program, std::int32_t& code);

// Lets the runner pick a run on the list, then delete it, change it or insert one ahead.
// Returns Redraw when the log changed, Stay when it is as it was.
KeyResult EditScreen(Program& program);

}  // namespace pacery
