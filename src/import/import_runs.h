// An import: the activities the readers found, file by file, judged the way a run typed in
// is judged (a date the log can hold, the distance and time checks of the entry), then
// against the log as it was and the other files' activities for duplicates; the rest go into
// the log at their dates as one change. The time a run goes in with is its elapsed time, or
// its moving time when the runner chooses that.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/activity.h"
#include "import/import_files.h"
#include "platform/status.h"
#include "store/changes.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

enum class Verdict { Added, Duplicate, Skipped };

// One activity of a ReadFile (both must outlive it) and what became of it.
struct JudgedActivity {
  const ReadFile* file = nullptr;  // the one it was found in
  const FoundActivity* activity = nullptr;
  Verdict verdict = Verdict::Skipped;
  std::string reason;        // why a skipped one was skipped, when not the reader's own reason
  std::int64_t seconds = 0;  // the time the log takes of it
  // A duplicate of an activity of an earlier file of this import: that file; null for a
  // duplicate of a run the log had.
  const ReadFile* duplicate_of = nullptr;
  // A duplicate of a run the log had: that run's index (its details gain the activity's).
  int log_run = -1;

  const std::string& Reason() const { return reason.empty() ? activity->skipped : reason; }
};

struct ImportPlan {
  std::vector<JudgedActivity> activities;  // every activity of the readable files, in their order
  std::vector<NewRun> runs;                // the ones to add, in the same order
  std::optional<LogEdit> edit;             // the log with them and its change; none for no runs
  int unreadable = 0;
  int new_pairs = 0;  // pairs of shoes the files name that the log has not got
  Status accepted;    // a failure, with why, when none of the runs was added after all

  int Added() const;
  int Skipped() const { return static_cast<int>(activities.size()) - Added(); }
};

// Two runs of one day are the same run when the distances are within 1 % of the found one's
// or 0.02 miles, and the times within 1 % or 2 seconds.
bool SameRun(std::int64_t found_hundredths, std::int64_t found_seconds, int hundredths, int seconds);

// Two activities of different files are one when they started within this many seconds of
// each other and their distances are within kSameStartDistancePercent of the later one's:
// a watch's file and the website's copy of it, whatever time each gives.
inline constexpr std::int64_t kSameStartSeconds = 120;
inline constexpr std::int64_t kSameStartDistancePercent = 3;

// Judges every activity and puts the runs left into the log in one edit. An activity is a
// duplicate of an earlier file's activity it shares its start with; or of a run of its day in
// the log, or of a run of an earlier file, that is the same run by its elapsed or its moving
// time, where one of the two has no start time: two activities that both say when they began
// are two runs unless they began together, however alike (the commute there and back). When
// the runs do not fit, none is added: each says why (in `units`), and the plan holds no edit.
ImportPlan PlanImport(const Log& log, const std::vector<ReadFile>& files,
                      TimeChoice time = TimeChoice::Elapsed, Units units = Units::Miles);

// The runs the plan would have added are not added after all, for `reason`.
void Refuse(ImportPlan& plan, const std::string& reason);

}  // namespace pacery
