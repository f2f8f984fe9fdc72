/*
 * Runs one session from logo to exit: sets the tall text mode, draws the frame, places the window
 * and hands control to the main loop, then leaves a cleared 25-row screen.
 */
#include "mainscreen/startup.h"

#include "extras/extras.h"
#include "mainscreen/main_frame.h"
#include "mainscreen/run_list.h"

namespace pacery {

int RunPacery(Program& program) {
  ShowLogo(program);
  Console& console = program.console();
  console.SetColour(kBrightColour);
  console.SetTextMode(kMaxScreenRows);
  program.QuitFlag = 0;
  console.ClearScreen();
  DrawMainFrame(console);
  ShowNewest(program.ListWindow, program.log.LastRun);

  MainLoop(program);

  console.ClearScreen();
  console.SetTextMode(25);
  console.SetColour(kNormalColour);
  return 0;
}

}  // namespace pacery
