// Runs that come in by themselves while the main screen waits: the sources the log remembers
// and the watches mounted are looked at on start and whenever their folders change; the runs
// new there are counted in the status box, and one key lists them and brings them in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/key.h"
#include "import/import_runs.h"
#include "import/import_sources.h"
#include "screens/program.h"

namespace pacery {

struct ArrivingRuns {
  SourceLook look;
  ImportPlan plan;  // of the look against the log as it stands
  JudgedFiles judged;
  int new_runs = 0;
  bool on_watch = false;  // some of them are on a watch
};

// The key that opens the list of the runs new in the sources.
inline constexpr Key kImportKey = Key('I');
inline constexpr std::string_view kNoNewRuns = "NO NEW RUNS";

// Reads the record of judged files and looks at the sources; the folders to watch are set.
void StartWatchingSources(Program& program, ArrivingRuns& arriving);
// Waits for a key on the main screen, looking at the sources again whenever the watch says
// their folders changed; the status box tells the runs new there. No key when a few seconds
// passed without one, for the main loop to look at the log's folder as well.
Key WaitMainKey(Program& program);
// The status box's lines for the new runs, when there are some and no notice stands there.
void ShowArrivingRuns(Program& program);
// The list of what the import would do; Enter imports, Esc leaves the runs for later.
KeyResult ImportScreen(Program& program);
bool HasNewRuns(const Program& program);

// "3 NEW RUNS ON THE WATCH", "1 NEW RUN TO IMPORT".
std::string NewRunsLine(int runs, bool on_watch);

}  // namespace pacery
