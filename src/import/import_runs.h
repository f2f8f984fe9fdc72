// An import: the activities the readers found, file by file, judged the way a run typed in
// is judged (a date the log can hold, the distance and time checks of the entry), then
// against the log as it was and the other files' runs for duplicates; the rest go into the
// log at their dates as one change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/activity.h"
#include "import/import_files.h"
#include "store/changes.h"
#include "store/tables.h"

namespace pacery {

enum class Verdict { Added, Duplicate, Skipped };

// One activity of a ReadFile (both must outlive it) and what became of it.
struct JudgedActivity {
  const ReadFile* file = nullptr;  // the one it was found in
  const FoundActivity* activity = nullptr;
  Verdict verdict = Verdict::Skipped;
  std::string reason;  // why a skipped one was skipped, when not the reader's own reason

  const std::string& Reason() const { return reason.empty() ? activity->skipped : reason; }
};

struct ImportPlan {
  std::vector<JudgedActivity> activities;  // every activity of the readable files, in their order
  std::vector<NewRun> runs;                // the ones to add, in the same order
  std::optional<LogEdit> edit;             // the log with them and its change; none for no runs
  int unreadable = 0;
  std::string refusal;  // why none of the runs was added after all

  int Added() const;
  int Skipped() const { return static_cast<int>(activities.size()) - Added(); }
};

// Two runs of one day are the same run when the distances are within 1 % of the found one's
// or 0.02 miles, and the times within 1 % or 2 seconds.
bool SameRun(std::int64_t found_hundredths, std::int64_t found_seconds, int hundredths, int seconds);

// Judges every activity and puts the runs left into the log in one edit. When they do not
// fit, none is added: each says why, and the plan holds no edit.
ImportPlan PlanImport(const Log& log, const std::vector<ReadFile>& files);

// The runs the plan would have added are not added after all, for `reason`.
void Refuse(ImportPlan& plan, const std::string& reason);

}  // namespace pacery
