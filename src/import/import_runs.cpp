#include "import/import_runs.h"

#include <algorithm>
#include <cstdlib>
#include <map>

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

std::string IsoDate(std::int32_t code) {
  return std::to_string(YearOf(code)) + "-" + TwoDigits(MonthOf(code)) + "-" + TwoDigits(DayOf(code));
}

// Why the log cannot hold a run on this day; empty when it can.
std::string DateFault(const LocalDate& date) {
  if (date == LocalDate{}) return "no date";
  if (date.year < kFirstYear) return "before " + std::to_string(kFirstYear);
  if (IsStorableDate(date.year, date.month, date.day)) return {};
  if (date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month)) {
    return "after " + IsoDate(LastStorableDateCode());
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

struct DayRun {
  int hundredths;
  int seconds;
  std::size_t file;  // the file it came from; the log's own runs come from none
};

constexpr std::size_t kFromTheLog = static_cast<std::size_t>(-1);

class DuplicateFinder {
 public:
  explicit DuplicateFinder(const Log& log) {
    for (int i = 0; i <= log.LastRun; ++i) {
      days_[log.runs.date[i]].push_back({log.runs.distance[i], log.runs.time[i], kFromTheLog});
    }
  }

  // Another file's run or the log's own: runs of one file never make each other duplicates.
  bool IsDuplicate(std::int32_t date, const FoundActivity& found, std::size_t file) const {
    const auto day = days_.find(date);
    if (day == days_.end()) return false;
    return std::any_of(day->second.begin(), day->second.end(), [&](const DayRun& other) {
      return other.file != file && SameRun(found.hundredths, found.seconds, other.hundredths, other.seconds);
    });
  }

  void Add(std::int32_t date, const NewRun& run, std::size_t file) {
    days_[date].push_back({run.run.distance, run.run.time, file});
  }

 private:
  std::map<std::int32_t, std::vector<DayRun>> days_;
};

std::string Fault(const FoundActivity& found, std::int32_t& date) {
  if (!found.skipped.empty()) return found.skipped;
  if (!found.is_run) return "not a run";
  if (std::string fault = DateFault(found.date); !fault.empty()) return fault;
  if (const std::string_view fault = DistanceFault(found.hundredths); !fault.empty()) return std::string(fault);
  if (const std::string_view fault = TimeFault(found.seconds, found.hundredths); !fault.empty()) {
    return std::string(fault);
  }
  date = MakeDateCode(found.date.year, found.date.month, found.date.day);
  return {};
}

std::string CapacityReason(const Log& log, const std::vector<NewRun>& runs) {
  const auto races = std::count_if(runs.begin(), runs.end(), [](const NewRun& r) { return !r.race.empty(); });
  if (log.RunCount() + static_cast<long>(runs.size()) > kMaxRuns) {
    return "the log would pass its " + FormatMask("#,###", kMaxRuns) + " runs";
  }
  if (log.RaceCount() + races > kMaxRaces) return "the log would pass its " + FormatMask("#,###", kMaxRaces) + " races";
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
  for (std::size_t f = 0; f < files.size(); ++f) {
    const ReadFile& file = files[f];
    if (!file.result.readable) {
      ++plan.unreadable;
      continue;
    }
    for (const FoundActivity& found : file.result.activities) {
      JudgedActivity judged{found, file.name, Verdict::Skipped, {}};
      std::int32_t date = 0;
      judged.reason = Fault(found, date);
      if (judged.reason.empty() && duplicates.IsDuplicate(date, found, f)) {
        judged.verdict = Verdict::Duplicate;
      } else if (judged.reason.empty()) {
        judged.verdict = Verdict::Added;
        const NewRun run{{date, static_cast<std::int16_t>(found.hundredths), static_cast<std::int16_t>(found.seconds)},
                         StoredDescription(found.race)};
        duplicates.Add(date, run, f);
        plan.runs.push_back(run);
      }
      plan.activities.push_back(std::move(judged));
    }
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
