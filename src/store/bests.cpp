#include "store/bests.h"

#include "store/dates.h"

namespace pacery {

SpanTotal SpanTotals(const Log& log, int i) {
  SpanTotal total;
  if (i < 0 || i >= kRunSlots) return total;
  for (int n = i; n >= 0; --n) {
    const std::int64_t d = static_cast<std::int64_t>(log.runs.day[i]) - log.runs.day[n];
    if (d < 7) total.seven += log.runs.distance[n];
    if (d >= 30) break;
    total.thirty += log.runs.distance[n];
  }
  return total;
}

namespace {
void Fold(PersonalBests& bests, const SpanTotal& total, int i) {
  if (total.seven >= bests.Best7) {
    bests.Best7 = total.seven;
    bests.Best7End = i;
  }
  if (total.thirty >= bests.Best30) {
    bests.Best30 = total.thirty;
    bests.Best30End = i;
  }
}
}  // namespace

void UpdateBests(Log& log, char mode, int i) {
  if (i >= 0 && i < kRunSlots) log.runs.day[i] = i > log.LastRun ? 0 : DayNumber(log.runs.date[i]);
  if (mode == 'E') {
    if (i < 0 || i > log.LastRun) return;
    Fold(log.bests, SpanTotals(log, i), i);
    return;
  }
  log.bests = PersonalBests{};
  for (int j = 0; j <= log.LastRun; ++j) Fold(log.bests, SpanTotals(log, j), j);
}

}  // namespace pacery
