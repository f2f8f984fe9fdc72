// Saving an entry: the working slot q becomes run q of the log. A new run extends the log,
// a change drops the run as it was (now at q + 1), an insertion counts the extra run; the
// races follow, and every record that changed goes to the files in one LogChange.
#include <algorithm>

#include "entry/entry_fields.h"
#include "mainscreen/status_box.h"
#include "store/bests.h"
#include "store/datafiles.h"

namespace pacery {

namespace {

void ClearRaceSlot(Log& log, int r) {
  log.races.run[r] = NO_RUN;
  log.races.description[r].clear();
}

// Puts the race of run `run` into slot s; the races from s on move up one slot, their run
// indices moved by `run_shift` (1 when the new run was inserted ahead of them). The moved
// records are written from the last one down to s.
void InsertRace(Log& log, int s, int run, const std::string& description, int run_shift, LogChange& change) {
  if (log.RacesFull()) return;
  ShiftRacesUp(log, s);
  ++log.LastRace;
  for (int w = s + 1; w <= log.LastRace; ++w) {
    log.races.run[w] = static_cast<std::int16_t>(log.races.run[w] + run_shift);
  }
  log.races.run[s] = static_cast<std::int16_t>(run);
  log.races.description[s] = description;
  for (int w = log.LastRace; w >= s; --w) change.AddRaces(log, w, w);
}

void SaveNewRun(Entry& entry, const RaceAnswer& answer, LogChange& change) {
  Log& log = entry.log();
  const int q = entry.q;
  log.LastRun = q;
  ShowNewest(entry.program.ListWindow, q);
  log.TotalMiles += MilesOf(log.runs.distance[q]);
  if (!answer.description.empty()) InsertRace(log, log.LastRace + 1, q, answer.description, 0, change);
}

void SaveChange(Entry& entry, const RaceAnswer& answer, LogChange& change) {
  Log& log = entry.log();
  const int q = entry.q;
  EraseEditMarker(entry.program, q);
  log.TotalMiles = log.TotalMiles - MilesOf(log.runs.distance[q + 1]) + MilesOf(log.runs.distance[q]);
  ShiftRunsDown(log, q + 1);
  const int slot = answer.race_slot;
  const bool race = !answer.description.empty();
  if (slot >= 0 && race) {
    // An unchanged description leaves its record alone: only changed records are written.
    if (log.races.description[slot] == answer.description) return;
    log.races.description[slot] = answer.description;
    change.AddRaces(log, slot, slot);
  } else if (slot >= 0) {
    const int old_last_race = log.LastRace;
    RemoveRace(log, slot);
    change.AddRaces(log, slot, old_last_race);
  } else if (race) {
    InsertRace(log, FirstRaceFrom(log, q), q, answer.description, 0, change);
  }
}

void SaveInsertion(Entry& entry, const RaceAnswer& answer, LogChange& change) {
  Log& log = entry.log();
  const int q = entry.q;
  EraseEditMarker(entry.program, q);
  log.TotalMiles += MilesOf(log.runs.distance[q]);
  ++log.LastRun;
  MoveForward(entry.program.ListWindow, log.LastRun, 1);
  const int first_after = FirstRaceFrom(log, q);
  if (!answer.description.empty()) {
    InsertRace(log, first_after, q, answer.description, 1, change);
    return;
  }
  for (int w = first_after; w <= log.LastRace; ++w) ++log.races.run[w];
  change.AddRaces(log, first_after, log.LastRace);
}

}  // namespace

int FirstRaceFrom(const Log& log, int run) {
  int r = 0;
  while (r <= log.LastRace && log.races.run[r] < run) ++r;
  return r;
}

void RemoveRace(Log& log, int r) {
  const int old_last_race = log.LastRace;
  ShiftRacesDown(log, r);
  ClearRaceSlot(log, old_last_race);
  --log.LastRace;
}

void SaveRun(Entry& entry, const RaceAnswer& answer) {
  Log& log = entry.log();
  LogChange change;
  switch (entry.mode) {
    case 'C':
      SaveChange(entry, answer, change);
      break;
    case 'I':
      SaveInsertion(entry, answer, change);
      break;
    default:
      SaveNewRun(entry, answer, change);
      break;
  }
  // Recomputed rather than followed step by step, so a run moved across a year end, or the
  // last run's own year changed, still leaves the total of the last run's year.
  log.YearMiles = TrailingYearMiles(log);
  RestoreStatusBox(entry.console());
  UpdateBests(log, entry.mode, entry.q);
  change.AddRuns(log, entry.q, log.LastRun);
  entry.saved = true;
  CommitChange(entry.program, change);
  entry.program.RedrawFlag = 1;
}

}  // namespace pacery
