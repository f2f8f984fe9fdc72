/*
 * Works out how far each pair of shoes has gone and carries out the changes of the shoe list. A
 * pair stores only its distance before the log and its limit; the rest is added up again at each
 * call from the runs whose details name its number. The sums are in millimetres, WearStage sets
 * them against the limit, and the two notices turn stages into words. Names pass through ShoeName
 * before they are compared or stored, so a typed name and a kept one meet in the same form.
 */
#include "store/shoes.h"

#include <algorithm>
#include <map>

#include "store/format.h"
#include "store/run_text.h"

namespace pacery {

namespace {

// The stages of wear, in tenths of the limit.
constexpr std::int64_t kWarningTenths = 9;
constexpr std::int64_t kWornOutTenths = 10;
constexpr int kWarned = 1;
constexpr int kWornOut = 2;

std::int64_t MillimetresPerUnit(Units units) {
  return units == Units::Kilometres ? kMillimetresPerKilometre : kMillimetresPerMile;
}

// Only a to z change. Other bytes stay as they are, so text already turned into Cp437 keeps its
// accented characters.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// How far run i went, as a pair counts it: a run typed in kilometres counts as typed, so a
// limit in km is met where it is.
std::int64_t RunMillimetres(const Log& log, int i) {
  // An 8 km run is kept as 497 hundredths of a mile, which alone would count as 7,998,440 mm; the
  // exact 8,000,000 mm is taken while it still agrees with the run. Over a hundred such runs the
  // difference would be 156 m.
  return ExactMillimetres(log, i).value_or(
      MillimetresOfHundredths(log.runs.distance[static_cast<std::size_t>(i)]));
}

// What each pair of the list has gone, before the log and in its runs together, in one pass
// over the runs: by the pair's number.
std::map<std::uint32_t, std::int64_t> MillimetresOfPairs(const Log& log) {
  std::map<std::uint32_t, std::int64_t> millimetres;
  // Each pair gets an entry even when no run names it; the notices rely on this when they look
  // pairs up with at().
  for (const ShoePair& pair : log.shoes.pairs) millimetres.emplace(pair.id, pair.before_millimetres);
  for (int i = 0; i <= log.LastRun; ++i) {
    const RunDetails* details = DetailsOf(log, i);
    if (!details || !details->shoe) continue;
    // A run may name a number the list does not have; it is passed over, so the map holds the
    // list's pairs only.
    const auto pair = millimetres.find(*details->shoe);
    if (pair != millimetres.end()) pair->second += RunMillimetres(log, i);
  }
  return millimetres;
}

}  // namespace

// The pointer leads into the list's own vector: adding or deleting a pair can leave it dangling.
const ShoePair* FindShoe(const ShoeList& shoes, std::uint32_t id) {
  const auto found = std::find_if(shoes.pairs.begin(), shoes.pairs.end(),
                                  [id](const ShoePair& pair) { return pair.id == id; });
  return found == shoes.pairs.end() ? nullptr : &*found;
}

ShoePair* FindShoe(ShoeList& shoes, std::uint32_t id) {
  // The cast to const picks the other overload, without which this would call itself for ever.
  // Casting const away again is allowed because the list came in as non-const.
  return const_cast<ShoePair*>(FindShoe(static_cast<const ShoeList&>(shoes), id));
}

const ShoePair* ShoeNamed(const ShoeList& shoes, std::string_view name) {
  // The name is cut as it would be stored, so a longer typed name finds the pair that kept its
  // first 30 characters.
  const std::string folded = FoldedForSearch(ShoeName(name));
  for (const ShoePair& pair : shoes.pairs) {
    if (FoldedForSearch(pair.name) == folded) return &pair;
  }
  return nullptr;
}

const ShoePair* ShoeOfRun(const Log& log, int i) {
  const RunDetails* details = DetailsOf(log, i);
  return details && details->shoe ? FindShoe(log.shoes, *details->shoe) : nullptr;
}

ShoeFigures FiguresOf(const Log& log, std::uint32_t id) {
  ShoeFigures figures;
  std::int64_t run_millimetres = 0;
  for (int i = 0; i <= log.LastRun; ++i) {
    const RunDetails* details = DetailsOf(log, i);
    // An empty shoe equals no number, so runs without a pair drop out here too.
    if (!details || details->shoe != id) continue;
    ++figures.runs;
    figures.hundredths += log.runs.distance[static_cast<std::size_t>(i)];
    run_millimetres += RunMillimetres(log, i);
    // Runs stand oldest first: the first date found stays, while last_date is overwritten up to
    // the latest run.
    if (figures.first_date == 0) figures.first_date = log.runs.date[static_cast<std::size_t>(i)];
    figures.last_date = log.runs.date[static_cast<std::size_t>(i)];
  }
  const ShoePair* pair = FindShoe(log.shoes, id);
  // A number the list does not have still gets the figures of the runs that name it, with nothing
  // before the log.
  figures.millimetres = (pair ? pair->before_millimetres : 0) + run_millimetres;
  return figures;
}

std::optional<std::uint32_t> PairForNewRun(const Log& log) {
  const auto in_use = [&](std::uint32_t id) {
    const ShoePair* pair = FindShoe(log.shoes, id);
    return pair && !pair->retired;
  };
  if (log.shoes.default_pair && in_use(*log.shoes.default_pair)) return log.shoes.default_pair;
  for (int i = log.LastRun; i >= 0; --i) {
    const RunDetails* details = DetailsOf(log, i);
    // The search ends at the latest run that names a pair, even if that pair is retired or gone:
    // an older run's pair is not taken instead.
    if (details && details->shoe) return in_use(*details->shoe) ? details->shoe : std::nullopt;
  }
  return std::nullopt;
}

std::string ShoeName(std::string_view text) {
  return FirstCharacters(OneLineName(text), kMaxShoeNameCharacters);
}

Status ShoeNameRefusal(const ShoeList& shoes, std::string_view name, std::optional<std::uint32_t> except) {
  if (ShoeName(name).empty()) return Status::Failure("NO NAME");
  const ShoePair* same = ShoeNamed(shoes, name);
  // Without `except` the comparison holds for every number, so a match of any pair refuses. With
  // it, pair 3 may take its own name again, for instance in other capitals.
  if (same && same->id != except) return Status::Failure("A PAIR HAS THAT NAME");
  // A rename does not lengthen the list, so a full list refuses new pairs only.
  if (!except && shoes.pairs.size() >= static_cast<std::size_t>(kMaxShoes))
    return Status::Failure("THE LIST HOLDS " + std::to_string(kMaxShoes) + " PAIRS");
  return {};
}

std::uint32_t AddShoe(ShoeList& shoes, std::string_view name, Units units) {
  std::uint32_t id = 1;
  // One above the highest number in the list: 1, 2 and 5 give 6, and an empty list gives 1.
  for (const ShoePair& pair : shoes.pairs) id = std::max(id, pair.id + 1);
  ShoePair pair;
  pair.id = id;
  pair.name = ShoeName(name);
  pair.limit_millimetres =
      MillimetresOf(units == Units::Kilometres ? kDefaultLimitKilometres : kDefaultLimitMiles, units);
  shoes.pairs.push_back(std::move(pair));
  return id;
}

std::optional<std::uint32_t> PairNamed(ShoeList& shoes, std::string_view name, Units units) {
  if (const ShoePair* pair = ShoeNamed(shoes, name)) return pair->id;
  // No pair has the name at this point, so only an empty name or a full list can refuse.
  if (!ShoeNameRefusal(shoes, name).ok()) return std::nullopt;
  return AddShoe(shoes, name, units);
}

Status DeletionRefusal(const Log& log, std::uint32_t id) {
  const ShoeFigures figures = FiguresOf(log, id);
  if (figures.runs > 0) {
    return Status::Failure(GroupedCount(figures.runs) +
                           (figures.runs == 1 ? " RUN NAMES IT" : " RUNS NAME IT") + ": RETIRE IT");
  }
  // Details set aside belong to no run in the table, so FiguresOf has not counted them.
  for (const AsideDetails& aside : log.details_file.aside) {
    if (aside.details.shoe == id) return Status::Failure("DETAILS KEPT ASIDE NAME IT");
  }
  return {};
}

void DeleteShoe(ShoeList& shoes, std::uint32_t id) {
  std::erase_if(shoes.pairs, [id](const ShoePair& pair) { return pair.id == id; });
  // The chosen pair must not go on naming a number that has left the list.
  if (shoes.default_pair == id) shoes.default_pair.reset();
}

void ToggleRetired(ShoeList& shoes, std::uint32_t id) {
  ShoePair* pair = FindShoe(shoes, id);
  if (!pair) return;
  pair->retired = !pair->retired;
  // Bringing a pair back does not make it the chosen one again.
  if (pair->retired && shoes.default_pair == id) shoes.default_pair.reset();
}

std::int64_t WholeUnits(std::int64_t millimetres, Units units) {
  return millimetres / MillimetresPerUnit(units);
}

std::int64_t MillimetresOf(std::int64_t whole_units, Units units) {
  return whole_units * MillimetresPerUnit(units);
}

std::int64_t MillimetresOfHundredths(std::int64_t hundredths) {
  return (hundredths * kMillimetresPerMile + 50) / 100;
}

int WearStage(std::int64_t millimetres, std::int64_t limit_millimetres) {
  // Without this, a limit of 0 would make a pair worn out before its first step.
  if (limit_millimetres <= 0) return 0;
  // Both sides are in tenths, so no fraction is lost: with a limit of 800 km, stage 1 starts at
  // 720 km and stage 2 at 800 km. The further stage is tested first, as a distance past the limit
  // passes both tests.
  if (millimetres * 10 >= limit_millimetres * kWornOutTenths) return kWornOut;
  if (millimetres * 10 >= limit_millimetres * kWarningTenths) return kWarned;
  return 0;
}

std::string WearWords(const ShoePair& pair, std::int64_t millimetres, Units units) {
  // The limit to the nearest whole unit: 500 miles set in miles shows as 500 in miles, as 804 in km.
  const std::int64_t per_unit = MillimetresPerUnit(units);
  const std::int64_t limit = (pair.limit_millimetres + per_unit / 2) / per_unit;
  return Upper(Cp437Of(pair.name)) + ": " + GroupedCount(WholeUnits(millimetres, units)) + " OF " +
         GroupedCount(limit) + (units == Units::Kilometres ? " KM" : " MILES");
}

std::string WearNotice(const Log& before, const Log& after, Units units) {
  std::string notice;
  const std::map<std::uint32_t, std::int64_t> gone_before = MillimetresOfPairs(before);
  const std::map<std::uint32_t, std::int64_t> gone_after = MillimetresOfPairs(after);
  for (const ShoePair& pair : after.shoes.pairs) {
    if (pair.retired) continue;
    const std::int64_t now = gone_after.at(pair.id);
    const ShoePair* earlier = FindShoe(before.shoes, pair.id);
    // Each stage uses its own log's limit, so a lowered limit can bring a notice too. A pair new
    // to the list starts from stage 0. With a limit of 800 km, going from 715 to 725 km is told,
    // from 725 to 735 km is not.
    const int stage_before = earlier ? WearStage(gone_before.at(pair.id), earlier->limit_millimetres) : 0;
    if (WearStage(now, pair.limit_millimetres) > stage_before)
      notice += (notice.empty() ? "" : "  ") + WearWords(pair, now, units);
  }
  return notice;
}

std::string WornOutNotice(const Log& log, Units units) {
  std::string notice;
  const std::map<std::uint32_t, std::int64_t> gone = MillimetresOfPairs(log);
  for (const ShoePair& pair : log.shoes.pairs) {
    const std::int64_t now = gone.at(pair.id);
    // Pairs at the warning stage are left out here; WearNotice tells of them when they reach it.
    if (!pair.retired && WearStage(now, pair.limit_millimetres) == kWornOut)
      notice += (notice.empty() ? "" : "  ") + WearWords(pair, now, units);
  }
  return notice;
}

}  // namespace pacery
