// Placeholders until the report screens are written; the hot keys do nothing meanwhile.
#include "reports/reports.h"

namespace pacery {
void PaceChart(Program&) {}
void RaceStatistics(Program&) {}
void TrainingStatistics(Program&) {}
void StatsPrintout(Program&) {}
}  // namespace pacery
