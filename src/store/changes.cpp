// Each change edits the tables the way the runner's log has always been edited, step by step
// (the totals follow in single precision in the same order, so the figures match a fresh
// load's), and names the records in the order they are to be written.
#include "store/changes.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "store/bests.h"
#include "store/dates.h"

namespace pacery {

namespace {

// A run put into a slot brings its own details (none, unless given).
void PutRun(Log& log, int i, const Run& run, DetailsRef details = nullptr) {
  log.runs.date[i] = run.date;
  log.runs.distance[i] = run.distance;
  log.runs.time[i] = run.time;
  log.runs.details[i] = std::move(details);
}

// Puts the race of run `run` into slot s; the races from s on move up one slot, their run
// indices moved by `run_shift` (1 when the new run was inserted ahead of them). The moved
// records are written from the last one down to s. A full race table takes no race.
void InsertRace(Log& log, int s, int run, std::string_view description, int run_shift, LogChange& change) {
  if (log.RacesFull()) return;
  ShiftRacesUp(log, s);
  ++log.LastRace;
  for (int w = s + 1; w <= log.LastRace; ++w) {
    log.races.run[w] = static_cast<std::int16_t>(log.races.run[w] + run_shift);
  }
  log.races.run[s] = static_cast<std::int16_t>(run);
  log.races.description[s] = std::string(description);
  for (int w = log.LastRace; w >= s; --w) change.AddRaces(log, w, w);
}

// The common end of saving run q: the year's total recomputed rather than followed step by
// step (a run moved across a year end, or the last run's own year changed, still leaves the
// total of the last run's year), the bests, and the run records from q on.
LogEdit FinishSave(Log& log, LogChange& change, Mode mode, int q) {
  log.YearHundredths = TrailingYearHundredths(log);
  UpdateBests(log, mode, q);
  change.AddRuns(log, q, log.LastRun);
  return {std::move(log), std::move(change)};
}

}  // namespace

LogEdit AddRun(Log log, const Run& run, std::string_view race) {
  LogChange change;
  const int q = log.LastRun + 1;
  PutRun(log, q, run);
  log.LastRun = q;
  log.TotalHundredths += log.runs.distance[q];
  if (!race.empty()) InsertRace(log, log.LastRace + 1, q, race, 0, change);
  return FinishSave(log, change, Mode::NewRun, q);
}

LogEdit ChangeRun(Log log, int q, const Run& run, std::string_view race) {
  LogChange change;
  log.TotalHundredths = log.TotalHundredths - log.runs.distance[q] + run.distance;
  // A changed run is still the same run: its details stay with it.
  PutRun(log, q, run, log.runs.details[q]);
  const int slot = RaceOfRun(log, q);
  if (slot >= 0 && !race.empty()) {
    // An unchanged description leaves its record alone: only changed records are written.
    if (log.races.description[slot] != race) {
      log.races.description[slot] = std::string(race);
      change.AddRaces(log, slot, slot);
    }
  } else if (slot >= 0) {
    const int old_last_race = log.LastRace;
    RemoveRace(log, slot);
    change.AddRaces(log, slot, old_last_race);
  } else if (!race.empty()) {
    InsertRace(log, FirstRaceFrom(log, q), q, race, 0, change);
  }
  return FinishSave(log, change, Mode::Change, q);
}

LogEdit InsertRun(Log log, int q, const Run& run, std::string_view race) {
  LogChange change;
  ShiftRunsUp(log, q);
  PutRun(log, q, run);
  log.TotalHundredths += log.runs.distance[q];
  ++log.LastRun;
  const int first_after = FirstRaceFrom(log, q);
  if (!race.empty()) {
    InsertRace(log, first_after, q, race, 1, change);
  } else {
    for (int w = first_after; w <= log.LastRace; ++w) ++log.races.run[w];
    change.AddRaces(log, first_after, log.LastRace);
  }
  return FinishSave(log, change, Mode::Insertion, q);
}

LogEdit DeleteRun(Log log, int q) {
  const int old_last_run = log.LastRun;
  log.TotalHundredths -= log.runs.distance[q];
  ShiftRunsDown(log, q);
  --log.LastRun;
  UpdateBests(log, Mode::Deletion, q);
  log.YearHundredths = TrailingYearHundredths(log);
  LogChange change;
  change.AddRuns(log, q, old_last_run);
  // The races after the deleted run keep their runs under indices one lower.
  int first = RaceOfRun(log, q);
  const int old_last_race = log.LastRace;
  if (first >= 0) {
    RemoveRace(log, first);
  } else {
    first = FirstRaceFrom(log, q + 1);
  }
  for (int w = first; w <= log.LastRace; ++w) --log.races.run[w];
  change.AddRaces(log, first, old_last_race);
  return {std::move(log), std::move(change)};
}

LogEdit NewLog() {
  LogEdit edit;
  edit.change.renew = true;
  edit.change.AddRuns(edit.log, 0, kNewRunFileRecords - 1);
  edit.change.AddRaces(edit.log, 0, kNewRaceFileRecords - 1);
  return edit;
}

std::optional<LogEdit> InsertRuns(Log log, std::span<const NewRun> runs) {
  std::vector<NewRun> sorted(runs.begin(), runs.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const NewRun& a, const NewRun& b) { return a.run.date < b.run.date; });
  const int count = static_cast<int>(sorted.size());
  const int races = static_cast<int>(
      std::count_if(sorted.begin(), sorted.end(), [](const NewRun& r) { return !r.race.empty(); }));
  if (log.RunCount() + count > kMaxRuns || log.RaceCount() + races > kMaxRaces) return std::nullopt;
  if (count == 0) return LogEdit{std::move(log), {}};

  // Merged from the end, so every old run moves at most once; new_index maps an old index to
  // its place (the runs ahead of the first new one stay where they are).
  const int old_last_run = log.LastRun;
  std::vector<int> new_index(static_cast<std::size_t>(old_last_run + 1));
  std::iota(new_index.begin(), new_index.end(), 0);
  std::vector<int> placed(sorted.size());
  int i = old_last_run;
  int k = old_last_run + count;
  for (int j = count - 1; j >= 0; --k) {
    const Run& run = sorted[static_cast<std::size_t>(j)].run;
    if (i >= 0 && log.runs.date[i] > run.date) {
      log.runs.distance[k] = log.runs.distance[i];
      log.runs.time[k] = log.runs.time[i];
      log.runs.date[k] = log.runs.date[i];
      log.runs.day[k] = log.runs.day[i];
      log.runs.details[k] = log.runs.details[i];
      new_index[static_cast<std::size_t>(i--)] = k;
    } else {
      PutRun(log, k, run, sorted[static_cast<std::size_t>(j)].details);
      log.runs.day[k] = DayNumber(run.date);
      placed[static_cast<std::size_t>(j--)] = k;
    }
  }
  const int first_new = placed.front();
  log.LastRun = old_last_run + count;
  for (const NewRun& added : sorted) log.TotalHundredths += added.run.distance;

  const int first_changed_race = FirstRaceFrom(log, first_new);
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = log.races.run[r];
    if (run > old_last_run) {
      log.races.run[r] = static_cast<std::int16_t>(run + count);
    } else if (run >= 0) {
      log.races.run[r] = static_cast<std::int16_t>(new_index[static_cast<std::size_t>(run)]);
    }
  }
  for (std::size_t j = 0; j < sorted.size(); ++j) {
    if (sorted[j].race.empty()) continue;
    const int s = FirstRaceFrom(log, placed[j]);
    ShiftRacesUp(log, s);
    ++log.LastRace;
    log.races.run[s] = static_cast<std::int16_t>(placed[j]);
    log.races.description[s] = sorted[j].race;
  }

  log.YearHundredths = TrailingYearHundredths(log);
  UpdateBests(log, Mode::Insertion, first_new);
  LogChange change;
  change.AddRuns(log, first_new, log.LastRun);
  change.AddRaces(log, first_changed_race, log.LastRace);
  return LogEdit{std::move(log), std::move(change)};
}

namespace {
bool Writes(const LogChange& change, DataFile file, int record) {
  return std::any_of(change.writes.begin(), change.writes.end(),
                     [&](const RecordWrite& w) { return w.file == file && w.record == record; });
}

// Races a foreign file keeps behind its first blank record count for nothing. A change
// that writes the last race over that blank record writes the empty slot after it too, so
// what lay behind stays behind instead of joining the races out of run order.
LogChange KeepingHiddenRacesBehind(const Log& log, FileSystem& files, const LogChange& change) {
  const int last_record = log.LastRace + 1;
  const int slot_after = log.LastRace + 1;
  if (change.renew || slot_after >= kMaxRaces || !Writes(change, DataFile::Races, last_record) ||
      Writes(change, DataFile::Races, last_record + 1) || !RaceFileHoldsRaceAt(files, last_record + 1)) {
    return change;
  }
  LogChange kept = change;
  kept.AddRaces(log, slot_after, slot_after);
  return kept;
}

// What the log read back after a change that saved nothing adds to the change's notice. A
// fault that stopped the change before anything was written stops the reload again, and is
// said once.
std::string AfterReload(const LoadResult& reload, const Status& failure) {
  if (!reload.status.ok() && reload.status != failure) return "; " + reload.Message();
  if (!reload.notices.empty()) return "; " + reload.NoticeText();
  return {};
}
}  // namespace

CommitResult CommitChange(Log& log, FileSystem& files, const LogChange& change) {
  const ChangeResult result =
      ApplyChange(files, WithDetails(log, files, KeepingHiddenRacesBehind(log, files, change)));
  if (result.Clean()) return {Landing::DataFiles, {}, {}};
  // The log is what the next start will read: the files, with a change that stays in the
  // journal read over them.
  const LoadResult reload = LoadLog(log, files);
  const bool saved = result.Saved();
  std::string notice = std::string(saved ? kJournalOnlyNotice : kNotSavedNotice) + result.status.Reason();
  // A saved change's reload only finds its own journal still waiting: nothing new to say.
  if (!saved) notice += AfterReload(reload, result.status);
  return {result.landing, Status::Failure(std::move(notice)),
          result.held ? result.status.Reason() : std::string()};
}

CommitResult CommitEdit(Log& log, FileSystem& files, LogEdit edit) {
  log = std::move(edit.log);
  return CommitChange(log, files, edit.change);
}

}  // namespace pacery
