#include "import/import_runs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "import/import_details.h"
#include "store/csv_export.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/run_checks.h"
#include "store/shoes.h"

namespace pacery {

namespace {

constexpr std::int64_t kDistanceSlack = 2;  // hundredths of a mile
constexpr std::int64_t kTimeSlack = 2;      // seconds

// The percentage is of `found`, so the order of the arguments matters. Multiplying the gap avoids
// a division that would round: for 1000 found, 1010 gives 10 * 100 <= 1000 and is near, while 1011
// gives 1100 and is not.
bool Near(std::int64_t found, std::int64_t other, std::int64_t slack) {
  const std::int64_t gap = std::llabs(found - other);
  return gap <= slack || gap * 100 <= std::llabs(found);
}

// A failure, saying why, when the log cannot hold a run on this day.
Status CheckDate(const CalendarDate& date) {
  if (date == CalendarDate{}) return Status::Failure("no date");
  if (date.year < kFirstYear) return Status::Failure("before " + std::to_string(kFirstYear));
  if (IsStorableDate(date.year, date.month, date.day)) return {};
  if (date.month >= 1 && date.month <= 12 && date.day >= 1 &&
      date.day <= DaysInMonth(date.year, date.month)) {
    const std::int32_t last = LastStorableDateCode();
    return Status::Failure("after " + IsoDate(YearOf(last), MonthOf(last), DayOf(last)));
  }
  return Status::Failure("no such day");
}

// The description a race is stored with, as the entry would take it: upper case, codes 32 to
// 126 (any other character, however many bytes UTF-8 gives it, one '?'), at most its first
// characters, blanks at its end of no account, and one of blanks alone no race (the race
// file would end there).
std::string StoredDescription(std::string_view race) {
  constexpr unsigned char kFirstCode = 32;
  constexpr unsigned char kLastCode = 126;
  constexpr unsigned char kUtf8Continuation = 0x80;
  constexpr unsigned char kUtf8ContinuationMask = 0xC0;
  std::string stored;
  for (const char c : race) {
    const auto code = static_cast<unsigned char>(c);
    if ((code & kUtf8ContinuationMask) == kUtf8Continuation) continue;
    stored += code >= kFirstCode && code <= kLastCode ? static_cast<char>(std::toupper(code)) : '?';
    if (stored.size() == static_cast<std::size_t>(kDescriptionLength)) break;
  }
  const std::size_t end = stored.find_last_not_of(' ');
  stored.resize(end == std::string::npos ? 0 : end + 1);
  return stored;
}

// What a found activity may be a duplicate of among the files read before (the log's runs
// are LogRunFinder's): their runs of each day by distance, and their activities by their
// start. A file's own activities join only once it has been judged whole.
class DuplicateFinder {
 public:
  // Null when the activity is new; else what it duplicates (its `file` null for the log).
  const ReadFile* const* Find(std::int32_t date, const FoundActivity& found) const {
    if (const auto* run = SameRunOfDay(date, found)) return run;
    return SameStart(found);
  }

  void Add(const ReadFile& file, const FoundActivity& found, const NewRun& run) {
    waiting_days_.push_back({run.run.date, run.run.distance, {run.run.time, found.start.has_value(), &file}});
    if (found.start) waiting_starts_.push_back({*found.start, {found.hundredths, &file}});
  }

  void FileDone() {
    for (const auto& [date, distance, run] : waiting_days_) days_[date].emplace(distance, run);
    for (const auto& [start, activity] : waiting_starts_) starts_.emplace(start, activity);
    // Without this the next file's end would enter the same runs again.
    waiting_days_.clear();
    waiting_starts_.clear();
  }

 private:
  struct KnownRun {
    int seconds = 0;
    bool started = false;  // whether its start is known, so that the start rule judges it
    const ReadFile* file = nullptr;
  };
  struct DayRun {
    std::int32_t date = 0;
    std::int64_t hundredths = 0;
    KnownRun run;
  };
  struct Started {
    std::int64_t hundredths = 0;
    const ReadFile* file = nullptr;
  };

  const ReadFile* const* SameRunOfDay(std::int32_t date, const FoundActivity& found) const {
    const auto day = days_.find(date);
    if (day == days_.end()) return nullptr;
    const std::int64_t slack = std::max<std::int64_t>(kDistanceSlack, std::llabs(found.hundredths) / 100);
    const auto from = day->second.lower_bound(found.hundredths - slack);
    const auto to = day->second.upper_bound(found.hundredths + slack);
    for (auto it = from; it != to; ++it) {
      if (found.start && it->second.started) continue;
      const int hundredths = static_cast<int>(it->first);
      const int seconds = it->second.seconds;
      if (SameRun(found.hundredths, found.seconds, hundredths, seconds) ||
          (found.moving_seconds && SameRun(found.hundredths, *found.moving_seconds, hundredths, seconds))) {
        return &it->second.file;
      }
    }
    return nullptr;
  }

  const ReadFile* const* SameStart(const FoundActivity& found) const {
    if (!found.start) return nullptr;
    const auto from = starts_.lower_bound(*found.start - kSameStartSeconds);
    const auto to = starts_.upper_bound(*found.start + kSameStartSeconds);
    for (auto it = from; it != to; ++it) {
      const std::int64_t gap = std::llabs(found.hundredths - it->second.hundredths);
      // The times are not compared here. With 1000 found, an earlier 1030 passes (3000 <= 3000)
      // and 1031 does not.
      if (gap * 100 <= kSameStartDistancePercent * std::llabs(found.hundredths)) return &it->second.file;
    }
    return nullptr;
  }

  std::map<std::int32_t, std::multimap<std::int64_t, KnownRun>> days_;
  std::multimap<std::int64_t, Started> starts_;
  std::vector<DayRun> waiting_days_;
  std::vector<std::pair<std::int64_t, Started>> waiting_starts_;
};

// The date the log would take the activity as a run on; a failure, saying why, when it would
// not take it (the reader's own reason, when it gave one).
Result<std::int32_t> RunDate(const FoundActivity& found, std::int64_t seconds, Units units) {
  if (!found.skipped.empty()) return Status::Failure(found.skipped);
  if (!found.is_run) return Status::Failure("not a run");
  if (Status date = CheckDate(found.date); !date.ok()) return date;
  if (Status distance = CheckDistance(found.hundredths, units); !distance.ok()) return distance;
  if (Status time = CheckTime(seconds, found.hundredths, units); !time.ok()) return time;
  return MakeDateCode(found.date.year, found.date.month, found.date.day);
}

std::string CapacityReason(const Log& log, const std::vector<NewRun>& runs) {
  const auto races = std::count_if(runs.begin(), runs.end(), [](const NewRun& r) { return !r.race.empty(); });
  if (log.RunCount() + static_cast<long>(runs.size()) > kMaxRuns) {
    return "the log would pass its " + GroupedCount(kMaxRuns) + " runs";
  }
  if (log.RaceCount() + races > kMaxRaces)
    return "the log would pass its " + GroupedCount(kMaxRaces) + " races";
  return "the log has no room for them";
}

}  // namespace

int ImportPlan::Added() const {
  return static_cast<int>(std::count_if(activities.begin(), activities.end(),
                                        [](const JudgedActivity& a) { return a.verdict == Verdict::Added; }));
}

bool SameRun(std::int64_t found_hundredths, std::int64_t found_seconds, int hundredths, int seconds) {
  return Near(found_hundredths, hundredths, kDistanceSlack) && Near(found_seconds, seconds, kTimeSlack);
}

ImportPlan PlanImport(const Log& log, const std::vector<ReadFile>& files, TimeChoice time, Units units) {
  ImportPlan plan;
  // Nothing read is nothing to judge, and no copy of the log to make for it.
  if (files.empty()) return plan;
  Log with_details = log;
  const LogRunFinder log_runs(log);
  DuplicateFinder duplicates;
  for (const ReadFile& file : files) {
    if (!file.result.ok()) {
      ++plan.unreadable;
      continue;
    }
    for (const FoundActivity& found : *file.result) {
      // A pair of a list of shoes joins the list; it is no activity to judge.
      if (found.names_a_pair) {
        PairNamed(with_details.shoes, found.gear, units);
        continue;
      }
      JudgedActivity judged{&file, &found, Verdict::Skipped, {}, ChosenSeconds(found, time), nullptr};
      const Result<std::int32_t> date = RunDate(found, judged.seconds, units);
      const bool usable = date.ok();
      if (!usable && found.skipped.empty()) judged.reason = date.Reason();
      // Only a run the log would take brings details to judge it by and to keep.
      RunDetails details = usable ? DetailsOfActivity(file, found) : RunDetails{};
      judged.log_run = usable ? log_runs.Find(*date, found, details) : -1;
      const ReadFile* const* duplicate =
          usable && judged.log_run < 0 ? duplicates.Find(*date, found) : nullptr;
      if (judged.log_run >= 0) {
        judged.verdict = Verdict::Duplicate;
      } else if (duplicate != nullptr) {
        judged.verdict = Verdict::Duplicate;
        judged.duplicate_of = *duplicate;
      } else if (usable) {
        judged.verdict = Verdict::Added;
        NameShoe(details, found, with_details.shoes, units);
        const NewRun run{
            {*date, static_cast<std::int16_t>(found.hundredths), static_cast<std::int16_t>(judged.seconds)},
            StoredDescription(found.race),
            std::make_shared<const RunDetails>(std::move(details))};
        duplicates.Add(file, found, run);
        plan.runs.push_back(run);
      }
      plan.activities.push_back(std::move(judged));
    }
    duplicates.FileDone();
  }
  plan.new_pairs = static_cast<int>(with_details.shoes.pairs.size() - log.shoes.pairs.size());
  const bool new_shoes = with_details.shoes != log.shoes;
  if (!MergeDuplicateDetails(plan, with_details, units) && plan.runs.empty() && !new_shoes) return plan;
  plan.edit = InsertRuns(with_details, plan.runs);
  if (!plan.edit) Refuse(plan, CapacityReason(log, plan.runs));
  return plan;
}

void Refuse(ImportPlan& plan, const std::string& reason) {
  plan.accepted = Status::Failure(reason);
  for (JudgedActivity& judged : plan.activities) {
    if (judged.verdict != Verdict::Added) continue;
    judged.verdict = Verdict::Skipped;
    judged.reason = reason;
  }
  plan.runs.clear();
  plan.edit.reset();
}

}  // namespace pacery
