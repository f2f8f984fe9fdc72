// Placeholder until the monthly chart is written; the hot key does nothing meanwhile.
#include "reports/reports.h"

namespace pacery {
void MonthlyChart(Program&) {}
}  // namespace pacery
