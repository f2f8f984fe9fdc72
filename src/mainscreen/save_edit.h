// Saving a change of the log from a screen: the store writes it, and what it could not write
// waits in the status box.
#pragma once

#include "mainscreen/program.h"
#include "store/changes.h"
#include "store/merge.h"

namespace pacery {

// The log takes the edit's tables and its change is written (store's CommitEdit). When that
// fails, the tables are what the disk holds, the window is placed again on the newest runs
// and the message waits in the status box, for the main loop to show with the run list
// drawn again. True when the change is saved (in the data files, or in the journal for the
// next start to finish). A change saved that takes a pair of shoes past 90 % of its limit,
// or past the limit, leaves the word of it in the status box.
bool SaveEdit(Program& program, LogEdit edit);

// This moment on this computer, as a change of a run remembers it (so that copies of the log
// on two computers can be merged).
ChangeStamp StampNow();

}  // namespace pacery
