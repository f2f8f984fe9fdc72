#include "app/startup.h"

#include "app/arriving_runs.h"
#include "app/command_line.h"
#include "extras/extras.h"
#include "import/import_sources.h"
#include "mainscreen/run_list.h"
#include "store/datafiles.h"
#include "store/shoes.h"

namespace pacery {

namespace {

// A new log first when the command line says "NEW", then the log as the files hold it. A
// failure waits in the status box, the first one first; else the word that a new log found
// nothing to back up. A pair in use past its limit is named after them.
void LoadAtStart(Program& program) {
  Platform& io = program.io;
  NewLogResult new_log{{}, true};
  if (WantsNewLog(io.CommandTail())) {
    new_log = StartNewLog(io.files);
    // The files judged were judged against the log just emptied: all of them are new again.
    std::string ignored;
    if (new_log.error.empty() && io.files.Exists(kJudgedFile)) io.files.Remove(kJudgedFile, ignored);
  }
  const std::string error = LoadLog(program.log, io.files).Message();
  if (!new_log.error.empty()) {
    program.notice = new_log.error;
  } else if (!error.empty()) {
    program.notice = error;
  } else if (!new_log.backed_up) {
    program.notice = kNothingToBackUpNotice;
  }
  const std::string worn = WornOutNotice(program.log, program.units);
  if (!worn.empty()) program.notice += (program.notice.empty() ? "" : "  ") + worn;
}

}  // namespace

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
