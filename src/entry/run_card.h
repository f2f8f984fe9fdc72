// The run card: everything the log knows of one run on a screen of its own, where the runner
// types the run's name and note. Opened from the main screen (C) and from the edit screen
// (V, for the run chosen).
#pragma once

#include "screens/program.h"

namespace pacery {

// Shows run i until Esc, then the main screen again; N and O type its name and its note, S
// chooses its pair of shoes, each saved as a change of the log when Enter keeps it.
void RunCard(Program& program, int i);

}  // namespace pacery
