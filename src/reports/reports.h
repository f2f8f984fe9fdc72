// The read-only views of the log. Each full-screen one clears the display, runs its own
// key loop and draws the main screen again before it returns.
#pragma once

#include "screens/program.h"

namespace pacery {

void MonthlyChart(Program& program);
// One bar per calendar year of the log, this year against last year and the best one.
void YearChart(Program& program);
void PaceChart(Program& program);
void RaceStatistics(Program& program);
void TrainingStatistics(Program& program);
// Every calendar week from the first run's to the last's, with the averages below.
void Weeks(Program& program);
// The best times of the mile to the 50K and the longest run: of all time, this year, last year.
void DistanceBests(Program& program);
// Works inside the status box: asks for a year and a destination, writes the report.
void StatsPrintout(Program& program);

}  // namespace pacery
