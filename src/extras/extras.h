// The help viewer and the start-up screen.
#pragma once

#include "mainscreen/program.h"

namespace pacery {

// Shows the help text page by page on the 25-row screen; returns to the main screen.
void HelpViewer(Program& program);

// The title screen, during which a new log is started when the command line says "NEW"
// and the log is loaded; ends on the 25-row text screen.
void ShowLogo(Program& program);

}  // namespace pacery
