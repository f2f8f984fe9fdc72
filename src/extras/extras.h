// The help viewer and the start-up screen.
#pragma once

#include <functional>

#include "screens/program.h"

namespace pacery {

// Shows the help text page by page on the 25-row screen; returns to the main screen.
void HelpViewer(Program& program);

// The title screen, standing while `load_log` reads the log (a long load shortens the
// wait after it); ends on the 25-row text screen.
void ShowLogo(Program& program, const std::function<void(Program&)>& load_log);

}  // namespace pacery
