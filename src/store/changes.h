// The changes of the log: each takes the log as it is and gives the tables after the change
// with the records that change writes, so that a change is made on the tables and on the
// disk as one. CommitChange applies one through the journal; a failed one leaves the tables
// as the files hold them and says why.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/datafiles.h"
#include "store/tables.h"

namespace pacery {

// One run as the runner gives it; its day number is the log's to work out.
struct Run {
  std::int32_t date = 0;  // DateCode
  std::int16_t distance = 0;
  std::int16_t time = 0;
};

// The tables after a change and the records it writes, in order.
struct LogEdit {
  Log log;
  LogChange change;
};

// A run that becomes the newest of the log (it may not be older than the last run). A
// description makes it a race, when the race table has room.
LogEdit AddRun(Log log, const Run& run, std::string_view race);
// Run q takes the new values; an empty description makes it an ordinary run again. Only the
// records that changed are written.
LogEdit ChangeRun(Log log, int q, const Run& run, std::string_view race);
// A run goes in ahead of run q; the runs from q on and their races move up one index.
LogEdit InsertRun(Log log, int q, const Run& run, std::string_view race);
// Run q and its race leave the log; the later runs and their races move down one index.
LogEdit DeleteRun(Log log, int q);
// An empty log, written over the whole of both files.
LogEdit NewLog();

// One run to put into the log, with its race description (empty: an ordinary run).
struct NewRun {
  NewRun() = default;
  NewRun(Run run_in, std::string race_in, DetailsRef details_in = nullptr)
      : run(run_in), race(std::move(race_in)), details(std::move(details_in)) {}
  Run run;
  std::string race;
  DetailsRef details;  // what the run brings besides, if anything
};

// Puts every run in at its date, after the runs of the same day the log holds; runs of one
// day keep the order given. One change writes every record from the first run put in on.
// Nothing when the runs, or the races among them, do not all fit.
std::optional<LogEdit> InsertRuns(Log log, std::span<const NewRun> runs);

// What became of a change: where it landed, and unless the data files took it whole, a
// failure whose reason is the notice for the runner.
struct CommitResult {
  Landing landing = Landing::Nowhere;
  Status status;
  // Who holds the log, when another program held it past the wait and nothing was written;
  // empty otherwise.
  std::string held_by;
  bool Held() const { return !held_by.empty(); }
  bool Saved() const { return landing != Landing::Nowhere; }
  bool Clean() const { return landing == Landing::DataFiles; }
};

// Writes a change whose tables the log already holds. When that fails, the log is read back
// the way the next start will read it, so that the tables agree with what the disk holds.
CommitResult CommitChange(Log& log, FileSystem& files, const LogChange& change);
// The log takes the edit's tables, then its change is written as above.
CommitResult CommitEdit(Log& log, FileSystem& files, LogEdit edit);

}  // namespace pacery
