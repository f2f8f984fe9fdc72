#include "import/import_runs.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "store/csv_export.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/run_checks.h"

namespace pacery {

namespace {

constexpr std::int64_t kDistanceSlack = 2;  // hundredths of a mile
constexpr std::int64_t kTimeSlack = 2;      // seconds

bool Near(std::int64_t found, std::int64_t other, std::int64_t slack) {
  const std::int64_t gap = std::llabs(found - other);
  return gap <= slack || gap * 100 <= std::llabs(found);
}

// Why the log cannot hold a run on this day; empty when it can.
std::string DateFault(const CalendarDate& date) {
  if (date == CalendarDate{}) return "no date";
  if (date.year < kFirstYear) return "before " + std::to_string(kFirstYear);
  if (IsStorableDate(date.year, date.month, date.day)) return {};
  if (date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month)) {
    const std::int32_t last = LastStorableDateCode();
    return "after " + IsoDate(YearOf(last), MonthOf(last), DayOf(last));
  }
  return "no such day";
}

// The description a race is stored with: at most its first characters, blanks at its end
// of no account, and one of blanks alone no race (the race file would end there).
std::string StoredDescription(std::string_view race) {
  race = race.substr(0, static_cast<std::size_t>(kDescriptionLength));
  const std::size_t end = race.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(race.substr(0, end + 1));
}

// The runs of each day that a found run may be a duplicate of, by distance: the log's own and
// those of the files read before. A file's own runs join only once it has been judged whole.
class DuplicateFinder {
 public:
  explicit DuplicateFinder(const Log& log) {
    for (int i = 0; i <= log.LastRun; ++i) days_[log.runs.date[i]].emplace(log.runs.distance[i], log.runs.time[i]);
  }

  bool IsDuplicate(std::int32_t date, const FoundActivity& found) const {
    const auto day = days_.find(date);
    if (day == days_.end()) return false;
    const std::int64_t slack = std::max<std::int64_t>(kDistanceSlack, std::llabs(found.hundredths) / 100);
    const auto from = day->second.lower_bound(found.hundredths - slack);
    const auto to = day->second.upper_bound(found.hundredths + slack);
    return std::any_of(from, to, [&](const auto& run) {
      return SameRun(found.hundredths, found.seconds, static_cast<int>(run.first), run.second);
    });
  }

  void Add(const NewRun& run) { waiting_.push_back(run.run); }

  void FileDone() {
    for (const Run& run : waiting_) days_[run.date].emplace(run.distance, run.time);
    waiting_.clear();
  }

 private:
  std::map<std::int32_t, std::multimap<std::int64_t, int>> days_;
  std::vector<Run> waiting_;
};

// Whether the log would take the activity as a run on `date`; if not, why, unless the reader
// said so already.
bool Usable(const FoundActivity& found, std::int32_t& date, std::string& reason) {
  if (!found.skipped.empty()) return false;
  if (!found.is_run) reason = "not a run";
  if (reason.empty()) reason = DateFault(found.date);
  if (reason.empty()) reason = DistanceFault(found.hundredths);
  if (reason.empty()) reason = TimeFault(found.seconds, found.hundredths);
  if (!reason.empty()) return false;
  date = MakeDateCode(found.date.year, found.date.month, found.date.day);
  return true;
}

// A limit of the log's tables as a figure, without the blanks the mask leads a short one with.
std::string LimitText(int limit) {
  std::string text = FormatMask("#,###", limit);
  return text.erase(0, text.find_first_not_of(' '));
}

std::string CapacityReason(const Log& log, const std::vector<NewRun>& runs) {
  const auto races = std::count_if(runs.begin(), runs.end(), [](const NewRun& r) { return !r.race.empty(); });
  if (log.RunCount() + static_cast<long>(runs.size()) > kMaxRuns) {
    return "the log would pass its " + LimitText(kMaxRuns) + " runs";
  }
  if (log.RaceCount() + races > kMaxRaces) return "the log would pass its " + LimitText(kMaxRaces) + " races";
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

ImportPlan PlanImport(const Log& log, const std::vector<ReadFile>& files) {
  ImportPlan plan;
  DuplicateFinder duplicates(log);
  for (const ReadFile& file : files) {
    if (!file.result.readable) {
      ++plan.unreadable;
      continue;
    }
    for (const FoundActivity& found : file.result.activities) {
      JudgedActivity judged{&file, &found, Verdict::Skipped, {}};
      std::int32_t date = 0;
      const bool usable = Usable(found, date, judged.reason);
      if (usable && duplicates.IsDuplicate(date, found)) {
        judged.verdict = Verdict::Duplicate;
      } else if (usable) {
        judged.verdict = Verdict::Added;
        const NewRun run{{date, static_cast<std::int16_t>(found.hundredths), static_cast<std::int16_t>(found.seconds)},
                         StoredDescription(found.race)};
        duplicates.Add(run);
        plan.runs.push_back(run);
      }
      plan.activities.push_back(std::move(judged));
    }
    duplicates.FileDone();
  }
  if (plan.runs.empty()) return plan;
  plan.edit = InsertRuns(log, plan.runs);
  if (!plan.edit) Refuse(plan, CapacityReason(log, plan.runs));
  return plan;
}

void Refuse(ImportPlan& plan, const std::string& reason) {
  plan.refusal = reason;
  for (JudgedActivity& judged : plan.activities) {
    if (judged.verdict != Verdict::Added) continue;
    judged.verdict = Verdict::Skipped;
    judged.reason = reason;
  }
  plan.runs.clear();
  plan.edit.reset();
}

}  // namespace pacery
