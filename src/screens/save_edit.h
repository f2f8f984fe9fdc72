// Saving a change of the log from a screen: the store writes it, and what it could not write
// waits in the status box.
#pragma once

#include <string_view>

#include "screens/program.h"
#include "store/changes.h"
#include "store/merge.h"

namespace pacery {

// Shows that another program holds the log (`held_by` names it) and waits for the runner's
// answer: true for Enter, to save the same change again, false for Esc, to drop it.
using SaveAgainQuestion = bool (*)(Program& program, std::string_view held_by);
// The question in the status box's message lines.
bool AskInStatusBox(Program& program, std::string_view held_by);
// The question on a screen of its own, which has no status box: the holder on one row, the
// keys on another, each `width` columns from `column`; both are blank again after the answer.
bool AskOnRows(Program& program, std::string_view held_by, int message_row, int keys_row, int column,
               int width);
inline constexpr std::string_view kSaveAgainKey = "ENTER  SAVE AGAIN";
inline constexpr std::string_view kDropChangeKey = "ESC  DROP THE CHANGE";

// The log takes the edit's tables and its change is written (store's CommitEdit). While
// another program holds the log, nothing is written and `ask` offers to save the same change
// again; dropped, the change leaves the tables as they were, with no notice. When the change
// fails otherwise, the tables are what the disk holds, the window is placed again on the
// newest runs and the message waits in the status box, for the main loop to show with the
// run list drawn again. True when the change is saved (in the data files, or in the journal
// for the next start to finish). A change saved that takes a pair of shoes past 90 % of its
// limit, or past the limit, leaves the word of it in the status box.
bool SaveEdit(Program& program, const LogEdit& edit, SaveAgainQuestion ask = AskInStatusBox);

// This moment on this computer, as a change of a run remembers it (so that copies of the log
// on two computers can be merged).
ChangeStamp StampNow(Program& program);

}  // namespace pacery
