// What an import keeps of an activity besides its run (its start with the clock's offset,
// the exact distance, the file it came from and what the reader found), and how the runs of
// the log are told from a found activity by what they are: the same file, the same Strava
// activity, the same start; a run without a start by its day, distance and time alone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/activity.h"
#include "import/import_files.h"
#include "import/import_runs.h"
#include "store/tables.h"

namespace pacery {

// The offset of the local clock from UTC at an instant, in minutes, as TZ sets it.
using UtcOffsetOf = std::function<std::int32_t(std::int64_t unix_seconds)>;
std::int32_t MachineUtcOffset(std::int64_t unix_seconds);

// The details a found activity brings into the log.
RunDetails DetailsOfActivity(const ReadFile& file, const FoundActivity& found,
                             const UtcOffsetOf& offset_of = MachineUtcOffset);

// Fills what `into` does not know from `from`: a watch's file and its Strava row make one run
// with the details of both. The fields `into` has stay as they are.
void MergeDetails(RunDetails& into, const RunDetails& from);

// The run's details name the pair of shoes the activity names: the list's pair of that
// name, or a new pair put in the list with the limit of the runner's unit. Nothing for an
// activity that names none.
void NameShoe(RunDetails& details, const FoundActivity& found, ShoeList& shoes, Units units);

// Whether two starts are one activity's: within kSameStartSeconds, with distances within
// kSameStartDistancePercent of the found one's.
bool SameStartRun(std::int64_t found_start, std::int64_t found_hundredths, std::int64_t start,
                  std::int64_t hundredths);

// Every duplicate's details join the run it duplicates: a run of the log (in `log`, which
// the plan's runs then go into) or a run the plan adds from an earlier file. True when a
// run of the log gained any.
bool MergeDuplicateDetails(ImportPlan& plan, Log& log, Units units);

// The runs of the log, as a found activity is judged against them.
class LogRunFinder {
 public:
  explicit LogRunFinder(const Log& log);
  // The index of the log's run the activity is, found on `date`; -1 when it is a new run.
  // The same Strava activity or the same file with the same start (or no start to tell) is
  // that run; with both starts known the starts alone decide; a run or an activity without
  // a start falls back to the day, distance and time.
  int Find(std::int32_t date, const FoundActivity& found, const RunDetails& details) const;

 private:
  const Log& log_;
  std::unordered_map<std::uint64_t, int> strava_;
  std::unordered_map<std::string, std::vector<int>> digests_;
  std::multimap<std::int64_t, int> starts_;
  std::map<std::int32_t, std::vector<int>> days_;
};

}  // namespace pacery
