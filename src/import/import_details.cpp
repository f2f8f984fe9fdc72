/*
 * Builds the details kept with a run from what a reader found, and works out which run they belong
 * to. LogRunFinder indexes the log by Strava number, file digest, start and day, and tries them in
 * that order, from the surest sign to the weakest. MergeDuplicateDetails goes over a judged plan
 * and hands each duplicate's details to its run in the log or in the plan. Merging only fills
 * gaps, so where two duplicates disagree the earlier one's value stays.
 */
#include "import/import_details.h"

#include <time.h>

#include <cstdlib>

#include "import/formats.h"
#include "import/import_runs.h"
#include "store/shoes.h"

namespace pacery {

namespace {

template <typename T>
void Fill(T& into, const T& from) {
  // A value equal to T{} counts as unknown: an empty string or an unset optional is replaced,
  // anything else stays.
  if (into == T{}) into = from;
}

}  // namespace

std::int32_t MachineUtcOffset(std::int64_t unix_seconds) {
  const time_t instant = static_cast<time_t>(unix_seconds);
  struct tm fields {};
  if (localtime_r(&instant, &fields) == nullptr) return 0;
  // tm_gmtoff is in seconds east of UTC: 19,800 gives 330 minutes, and zones west of UTC give
  // negative numbers.
  return static_cast<std::int32_t>(fields.tm_gmtoff / 60);
}

RunDetails DetailsOfActivity(const ReadFile& file, const FoundActivity& found, const UtcOffsetOf& offset_of) {
  RunDetails details = found.details;
  // What the reader put in the details wins; the clock's offset is asked for only when the start
  // comes from the activity itself.
  if (found.start && !details.start) details.start = StartTime{*found.start, offset_of(*found.start)};
  if (found.moving_seconds && !details.moving_seconds) details.moving_seconds = *found.moving_seconds;
  if (!found.race.empty()) details.source_race = true;
  // A list (Pacery's CSV, Strava's) names each row's own source, if any; an activity file is one.
  if (FormatOfName(file.name) == ActivityFormat::Csv) return details;
  if (details.source_file.empty()) details.source_file = file.name;
  // A file of one activity is that activity whatever its name; one of several tells them
  // apart by their starts.
  if (details.source_digest.empty() && file.result.value().size() == 1) details.source_digest = file.digest;
  return details;
}

void MergeDetails(RunDetails& into, const RunDetails& from) {
  Fill(into.start, from.start);
  Fill(into.millimetres, from.millimetres);
  Fill(into.moving_seconds, from.moving_seconds);
  Fill(into.average_heart_rate, from.average_heart_rate);
  Fill(into.max_heart_rate, from.max_heart_rate);
  Fill(into.name, from.name);
  Fill(into.note, from.note);
  Fill(into.sport, from.sport);
  Fill(into.source_file, from.source_file);
  Fill(into.source_digest, from.source_digest);
  Fill(into.strava_id, from.strava_id);
  Fill(into.shoe, from.shoe);
  // A flag has no unknown state, so one source calling it a race is enough.
  into.source_race = into.source_race || from.source_race;
}

void NameShoe(RunDetails& details, const FoundActivity& found, ShoeList& shoes, Units units) {
  if (found.gear.empty()) return;
  if (const auto pair = PairNamed(shoes, found.gear, units)) details.shoe = pair;
}

bool SameStartRun(std::int64_t found_start, std::int64_t found_hundredths, std::int64_t start,
                  std::int64_t hundredths) {
  if (std::llabs(found_start - start) > kSameStartSeconds) return false;
  // Multiplied out to stay in whole numbers. With 10,000 found and 10,100 kept, 100 * 100 is
  // compared with the percentage times 10,000, so they match from 1 percent up. A found distance
  // of 0 matches only 0.
  return std::llabs(found_hundredths - hundredths) * 100 <=
         kSameStartDistancePercent * std::llabs(found_hundredths);
}

namespace {

// The run the plan adds from `file` that a later file's duplicate is: the one with the same
// start, else the same run of the same day.
int AddedRunOf(const ImportPlan& plan, const std::vector<int>& run_of, const JudgedActivity& duplicate) {
  // Returns a position in plan.runs, not in plan.activities, or -1 when no added activity of that
  // file fits. The first fit wins.
  const FoundActivity& found = *duplicate.activity;
  for (std::size_t k = 0; k < plan.activities.size(); ++k) {
    const JudgedActivity& added = plan.activities[k];
    if (added.verdict != Verdict::Added || added.file != duplicate.duplicate_of) continue;
    const FoundActivity& kept = *added.activity;
    const bool same = found.start && kept.start
                          ? SameStartRun(*found.start, found.hundredths, *kept.start, kept.hundredths)
                          : found.date == kept.date &&
                                SameRun(found.hundredths, duplicate.seconds,
                                        static_cast<int>(kept.hundredths), static_cast<int>(added.seconds));
    if (same) return run_of[k];
  }
  return -1;
}

RunDetails Merged(const DetailsRef& into, const RunDetails& from) {
  RunDetails merged = into ? *into : RunDetails{};
  MergeDetails(merged, from);
  return merged;
}

}  // namespace

bool MergeDuplicateDetails(ImportPlan& plan, Log& log, Units units) {
  // Position in plan.runs of each added activity, -1 for the others. This relies on plan.runs
  // holding one run per added activity, in the same order.
  std::vector<int> run_of(plan.activities.size(), -1);
  int next_run = 0;
  for (std::size_t k = 0; k < plan.activities.size(); ++k) {
    if (plan.activities[k].verdict == Verdict::Added) run_of[k] = next_run++;
  }
  bool log_changed = false;
  for (const JudgedActivity& judged : plan.activities) {
    if (judged.verdict != Verdict::Duplicate) continue;
    RunDetails details = DetailsOfActivity(*judged.file, *judged.activity);
    NameShoe(details, *judged.activity, log.shoes, units);
    // log_run is a position in the log as it was judged, so the log's runs must not have moved
    // since.
    if (judged.log_run >= 0) {
      DetailsRef& slot = log.runs.details[static_cast<std::size_t>(judged.log_run)];
      RunDetails merged = Merged(slot, details);
      // Details that bring nothing new leave the run alone, and a run without details gets no
      // empty ones.
      if (slot ? merged == *slot : merged.Empty()) continue;
      SetDetails(log, judged.log_run, std::move(merged));
      log_changed = true;
    } else if (const int run = AddedRunOf(plan, run_of, judged); run >= 0) {
      DetailsRef& slot = plan.runs[static_cast<std::size_t>(run)].details;
      // The details are const behind a shared pointer, so a merged copy takes their place.
      slot = std::make_shared<const RunDetails>(Merged(slot, details));
    }
  }
  return log_changed;
}

// Keeps a reference to the log and positions in it: the log must outlive the finder, and its runs
// must not move meanwhile. LastRun is itself a valid position, hence the <=.
LogRunFinder::LogRunFinder(const Log& log) : log_(log) {
  for (int i = 0; i <= log.LastRun; ++i) {
    days_[log.runs.date[i]].push_back(i);
    const RunDetails* details = DetailsOf(log, i);
    if (!details) continue;
    // emplace keeps the first run when two carry the same number.
    if (details->strava_id) strava_.emplace(*details->strava_id, i);
    if (!details->source_digest.empty()) digests_[details->source_digest].push_back(i);
    if (details->start) starts_.emplace(details->start->utc, i);
  }
}

int LogRunFinder::Find(std::int32_t date, const FoundActivity& found, const RunDetails& details) const {
  if (details.strava_id) {
    const auto same = strava_.find(*details.strava_id);
    if (same != strava_.end()) return same->second;
  }
  // Reads the details unchecked, so it may be called only for runs from digests_, which all have
  // them.
  const auto start_of = [&](int i) -> const std::optional<StartTime>& { return DetailsOf(log_, i)->start; };
  if (!details.source_digest.empty()) {
    const auto same = digests_.find(details.source_digest);
    if (same != digests_.end()) {
      for (const int i : same->second) {
        // Several runs can come from one file, so the start picks among them; if either start is
        // unknown, the digest alone decides.
        if (!found.start || !start_of(i) ||
            std::llabs(start_of(i)->utc - *found.start) <= kSameStartSeconds) {
          return i;
        }
      }
    }
  }
  if (found.start) {
    // Both ends of the window count, as in SameStartRun. The earliest start in it with a fitting
    // distance wins, not the nearest.
    const auto from = starts_.lower_bound(*found.start - kSameStartSeconds);
    const auto to = starts_.upper_bound(*found.start + kSameStartSeconds);
    for (auto it = from; it != to; ++it) {
      if (SameStartRun(*found.start, found.hundredths, it->first, log_.runs.distance[it->second]))
        return it->second;
    }
  }
  const auto day = days_.find(date);
  if (day == days_.end()) return -1;
  for (const int i : day->second) {
    const RunDetails* known = DetailsOf(log_, i);
    // Two starts that differ are two runs, however alike the rest.
    if (found.start && known && known->start) continue;
    const int hundredths = log_.runs.distance[i];
    const int seconds = log_.runs.time[i];
    // The log's time may be the elapsed or the moving one, so either may match.
    if (SameRun(found.hundredths, found.seconds, hundredths, seconds) ||
        (found.moving_seconds && SameRun(found.hundredths, *found.moving_seconds, hundredths, seconds))) {
      return i;
    }
  }
  return -1;
}

}  // namespace pacery
