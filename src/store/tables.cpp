/*
 * Finds, moves and clears entries in the log's parallel arrays, where LastRun and LastRace mark
 * the last slots in use. The shifts move whole entries and leave those counters to the caller,
 * whereas RemoveRace lowers its own. Races point at runs by index, and shifting runs does not
 * change these indexes, so a caller that moves runs has to see to the races as well.
 */
#include "store/tables.h"

#include <algorithm>
#include <cstdlib>

#include "store/dates.h"

namespace pacery {

int RaceOfRun(const Log& log, int run) {
  for (int r = 0; r <= log.LastRace && r < kRaceSlots; ++r) {
    if (log.races.run[r] == run) return r;
  }
  return -1;
}

// Relies on the races standing in run order: with races at runs 3, 8 and 12, run 8 gives 1 and run
// 13 gives 3.
int FirstRaceFrom(const Log& log, int run) {
  int r = 0;
  while (r <= log.LastRace && log.races.run[r] < run) ++r;
  return r;
}

void RemoveRace(Log& log, int r) {
  // Race r must exist, since the last slot is emptied and the count lowered whatever r is. The
  // shift reads LastRace, so it is lowered last.
  const int old_last_race = log.LastRace;
  ShiftRacesDown(log, r);
  log.races.run[old_last_race] = NO_RUN;
  log.races.description[old_last_race].clear();
  --log.LastRace;
}

namespace {
// A field added to RunTable must be copied here too, or it stays behind when its run moves.
void CopyRun(RunTable& runs, int to, int from) {
  runs.distance[to] = runs.distance[from];
  runs.time[to] = runs.time[from];
  runs.date[to] = runs.date[from];
  runs.day[to] = runs.day[from];
  runs.details[to] = runs.details[from];
}
}  // namespace

const RunDetails* DetailsOf(const Log& log, int i) {
  if (i < 0 || i >= kRunSlots) return nullptr;
  return log.runs.details[static_cast<std::size_t>(i)].get();
}

void SetDetails(Log& log, int i, RunDetails details) {
  log.runs.details[static_cast<std::size_t>(i)] =
      details.Empty() ? nullptr : std::make_shared<const RunDetails>(std::move(details));
}

std::optional<std::int64_t> ExactMillimetres(const Log& log, int i) {
  const RunDetails* details = DetailsOf(log, i);
  if (!details || !details->millimetres) return std::nullopt;
  // A hundredth of a mile is 16,093.44 mm: the nearest hundredth, halves up, in whole numbers.
  constexpr std::int64_t kMillimetresPerHundredthE2 = 1'609'344;
  // 8,000,000 mm gives 497. If the run's distance has since become 500, the two lie more than one
  // apart and the exact figure no longer counts.
  const std::int64_t hundredths =
      (*details->millimetres * 200 + kMillimetresPerHundredthE2) / (2 * kMillimetresPerHundredthE2);
  // Kilometres typed go into the hundredths by the entry's own rounding, a hundredth either way.
  if (std::llabs(hundredths - log.runs.distance[static_cast<std::size_t>(i)]) > 1) return std::nullopt;
  return details->millimetres;
}

bool HoldsDetails(const Log& log) {
  if (!log.details_file.aside.empty() || !log.details_file.deleted.empty() ||
      !log.details_file.kept_entries.empty() || !log.shoes.Empty())
    return true;
  for (int i = 0; i <= log.LastRun; ++i) {
    if (log.runs.details[static_cast<std::size_t>(i)]) return true;
  }
  return false;
}

bool ShowsDetails(const Log& log) {
  if (!log.details_file.aside.empty()) return true;
  for (int i = 0; i <= log.LastRun; ++i) {
    const RunDetails* details = DetailsOf(log, i);
    if (!details) continue;
    // Works on a copy, stripped of what the runner does not see; whatever is left is a visible
    // detail.
    RunDetails shown = *details;
    shown.changed_utc.reset();
    shown.changed_host.clear();
    shown.origin.clear();
    if (!shown.Empty()) return true;
  }
  return false;
}

void ShiftRunsUp(Log& log, int from) {
  // The cap keeps i + 1 inside the arrays. Copying starts at the end, as going upwards would
  // overwrite each run before it was moved.
  int last = std::min(log.LastRun, kRunSlots - 2);
  for (int i = last; i >= from && i >= 0; --i) CopyRun(log.runs, i + 1, i);
}

void ShiftRunsDown(Log& log, int from) {
  // With LastRun 4 and `from` 2, slots 3, 4 and 5 move to 2, 3 and 4, so the working slot's
  // content moves down too.
  int last = std::min(log.LastRun, kRunSlots - 2);
  for (int i = std::max(from, 0); i <= last; ++i) CopyRun(log.runs, i, i + 1);
  // The slot left behind holds no run, so it holds no details either.
  if (from <= last + 1) log.runs.details[static_cast<std::size_t>(last) + 1] = nullptr;
}

void ShiftRacesUp(Log& log, int from) {
  int last = std::min(log.LastRace, kRaceSlots - 2);
  for (int r = last; r >= from && r >= 0; --r) {
    log.races.run[r + 1] = log.races.run[r];
    log.races.description[r + 1] = log.races.description[r];
  }
}

// The slot after the last race is copied into the last one; RemoveRace then empties that.
void ShiftRacesDown(Log& log, int from) {
  int last = std::min(log.LastRace, kRaceSlots - 2);
  for (int r = std::max(from, 0); r <= last; ++r) {
    log.races.run[r] = log.races.run[r + 1];
    log.races.description[r] = log.races.description[r + 1];
  }
}

std::int64_t TrailingYearHundredths(const Log& log) {
  std::int64_t miles = 0;
  if (log.LastRun < 0) return miles;
  const int year = YearIndex(log.runs.date[log.LastRun]);
  for (int i = log.LastRun; i >= 0; --i) {
    // Runs are in date order, so the first run of another year ends the sum.
    if (YearIndex(log.runs.date[i]) != year) break;
    miles += log.runs.distance[i];
  }
  return miles;
}

}  // namespace pacery
