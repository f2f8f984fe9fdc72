#include "store/merge.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>

#include "store/datafiles.h"
#include "store/details_file.h"
#include "store/format.h"
#include "store/shoes.h"

namespace pacery {

namespace {

constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;
// How many kept runs the status box names (it has room for one) before it counts the rest.
constexpr std::size_t kKeptNamed = 1;

// One run as one copy of the log holds it.
struct Version {
  Run run;
  std::string race;
  DetailsRef details;
  std::string key;
};

std::string RecordOf(const Run& run) { return RunRecord(run.date, run.distance, run.time); }

std::vector<Version> Versions(const Log& log) {
  std::vector<std::string> races(static_cast<std::size_t>(log.RunCount()));
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = log.races.run[r];
    if (run >= 0 && run <= log.LastRun) races[static_cast<std::size_t>(run)] = log.races.description[r];
  }
  std::vector<Version> versions;
  versions.reserve(races.size());
  for (int i = 0; i <= log.LastRun; ++i) {
    versions.push_back({Run{log.runs.date[i], log.runs.distance[i], log.runs.time[i]},
                        std::move(races[static_cast<std::size_t>(i)]), log.runs.details[i],
                        MergeKey(log, i)});
  }
  return versions;
}

std::optional<std::int64_t> ChangedAt(const Version& v) {
  return v.details ? v.details->changed_utc : std::nullopt;
}

// Both none, or alike.
bool SameDetails(const RunDetails* a, const RunDetails* b) { return a == b || (a && b && *a == *b); }

bool SameVersion(const Version& a, const Version& b) {
  return RecordOf(a.run) == RecordOf(b.run) && a.race == b.race &&
         SameDetails(a.details.get(), b.details.get());
}

// The later change of one run. Without one, the run that has details (an import brought
// them) wins over the same run without; a tie goes by the computer's name, then by the run
// itself, so that both computers, merging each other's copy, choose alike.
const Version& Later(const Version& a, const Version& b) {
  const auto order = [](const Version& v) {
    return std::make_tuple(ChangedAt(v).value_or(LLONG_MIN), v.details != nullptr,
                           v.details ? v.details->changed_host : std::string(), RecordOf(v.run), v.race);
  };
  return order(b) > order(a) ? b : a;
}

// For each run of `here`, the run of `other` that is the same run, or -1: by Strava activity
// first, then by key, the k-th of a key with the k-th.
std::vector<int> Match(const std::vector<Version>& here, const std::vector<Version>& other) {
  std::vector<int> match(here.size(), -1);
  std::vector<bool> taken(other.size(), false);
  std::unordered_map<std::uint64_t, int> by_strava;
  for (std::size_t j = 0; j < other.size(); ++j) {
    if (other[j].details && other[j].details->strava_id)
      by_strava.emplace(*other[j].details->strava_id, static_cast<int>(j));
  }
  for (std::size_t i = 0; i < here.size(); ++i) {
    if (!here[i].details || !here[i].details->strava_id) continue;
    const auto found = by_strava.find(*here[i].details->strava_id);
    if (found == by_strava.end() || taken[static_cast<std::size_t>(found->second)]) continue;
    match[i] = found->second;
    taken[static_cast<std::size_t>(found->second)] = true;
  }
  std::map<std::string, std::deque<int>> by_key;
  for (std::size_t j = 0; j < other.size(); ++j) {
    if (!taken[j]) by_key[other[j].key].push_back(static_cast<int>(j));
  }
  for (std::size_t i = 0; i < here.size(); ++i) {
    if (match[i] >= 0) continue;
    std::deque<int>& same = by_key[here[i].key];
    if (same.empty()) continue;
    match[i] = same.front();
    same.pop_front();
  }
  return match;
}

enum class Fate { Live, Deleted, KeptOverDeletion };

// What the other computer's deletions make of a run only this copy holds: deleted when it
// was deleted as this copy has it (never changed since, or changed by that same change);
// kept over the deletion when it was changed here.
Fate FateOf(const Version& v, const std::vector<DeletedRun>& deletions) {
  bool deleted_there = false;
  for (const DeletedRun& deletion : deletions) {
    if (deletion.key != v.key) continue;
    if (!ChangedAt(v) || ChangedAt(v) == deletion.changed_utc) return Fate::Deleted;
    deleted_there = true;
  }
  return deleted_there ? Fate::KeptOverDeletion : Fate::Live;
}

// A run as the merge puts it in, and whether both copies held it.
struct Placed {
  Version version;
  bool in_both = false;
};

// The order of runs of one day that only one copy held: by their starts where known, else
// by their records, the same on both computers whichever merges.
auto DayOrder(const Placed& p) {
  const RunDetails* d = p.version.details.get();
  const bool started = d && d->start;
  return std::make_tuple(p.version.run.date, started ? 0 : 1, started ? d->start->utc : 0,
                         RecordOf(p.version.run));
}

// The runs in date order. A day where the merge brings runs only one copy held is put in one
// order whichever computer merges; a day both copies hold alike keeps this copy's order.
std::vector<NewRun> InDateOrder(std::vector<Placed> placed) {
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.version.run.date < b.version.run.date; });
  for (auto day = placed.begin(); day != placed.end();) {
    const auto end = std::find_if(
        day, placed.end(), [&](const Placed& p) { return p.version.run.date != day->version.run.date; });
    if (std::any_of(day, end, [](const Placed& p) { return !p.in_both; })) {
      std::stable_sort(day, end, [](const Placed& a, const Placed& b) { return DayOrder(a) < DayOrder(b); });
    }
    day = end;
  }
  std::vector<NewRun> runs;
  runs.reserve(placed.size());
  for (const Placed& p : placed) runs.emplace_back(p.version.run, p.version.race, p.version.details);
  return runs;
}

template <typename T, typename Same>
void AddMissing(std::vector<T>& into, const std::vector<T>& from, Same same) {
  for (const T& item : from) {
    if (std::none_of(into.begin(), into.end(), [&](const T& kept) { return same(kept, item); }))
      into.push_back(item);
  }
}

// Both copies' deletions, details set aside and entries this Pacery does not know, each once.
// Entries of kinds it does not read are united byte for byte; the shoes by UniteShoes.
DetailsFileState UnitedFile(const DetailsFileState& here, const DetailsFileState& other) {
  DetailsFileState united = here;
  AddMissing(united.deleted, other.deleted, std::equal_to<DeletedRun>());
  AddMissing(united.aside, other.aside, [](const AsideDetails& a, const AsideDetails& b) {
    return a.run == b.run && a.details == b.details;
  });
  AddMissing(united.kept_entries, other.kept_entries, std::equal_to<std::string>());
  return united;
}

// The shoes of both copies in `shoes`: a pair of the other copy is this one's pair of its name
// (retired when either retired it), else a pair added, under its own number when this list
// has none such, else under a new one. The numbers the other copy's runs take.
std::map<std::uint32_t, std::uint32_t> UniteShoes(ShoeList& shoes, const ShoeList& other) {
  std::uint32_t next = 1;
  for (const ShoeList* list : {static_cast<const ShoeList*>(&shoes), &other}) {
    for (const ShoePair& pair : list->pairs) next = std::max(next, pair.id + 1);
  }
  std::map<std::uint32_t, std::uint32_t> number_of;
  for (const ShoePair& pair : other.pairs) {
    if (const ShoePair* named = ShoeNamed(shoes, pair.name)) {
      ShoePair* same = FindShoe(shoes, named->id);
      same->retired = same->retired || pair.retired;
      number_of[pair.id] = same->id;
      continue;
    }
    ShoePair added = pair;
    if (FindShoe(shoes, pair.id)) added.id = next++;
    number_of[pair.id] = added.id;
    shoes.pairs.push_back(std::move(added));
  }
  return number_of;
}

// The other copy's runs with the numbers its pairs have in the united list.
void Renumber(std::vector<Version>& versions, const std::map<std::uint32_t, std::uint32_t>& number_of) {
  for (Version& v : versions) {
    if (!v.details || !v.details->shoe) continue;
    const auto to = number_of.find(*v.details->shoe);
    if (to == number_of.end() || to->second == *v.details->shoe) continue;
    RunDetails renumbered = *v.details;
    renumbered.shoe = to->second;
    v.details = std::make_shared<const RunDetails>(std::move(renumbered));
  }
}

}  // namespace

std::string MergeKey(const Log& log, int i) {
  const RunDetails* details = DetailsOf(log, i);
  if (details && !details->origin.empty()) return details->origin;
  return RunRecord(log.runs.date[i], log.runs.distance[i], log.runs.time[i]);
}

void RememberChange(LogEdit& edit, const Log& before, int q, const ChangeStamp& stamp) {
  // A change that keeps everything changes nothing to merge either.
  const auto race_of = [q](const Log& log) {
    const int r = RaceOfRun(log, q);
    return r >= 0 ? log.races.description[r] : std::string();
  };
  const auto record_of = [q](const Log& log) {
    return RunRecord(log.runs.date[q], log.runs.distance[q], log.runs.time[q]);
  };
  const RunDetails* had = DetailsOf(edit.log, q);
  if (record_of(before) == record_of(edit.log) && race_of(before) == race_of(edit.log) &&
      SameDetails(DetailsOf(before, q), had))
    return;
  RunDetails details = had ? *had : RunDetails{};
  details.origin = MergeKey(before, q);
  details.changed_utc = stamp.utc;
  details.changed_host = stamp.host;
  SetDetails(edit.log, q, std::move(details));
}

void RememberDeletion(LogEdit& edit, const Log& before, int q, const ChangeStamp& stamp) {
  std::vector<DeletedRun>& deleted = edit.log.details_file.deleted;
  const std::int64_t forgotten = stamp.utc - std::int64_t{kDeletionsKeptDays} * kSecondsPerDay;
  std::erase_if(deleted, [forgotten](const DeletedRun& d) { return d.deleted_utc < forgotten; });
  const RunDetails* details = DetailsOf(before, q);
  deleted.push_back(
      {MergeKey(before, q), details ? details->changed_utc : std::nullopt, stamp.utc, stamp.host});
}

LogChange Rewriting(const Log& log, const Log& merged) {
  LogChange change;
  change.AddRuns(merged, 0, std::max(log.LastRun, merged.LastRun));
  change.AddRaces(merged, 0, std::max(log.LastRace, merged.LastRace));
  return change;
}

bool HasItsOwnRaces(const Log& log) {
  return !log.details_file.races_crc || *log.details_file.races_crc == RacesCrc(log);
}

Log WithRacesOf(const Log& log, const Log& from) {
  std::map<std::string, std::deque<std::string>> races_by_key;
  for (const Version& v : Versions(from)) races_by_key[v.key].push_back(v.race);
  std::vector<NewRun> runs;
  for (Version& v : Versions(log)) {
    std::deque<std::string>& races = races_by_key[v.key];
    v.race = races.empty() ? std::string() : std::move(races.front());
    if (!races.empty()) races.pop_front();
    runs.emplace_back(v.run, v.race, v.details);
  }
  std::optional<LogEdit> rebuilt = InsertRuns(Log{}, runs);
  if (!rebuilt) return log;
  rebuilt->log.details_file = log.details_file;
  rebuilt->log.shoes = log.shoes;
  return std::move(rebuilt->log);
}

MergeOutcome MergeLogs(const Log& log, const Log& other) {
  const std::vector<Version> here = Versions(log);
  ShoeList shoes = log.shoes;
  std::vector<Version> there = Versions(other);
  Renumber(there, UniteShoes(shoes, other.shoes));
  const std::vector<int> match = Match(here, there);
  std::vector<bool> matched(there.size(), false);
  MergeOutcome outcome;
  std::vector<Placed> placed;
  const auto keep = [&placed](const Version& v, bool in_both = false) { placed.push_back({v, in_both}); };

  for (std::size_t i = 0; i < here.size(); ++i) {
    if (match[i] >= 0) {
      matched[static_cast<std::size_t>(match[i])] = true;
      const Version& chosen = Later(here[i], there[static_cast<std::size_t>(match[i])]);
      if (!SameVersion(chosen, here[i])) ++outcome.merged_runs;
      keep(chosen, true);
      continue;
    }
    switch (FateOf(here[i], other.details_file.deleted)) {
      case Fate::Deleted:
        ++outcome.merged_runs;
        break;
      case Fate::KeptOverDeletion:
        outcome.kept_runs.push_back(RunWords(here[i].run.date, here[i].run.distance, here[i].run.time));
        keep(here[i]);
        break;
      case Fate::Live:
        keep(here[i]);
        break;
    }
  }
  for (std::size_t j = 0; j < there.size(); ++j) {
    if (matched[j]) continue;
    const Fate fate = FateOf(there[j], log.details_file.deleted);
    if (fate == Fate::Deleted) continue;
    if (fate == Fate::KeptOverDeletion)
      outcome.kept_runs.push_back(RunWords(there[j].run.date, there[j].run.distance, there[j].run.time));
    ++outcome.merged_runs;
    keep(there[j]);
  }

  const std::vector<NewRun> runs = InDateOrder(std::move(placed));
  std::optional<LogEdit> built = InsertRuns(Log{}, runs);
  if (!built) {
    outcome.too_large = true;
    outcome.edit = {log, {}};
    return outcome;
  }
  outcome.edit.log = std::move(built->log);
  outcome.edit.log.details_file = UnitedFile(log.details_file, other.details_file);
  outcome.edit.log.shoes = std::move(shoes);
  const Log& merged = outcome.edit.log;
  // A copy that brings nothing new leaves the files as they are.
  if (outcome.merged_runs == 0 && outcome.kept_runs.empty() && EncodeDetails(merged) == EncodeDetails(log))
    return outcome;
  outcome.edit.change = Rewriting(log, merged);
  return outcome;
}

std::string MergeNotice(const MergeOutcome& outcome) {
  if (outcome.too_large) {
    return "NOT MERGED: WITH THE COPY FROM ANOTHER COMPUTER THE LOG WOULD HOLD MORE THAN " +
           GroupedCount(kMaxRuns) + " RUNS OR " + GroupedCount(kMaxRaces) + " RACES";
  }
  std::string text = "MERGED " + GroupedCount(outcome.merged_runs) +
                     (outcome.merged_runs == 1 ? " RUN" : " RUNS") + " FROM ANOTHER COMPUTER";
  if (outcome.kept_runs.empty()) return text;
  text += "; KEPT OVER A DELETION: ";
  for (std::size_t k = 0; k < outcome.kept_runs.size() && k < kKeptNamed; ++k)
    text += (k == 0 ? "" : ", ") + outcome.kept_runs[k];
  if (outcome.kept_runs.size() > kKeptNamed)
    text += " AND " + GroupedCount(static_cast<long long>(outcome.kept_runs.size() - kKeptNamed)) + " MORE";
  return text;
}

}  // namespace pacery
