// Entering, changing, inserting and deleting runs, inside the status box of the main screen.
#pragma once

#include "mainscreen/program.h"

namespace pacery {

// Takes one run field by field in mode 'E' (new run at q = LastRun + 1), 'C' (change run q)
// or 'I' (insert ahead of run q); sets RedrawFlag when the run was saved.
void RunEntry(Program& program, char mode, int q);

// Asks for a date in the status box as the date and year of a new run are asked for, today
// the default; false when the runner left with Esc.
bool AskDate(Program& program, std::int32_t& code);

// Lets the runner pick a run on the list, then delete it, change it or insert one ahead.
void EditScreen(Program& program);

}  // namespace pacery
