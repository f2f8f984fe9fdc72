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

// The span totals of runs 0, 1, 2, ... in turn, each in constant time while no day goes back
// (as none does in a log kept in date order): the runs within 7 and within 30 days of run i
// are then the runs from a first index to i, and the first indices only move on. From a day
// that goes back, each total is walked as SpanTotals walks it, so the totals are the same.
class SpanWindow {
 public:
  explicit SpanWindow(const RunTable& runs) : runs_(runs) {}

  SpanTotal Next(const Log& log, int i) {
    if (in_order_ && i > 0 && runs_.day[i] < runs_.day[i - 1]) in_order_ = false;
    if (!in_order_) return SpanTotals(log, i);
    totals_.seven += runs_.distance[i];
    totals_.thirty += runs_.distance[i];
    for (; runs_.day[i] - runs_.day[first30_] >= 30; ++first30_) totals_.thirty -= runs_.distance[first30_];
    for (; runs_.day[i] - runs_.day[first7_] >= 7; ++first7_) totals_.seven -= runs_.distance[first7_];
    return totals_;
  }

 private:
  const RunTable& runs_;
  bool in_order_ = true;
  int first7_ = 0;
  int first30_ = 0;
  SpanTotal totals_;
};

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

void UpdateBests(Log& log, Mode mode, int i) {
  if (i >= 0 && i < kRunSlots) log.runs.day[i] = i > log.LastRun ? 0 : DayNumber(log.runs.date[i]);
  if (mode == Mode::NewRun) {
    if (i < 0 || i > log.LastRun) return;
    Fold(log.bests, SpanTotals(log, i), i);
    return;
  }
  log.bests = PersonalBests{};
  SpanWindow window(log.runs);
  for (int j = 0; j <= log.LastRun && j < kRunSlots; ++j) Fold(log.bests, window.Next(log, j), j);
}

}  // namespace pacery
