// Start-up, the main loop and quitting: the program's entry point once its surroundings are up.
#pragma once

#include <optional>

#include "screens/program.h"

namespace pacery {

// Runs Pacery from the title screen to quitting; returns the exit status.
int RunPacery(Program& program);

// The environment's name for the day weeks start on (PACERY_WEEK_START): "sunday" in any
// case for Sunday; anything else, or none, is Monday.
inline constexpr const char* kWeekStartVariable = "PACERY_WEEK_START";
WeekStart WeekStartNamed(const char* setting);

// The unit the command line chose, else the environment's (PACERY_UNITS): "km" in any case
// for kilometres; anything else, or none, is miles.
inline constexpr const char* kUnitsVariable = "PACERY_UNITS";
Units ChosenUnits(std::optional<Units> option, const char* setting);

// Merges what another computer sharing the log's folder left in conflict copies (as a sync
// tool names them) into the log, with the window on the newest runs and the status box
// saying what was merged. True when there was something to merge or to say.
bool MergeCopiesFromOtherComputers(Program& program);

// How often the main screen, while it waits for a key, looks for conflict copies.
inline constexpr double kConflictLookSeconds = 3.0;

// Draws the run list, then serves keys until one asks for a redraw; until Esc.
void MainLoop(Program& program);
// Waits for one key on the main screen and acts on it by the hot-key table. Returns Redraw
// when the run list is to be drawn again (a scroll key, a saved run) and Leave on Esc.
KeyResult HandleMainKey(Program& program);

}  // namespace pacery
