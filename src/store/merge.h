// One log on two computers: what each change of a run remembers so that two copies of the
// log can be told apart run by run, and the merge of a copy from another computer into the
// log. A run is the same run in both when its identity is (its Strava activity, else the
// record it first had, else its date, distance and time); the latest change of it wins, a
// deletion on one computer holds while the other left the run alone, and a run changed on
// one computer and deleted on the other is kept and named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/changes.h"
#include "store/tables.h"

namespace pacery {

// When and where a change of the log is made.
struct ChangeStamp {
  std::int64_t utc = 0;
  std::string host;
};

// The key that names run i across its changes: the record it first had, else its record.
std::string MergeKey(const Log& log, int i);

// Run q of the edit's log was changed from run q of `before` (its values, its race or its
// details): its details remember the stamp and, the first time, the record it had. A change
// that kept the run as it was is no change.
void RememberChange(LogEdit& edit, const Log& before, int q, const ChangeStamp& stamp);
// Run q of `before` was deleted in the edit: the edit's log remembers it, and forgets
// deletions older than kDeletionsKeptDays.
void RememberDeletion(LogEdit& edit, const Log& before, int q, const ChangeStamp& stamp);

// What a merge did to the log.
struct MergeOutcome {
  LogEdit edit;  // the merged log, and every record it writes
  // Runs added, changed or deleted in the log by the other copy.
  int merged_runs = 0;
  // Runs changed on one computer and deleted on the other, kept: as the status box names them.
  std::vector<std::string> kept_runs;
  // The merged log does not fit the tables: nothing is merged.
  bool too_large = false;
};

// Whether the log's race file is the one its details file was written with (a log without a
// details file, or one that does not say, is taken to be).
bool HasItsOwnRaces(const Log& log);
// The log with the races of `from`, run by run (the same run by its key): for a log whose race
// file a sync tool replaced with the other computer's, as it did when only that one changed
// its races since they last met.
Log WithRacesOf(const Log& log, const Log& from);

// The change that writes `merged` over the files of `log`: every record of either.
LogChange Rewriting(const Log& log, const Log& merged);

// Merges `other`, the log as another computer left it, into `log`.
MergeOutcome MergeLogs(const Log& log, const Log& other);

// The status box's words for a merge: "MERGED 3 RUNS FROM ANOTHER COMPUTER", then the runs
// kept over a deletion on the other computer (changed on this one, or the other way round).
std::string MergeNotice(const MergeOutcome& outcome);

}  // namespace pacery
