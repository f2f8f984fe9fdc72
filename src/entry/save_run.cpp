// Saving an entry: the typed run becomes the newest run, run q as changed, or a run ahead
// of run q, by the store's change for its mode; the window follows it, and every record that
// changed goes to the files in one change.
#include "entry/entry_fields.h"
#include "screens/save_edit.h"
#include "store/changes.h"
#include "store/shoes.h"

namespace pacery {

namespace {

// The newest run of `after` is run in the pair the runner's runs of `before` point to.
void TakeUsualPair(const Log& before, Log& after) {
  const std::optional<std::uint32_t> pair = PairForNewRun(before);
  if (!pair) return;
  const RunDetails* details = DetailsOf(after, after.LastRun);
  RunDetails with_pair = details ? *details : RunDetails{};
  with_pair.shoe = pair;
  SetDetails(after, after.LastRun, std::move(with_pair));
}

}  // namespace

namespace {

// The saved run's exact distance: the one typed in kilometres; a distance typed in miles
// leaves none, and one taken unchanged keeps what the run had.
void KeepExactDistance(const Entry& entry, Log& log) {
  const int saved = entry.mode == Mode::NewRun ? log.LastRun : entry.q;
  const bool unchanged =
      entry.mode == Mode::Change && log.runs.distance[saved] == entry.program.log.runs.distance[saved];
  if (unchanged && !entry.millimetres) return;
  const RunDetails* had = DetailsOf(log, saved);
  if (!had && !entry.millimetres) return;
  RunDetails details = had ? *had : RunDetails{};
  details.millimetres = entry.millimetres;
  SetDetails(log, saved, std::move(details));
}

}  // namespace

namespace {

// One function a mode, so that a frame holds the copies of the log of one change only: a log
// is a few hundred kilobytes, and a frame with the copies of all three would be megabytes.
LogEdit ChangedRun(Entry& entry, const RaceAnswer& answer) {
  Program& program = entry.program;
  EraseEditMarker(program, entry.q);
  LogEdit edit = ChangeRun(program.log, entry.q, entry.Typed(), answer.description);
  RememberChange(edit, program.log, entry.q, StampNow(program));
  return edit;
}

LogEdit InsertedRun(Entry& entry, const RaceAnswer& answer) {
  Program& program = entry.program;
  EraseEditMarker(program, entry.q);
  LogEdit edit = InsertRun(program.log, entry.q, entry.Typed(), answer.description);
  MoveForward(program.ListWindow, edit.log.LastRun, 1);
  return edit;
}

LogEdit NewestRun(Entry& entry, const RaceAnswer& answer) {
  Program& program = entry.program;
  LogEdit edit = AddRun(program.log, entry.Typed(), answer.description);
  TakeUsualPair(program.log, edit.log);
  ShowNewest(program.ListWindow, entry.q);
  return edit;
}

LogEdit EditOfEntry(Entry& entry, const RaceAnswer& answer) {
  switch (entry.mode) {
    case Mode::Change:
      return ChangedRun(entry, answer);
    case Mode::Insertion:
      return InsertedRun(entry, answer);
    default:
      return NewestRun(entry, answer);
  }
}

}  // namespace

void SaveRun(Entry& entry, const RaceAnswer& answer) {
  LogEdit edit = EditOfEntry(entry, answer);
  KeepExactDistance(entry, edit.log);
  RestoreStatusBox(entry.console());
  SaveEdit(entry.program, edit);
}

}  // namespace pacery
