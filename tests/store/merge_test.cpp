// Two copies of one log, changed apart on two computers, merged run by run: each run once,
// the latest change of a run winning, a deletion holding while the other computer left the
// run alone, a run changed on one and deleted on the other kept and named. Both computers,
// each merging the other's copy, come to the same log.
#include "store/merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "store/dates.h"
#include "store/details_file.h"
#include "store/shoes.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Describe;

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kNoon = 1'798'000'000;  // the stamps of the changes below

Run On(int day, int hundredths, int seconds = 2400) {
  return {MakeDateCode(2026, 12, day), static_cast<std::int16_t>(hundredths),
          static_cast<std::int16_t>(seconds)};
}

// The log both computers start from: four runs, the second a race.
Log Base() {
  Log log;
  const std::pair<Run, std::string> runs[] = {
      {On(1, 500), ""}, {On(3, 620, 2800), "CITY 10K"}, {On(5, 800, 3900), ""}, {On(7, 1000, 4800), ""}};
  for (const auto& [run, race] : runs) log = AddRun(log, run, race).log;
  return log;
}

int IndexOn(const Log& log, int day) {
  for (int i = 0; i <= log.LastRun; ++i) {
    if (log.runs.date[i] == MakeDateCode(2026, 12, day)) return i;
  }
  return -1;
}

// What a runner does on one computer, stamped at `at` on `host`.
Log Added(const Log& log, Run run, std::string race = {}) { return AddRun(log, run, race).log; }
Log Changed(const Log& log, int day, Run run, std::int64_t at, const std::string& host,
            std::string race = {}) {
  const int q = IndexOn(log, day);
  LogEdit edit = ChangeRun(log, q, run, race);
  RememberChange(edit, log, q, {at, host});
  return edit.log;
}
Log Deleted(const Log& log, int day, std::int64_t at, const std::string& host) {
  const int q = IndexOn(log, day);
  LogEdit edit = DeleteRun(log, q);
  RememberDeletion(edit, log, q, {at, host});
  return edit.log;
}

// The runs of a log as "DAY miles time [race]", in order.
std::string RunsOf(const Log& log) {
  std::string text;
  for (int i = 0; i <= log.LastRun; ++i) {
    text += std::to_string(log.runs.date[i] % 100) + " " + std::to_string(log.runs.distance[i]) + " " +
            std::to_string(log.runs.time[i]);
    const int r = RaceOfRun(log, i);
    if (r >= 0) text += " " + log.races.description[r];
    text += "; ";
  }
  return text;
}

// A log is large: each case makes its two copies on the heap, one case at a time.
using MakeLog = std::function<Log()>;

void Check(const std::string& name, const MakeLog& make_here, const MakeLog& make_there,
           const std::string& runs, int merged, const std::vector<std::string>& kept) {
  const auto here_log = std::make_unique<const Log>(make_here());
  const auto there_log = std::make_unique<const Log>(make_there());
  const auto here = std::make_unique<const MergeOutcome>(MergeLogs(*here_log, *there_log));
  EXPECT_EQ(RunsOf(here->edit.log), runs) << name;
  EXPECT_EQ(here->merged_runs, merged) << name;
  EXPECT_EQ(here->kept_runs, kept) << name;
  // The other computer, merging this one's copy, holds the same log.
  const auto there = std::make_unique<const MergeOutcome>(MergeLogs(*there_log, *here_log));
  EXPECT_EQ(Describe(there->edit.log), Describe(here->edit.log)) << name;
  // Merging the same copy again changes nothing more (a merge cut short is done again).
  const auto again = std::make_unique<const MergeOutcome>(MergeLogs(here->edit.log, *there_log));
  EXPECT_EQ(RunsOf(again->edit.log), runs) << name;
  EXPECT_EQ(again->merged_runs, 0) << name;
  if (kept.empty()) {
    EXPECT_TRUE(again->edit.change.Empty()) << name;
  }
}

TEST(MergeTest, TheRulesRunByRunAndBothComputersAgree) {
  const std::string all = "1 500 2400; 3 620 2800 CITY 10K; 5 800 3900; 7 1000 4800; ";
  Check(
      "added on both", [] { return Added(Base(), On(9, 300)); }, [] { return Added(Base(), On(10, 400)); },
      all + "9 300 2400; 10 400 2400; ", 1, {});
  Check(
      "the same run typed on both", [] { return Added(Base(), On(9, 300)); },
      [] { return Added(Base(), On(9, 300)); }, all + "9 300 2400; ", 0, {});
  Check("changed there", Base, [] { return Changed(Base(), 5, On(5, 850, 3900), kNoon, "desktop"); },
        "1 500 2400; 3 620 2800 CITY 10K; 5 850 3900; 7 1000 4800; ", 1, {});
  Check("changed here", [] { return Changed(Base(), 5, On(5, 850, 3900), kNoon, "laptop"); }, Base,
        "1 500 2400; 3 620 2800 CITY 10K; 5 850 3900; 7 1000 4800; ", 0, {});
  Check(
      "changed on both, the later wins", [] { return Changed(Base(), 5, On(5, 850, 3900), kNoon, "laptop"); },
      [] { return Changed(Base(), 5, On(6, 810, 3900), kNoon + 1, "desktop"); },
      "1 500 2400; 3 620 2800 CITY 10K; 6 810 3900; 7 1000 4800; ", 1, {});
  Check("a race renamed there travels with its run", Base,
        [] { return Changed(Base(), 3, On(3, 620, 2800), kNoon, "desktop", "TURKEY TROT"); },
        "1 500 2400; 3 620 2800 TURKEY TROT; 5 800 3900; 7 1000 4800; ", 1, {});
  Check("deleted there, untouched here", Base, [] { return Deleted(Base(), 3, kNoon, "desktop"); },
        "1 500 2400; 5 800 3900; 7 1000 4800; ", 1, {});
  Check("deleted here, untouched there", [] { return Deleted(Base(), 3, kNoon, "laptop"); }, Base,
        "1 500 2400; 5 800 3900; 7 1000 4800; ", 0, {});
  Check(
      "changed, then deleted after the change reached the other",
      [] { return Changed(Base(), 5, On(5, 850), kNoon, "laptop"); },
      [] { return Deleted(Changed(Base(), 5, On(5, 850), kNoon, "laptop"), 5, kNoon + kDay, "desktop"); },
      "1 500 2400; 3 620 2800 CITY 10K; 7 1000 4800; ", 1, {});
  Check(
      "changed here, deleted there", [] { return Changed(Base(), 7, On(7, 1200, 4800), kNoon, "laptop"); },
      [] { return Deleted(Base(), 7, kNoon - kDay, "desktop"); },
      "1 500 2400; 3 620 2800 CITY 10K; 5 800 3900; 7 1200 4800; ", 0, {"DEC 7, 2026 12.00 1:20:00"});
  Check(
      "deleted here, changed there", [] { return Deleted(Base(), 7, kNoon + kDay, "laptop"); },
      [] { return Changed(Base(), 7, On(7, 1200, 4800), kNoon, "desktop"); },
      "1 500 2400; 3 620 2800 CITY 10K; 5 800 3900; 7 1200 4800; ", 1, {"DEC 7, 2026 12.00 1:20:00"});
}

TEST(MergeTest, ARunIsTheSameRunByItsStravaActivity) {
  Log here = Base();
  Log there = Base();
  RunDetails strava;
  strava.strava_id = 42;
  SetDetails(here, 2, strava);
  // The other computer's import measured it a little longer.
  there = ChangeRun(there, 2, On(5, 805, 3900), "").log;
  SetDetails(there, 2, strava);
  const MergeOutcome merged = MergeLogs(here, there);
  EXPECT_EQ(merged.edit.log.RunCount(), 4);
}

TEST(MergeTest, DetailsBroughtOrTypedOnOneComputerAreKept) {
  RunDetails strava;
  strava.strava_id = 42;
  // Details an import brought on one computer to a run the other left alone are kept.
  Log imported = Base();
  SetDetails(imported, 0, strava);
  EXPECT_NE(DetailsOf(MergeLogs(Base(), imported).edit.log, 0), nullptr);
  EXPECT_NE(DetailsOf(MergeLogs(imported, Base()).edit.log, 0), nullptr);

  // A name typed on one computer's card is the run's latest change, whichever copy had details.
  LogEdit named{imported, {}};
  RunDetails with_name = *DetailsOf(imported, 0);
  with_name.name = "Park run";
  SetDetails(named.log, 0, with_name);
  RememberChange(named, imported, 0, {kNoon, "desktop"});
  EXPECT_EQ(DetailsOf(MergeLogs(imported, named.log).edit.log, 0)->name, "Park run");
  EXPECT_EQ(DetailsOf(MergeLogs(named.log, imported).edit.log, 0)->name, "Park run");
}

TEST(MergeTest, TwoChangesInTheSameSecondAgreeOnBothComputers) {
  // Two changes stamped alike: the computers' names decide, the same way on both.
  const Log laptop = Changed(Base(), 5, On(5, 850), kNoon, "laptop");
  const Log desktop = Changed(Base(), 5, On(5, 870), kNoon, "desktop");
  EXPECT_EQ(RunsOf(MergeLogs(laptop, desktop).edit.log), RunsOf(MergeLogs(desktop, laptop).edit.log));
  EXPECT_EQ(MergeLogs(desktop, laptop).edit.log.runs.distance[2], 850);
}

// A run's pair, given on one computer or the other.
Log WithPair(const Log& log, int day, std::uint32_t id, const std::string& name, bool retired = false) {
  Log shod = log;
  if (!FindShoe(shod.shoes, id)) shod.shoes.pairs.push_back({id, name, 0, 800'000'000, retired, {}});
  const int q = IndexOn(shod, day);
  RunDetails details;
  details.shoe = id;
  LogEdit edit{shod, {}};
  SetDetails(edit.log, q, details);
  RememberChange(edit, shod, q, {kNoon + day, "laptop"});
  return edit.log;
}

TEST(MergeTest, ShoesAreOnePairByNameAndAPairNumberedAlikeElsewhereIsRenumbered) {
  // Both computers added "PEGASUS", as pair 1 and pair 2; the desktop also "CLIFTON" as 1.
  const auto laptop = std::make_unique<Log>(WithPair(Base(), 1, 1, "PEGASUS"));
  const auto desktop =
      std::make_unique<Log>(WithPair(WithPair(Base(), 5, 2, "Pegasus", true), 7, 1, "CLIFTON"));
  for (const bool laptop_merges : {true, false}) {
    const auto merged = std::make_unique<MergeOutcome>(laptop_merges ? MergeLogs(*laptop, *desktop)
                                                                     : MergeLogs(*desktop, *laptop));
    const Log& log = merged->edit.log;
    ASSERT_EQ(log.shoes.pairs.size(), 2u) << laptop_merges;
    const ShoePair* pegasus = ShoeNamed(log.shoes, "pegasus");
    const ShoePair* clifton = ShoeNamed(log.shoes, "clifton");
    ASSERT_TRUE(pegasus && clifton) << laptop_merges;
    EXPECT_NE(pegasus->id, clifton->id);
    EXPECT_TRUE(pegasus->retired) << laptop_merges;
    // Each run keeps its pair, by whatever number the pair has now.
    EXPECT_EQ(ShoeOfRun(log, IndexOn(log, 1)), pegasus) << laptop_merges;
    EXPECT_EQ(ShoeOfRun(log, IndexOn(log, 5)), pegasus) << laptop_merges;
    EXPECT_EQ(ShoeOfRun(log, IndexOn(log, 7)), clifton) << laptop_merges;
  }
}

TEST(MergeTest, DeletionsAreRememberedFor400Days) {
  Log log = Deleted(Base(), 1, kNoon, "laptop");
  ASSERT_EQ(log.details_file.deleted.size(), 1u);
  EXPECT_EQ(log.details_file.deleted[0].host, "laptop");
  // A deletion 400 days old is still remembered by a later one; a second older, forgotten.
  struct Case {
    std::int64_t age;
    std::size_t kept;
  } cases[] = {{399 * kDay, 1}, {400 * kDay, 1}, {400 * kDay + 1, 0}};
  for (const Case& c : cases) {
    const Log later = Deleted(log, 3, kNoon + c.age, "laptop");
    EXPECT_EQ(later.details_file.deleted.size(), c.kept + 1) << c.age;
  }
  // A change that keeps the run as it was is none; one of its race alone is one.
  EXPECT_EQ(DetailsOf(Changed(Base(), 5, On(5, 800, 3900), kNoon, "laptop"), 2), nullptr);
  ASSERT_NE(DetailsOf(Changed(Base(), 5, On(5, 800, 3900), kNoon, "laptop", "PARK"), 2), nullptr);

  // The deletions and the changes' stamps come back from the details file as written.
  Log changed = Changed(log, 5, On(5, 850), kNoon + 5, "laptop");
  Log read = changed;
  ASSERT_TRUE(ReadDetails(read, EncodeDetails(changed)).status.Reason().empty());
  EXPECT_EQ(read.details_file.deleted, changed.details_file.deleted);
  ASSERT_NE(DetailsOf(read, IndexOn(read, 5)), nullptr);
  EXPECT_EQ(*DetailsOf(read, IndexOn(read, 5)), *DetailsOf(changed, IndexOn(changed, 5)));
  EXPECT_EQ(DetailsOf(read, IndexOn(read, 5))->origin, RunRecord(MakeDateCode(2026, 12, 5), 800, 3900));
}

TEST(MergeTest, TheStatusBoxSaysWhatTheMergeDid) {
  MergeOutcome outcome;
  outcome.merged_runs = 3;
  EXPECT_EQ(MergeNotice(outcome), "MERGED 3 RUNS FROM ANOTHER COMPUTER");
  outcome.merged_runs = 1;
  EXPECT_EQ(MergeNotice(outcome), "MERGED 1 RUN FROM ANOTHER COMPUTER");
  outcome.kept_runs = {"DEC 7, 2026 12.00 1:20:00"};
  EXPECT_EQ(MergeNotice(outcome),
            "MERGED 1 RUN FROM ANOTHER COMPUTER; KEPT OVER A DELETION: DEC 7, 2026 12.00 1:20:00");
  outcome.kept_runs.push_back("DEC 9, 2026 3.00 0:40:00");
  EXPECT_EQ(MergeNotice(outcome),
            "MERGED 1 RUN FROM ANOTHER COMPUTER; KEPT OVER A DELETION: DEC 7, 2026 12.00 1:20:00 AND 1 MORE");
}

}  // namespace
}  // namespace pacery
