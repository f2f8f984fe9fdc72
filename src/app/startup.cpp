#include "app/startup.h"

#include "app/arriving_runs.h"
#include "app/command_line.h"
#include "extras/extras.h"
#include "import/import_sources.h"
#include "screens/run_list.h"
#include "store/conflict_copies.h"
#include "store/datafiles.h"
#include "store/shoes.h"

namespace pacery {

namespace {

// A new log first when the command line says "NEW", then the log as the files hold it. A
// failure waits in the status box, the first one first; else the word that a new log found
// nothing to back up. A pair in use past its limit is named after them.
void LoadAtStart(Program& program) {
  Surroundings& io = program.io;
  NewLogResult new_log{{}, true};
  if (WantsNewLog(io.CommandTail())) {
    new_log = StartNewLog(io.files);
    // The files judged were judged against the log just emptied: all of them are new again.
    std::string ignored;
    if (new_log.status.ok() && io.files.Exists(kJudgedFile)) io.files.Remove(kJudgedFile, ignored);
  }
  const LoadResult loaded = LoadLog(program.log, io.files);
  if (!new_log.status.ok()) {
    program.notice = new_log.status.Reason();
  } else if (!loaded.Clean()) {
    program.notice = loaded.Message();
  } else if (!new_log.backed_up) {
    program.notice = kNothingToBackUpNotice;
  }
  // Only a log read whole is merged into: what could not be read would be lost from both. A
  // new log is one without the runs of the copies too: they are put away, whole.
  if (WantsNewLog(io.CommandTail())) {
    const Status put_away = PutAwayConflictCopies(io.files, io.SystemDate());
    if (!put_away.ok() && program.notice.empty()) program.notice = put_away.Reason();
  } else if (loaded.Clean()) {
    MergeCopiesFromOtherComputers(program);
  }
  const std::string worn = WornOutNotice(program.log, program.units);
  if (!worn.empty()) program.notice += (program.notice.empty() ? "" : "  ") + worn;
}

}  // namespace

bool MergeCopiesFromOtherComputers(Program& program) {
  const Result<std::string> merged =
      MergeConflictCopies(program.log, program.io.files, program.io.SystemDate());
  const std::string said = merged.ok() ? *merged : merged.Reason();
  // A copy that cannot be merged is said once, not again at every look.
  if (said.empty() || program.notice.find(said) != std::string::npos) return false;
  ShowNewest(program.ListWindow, program.log.LastRun);
  program.notice = program.notice.empty() ? said : program.notice + "; " + said;
  return true;
}

WeekStart WeekStartNamed(const char* setting) {
  return setting != nullptr && UpperCase(setting) == "SUNDAY" ? WeekStart::Sunday : WeekStart::Monday;
}

Units ChosenUnits(std::optional<Units> option, const char* setting) {
  if (option) return *option;
  return setting != nullptr && UpperCase(setting) == "KM" ? Units::Kilometres : Units::Miles;
}

int RunPacery(Program& program) {
  ShowLogo(program, LoadAtStart);
  ShowNewest(program.ListWindow, program.log.LastRun);

  ArrivingRuns arriving;
  if (program.io.folder_watch != nullptr && program.io.outside != nullptr)
    StartWatchingSources(program, arriving);
  MainLoop(program);
  program.arriving = nullptr;

  Console& console = program.console();
  console.ClearScreen();
  console.SetTextMode(25);
  console.SetColour(kNormalColour);
  return 0;
}

}  // namespace pacery
