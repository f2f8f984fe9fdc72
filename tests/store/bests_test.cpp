// The 7-day and 30-day spans and the personal bests: the edge cases of the window (6/7 and
// 29/30 days apart, month and year ends, 29 February), the tie rule, totals past 16 bits,
// and the full pass after a change or a deletion. Logs are built the way loading builds
// them: each run stored, then folded in with "E".
#include "store/bests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "store/dates.h"

namespace pacery {
namespace {

// One run as the cases write it: a calendar date and the distance in hundredths of a mile, so 500
// is 5.00 miles.
struct Outing {
  int year, month, day;
  int hundredths;
};

// Builds a log as a string of new runs. LastRun already holds the final index while the runs are
// folded in, so folding run i must rely only on runs 0 to i; the later slots are still unfilled at
// that moment. An empty list gives LastRun -1 and a log with no runs.
Log LogOf(const std::vector<Outing>& runs) {
  Log log;
  log.LastRun = static_cast<int>(runs.size()) - 1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    log.runs.date[i] = MakeDateCode(runs[i].year, runs[i].month, runs[i].day);
    // A stored distance has 16 bits, so 32767 is the largest a case can give one run. Sums of
    // several runs can exceed that and need a wider type.
    log.runs.distance[i] = static_cast<std::int16_t>(runs[i].hundredths);
    log.runs.time[i] = 1800;
    UpdateBests(log, Mode::NewRun, static_cast<int>(i));
  }
  return log;
}

// One row of the table below. In the braces, last is given as {seven, thirty} and bests as {Best7,
// Best7End, Best30, Best30End}, where an End is the zero-based index of the run that closes the
// span.
struct SpanCase {
  const char* name;
  std::vector<Outing> runs;
  SpanTotal last;  // the spans ending at the last run
  PersonalBests bests;
};

class SpanCaseTest : public ::testing::TestWithParam<SpanCase> {};

// The last run's spans and the bests are checked apart because they can differ: a best may belong
// to an earlier run and has to survive a smaller span that comes after it.
TEST_P(SpanCaseTest, SpansOfTheLastRunAndTheBests) {
  const SpanCase& c = GetParam();
  const Log log = LogOf(c.runs);
  const SpanTotal last = SpanTotals(log, log.LastRun);
  EXPECT_EQ(last.seven, c.last.seven);
  EXPECT_EQ(last.thirty, c.last.thirty);
  EXPECT_EQ(log.bests.Best7, c.bests.Best7);
  EXPECT_EQ(log.bests.Best7End, c.bests.Best7End);
  EXPECT_EQ(log.bests.Best30, c.bests.Best30);
  EXPECT_EQ(log.bests.Best30End, c.bests.Best30End);

  // A full pass over the same log must agree with the runs folded in one by one.
  Log full = log;
  UpdateBests(full, Mode::Change, 0);
  EXPECT_EQ(full.bests.Best7, log.bests.Best7);
  EXPECT_EQ(full.bests.Best7End, log.bests.Best7End);
  EXPECT_EQ(full.bests.Best30, log.bests.Best30);
  EXPECT_EQ(full.bests.Best30End, log.bests.Best30End);
}

// Two runs of 32767 on each of seven days. The first day is six days before the last, so both
// spans of the last run take in all fourteen: 14 * 32767 = 458738.
std::vector<Outing> FourteenLongRuns() {
  std::vector<Outing> runs;
  for (int day = 1; day <= 7; ++day) {
    runs.push_back({1994, 5, day, 32767});
    runs.push_back({1994, 5, day, 32767});
  }
  return runs;
}

// A run exactly 7 or 30 days back is already outside the span. In SevenDaysApart the last run has
// 200 for seven days but 300 + 200 = 500 for thirty, so Best7 stays 300 at run 0 while Best30 ends
// at run 1. In WalkStopsAtTheFirstRunThirtyDaysOlder the walk back from May 2 meets January 1 and
// ends there, so the 100 of May 1, one day earlier but stored further back, is not counted: 300,
// not 400. The names become test names, so they need letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Spans, SpanCaseTest,
    ::testing::Values(
        SpanCase{"SingleRun", {{1994, 5, 1, 500}}, {500, 500}, {500, 0, 500, 0}},
        SpanCase{"SameDayTwice", {{1994, 5, 1, 300}, {1994, 5, 1, 200}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"SixDaysApart", {{1994, 5, 1, 300}, {1994, 5, 7, 200}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"SevenDaysApart", {{1994, 5, 1, 300}, {1994, 5, 8, 200}}, {200, 500}, {300, 0, 500, 1}},
        SpanCase{
            "TwentyNineDaysApart", {{1994, 5, 1, 300}, {1994, 5, 30, 200}}, {200, 500}, {300, 0, 500, 1}},
        SpanCase{"ThirtyDaysApart", {{1994, 5, 1, 300}, {1994, 5, 31, 200}}, {200, 200}, {300, 0, 300, 0}},
        SpanCase{
            "Across29February2000", {{2000, 2, 26, 300}, {2000, 3, 3, 200}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"SevenDaysAcross29February2000",
                 {{2000, 2, 25, 300}, {2000, 3, 3, 200}},
                 {200, 500},
                 {300, 0, 500, 1}},
        SpanCase{"NoLeapDayIn2001", {{2001, 2, 24, 300}, {2001, 3, 2, 200}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"AcrossTheYearEnd", {{1993, 12, 26, 300}, {1994, 1, 1, 200}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"ThirtyDaysAcrossTheYearEnd",
                 {{1993, 12, 2, 300}, {1994, 1, 1, 200}},
                 {200, 200},
                 {300, 0, 300, 0}},
        SpanCase{
            "TieGoesToTheLaterRun", {{1994, 5, 1, 500}, {1994, 6, 10, 500}}, {500, 500}, {500, 1, 500, 1}},
        SpanCase{"SmallerLaterSpanKeepsTheBest",
                 {{1994, 5, 1, 500}, {1994, 6, 10, 499}},
                 {499, 499},
                 {500, 0, 500, 0}},
        SpanCase{"WalkStopsAtTheFirstRunThirtyDaysOlder",
                 {{1994, 5, 1, 100}, {1994, 1, 1, 200}, {1994, 5, 2, 300}},
                 {300, 300},
                 {300, 2, 300, 2}},
        SpanCase{"TotalsBeyondSixteenBits", FourteenLongRuns(), {458738, 458738}, {458738, 13, 458738, 13}}),
    [](const ::testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// A span is bounded by index as well as by date: run 0 counts its own 300 and leaves out the 200
// of run 1, although both dates give the same day number.
TEST(SpanTotalsTest, LaterRunsOnTheSameDayAreNotInAnEarlierRunsSpan) {
  const Log log = LogOf({{1994, 5, 1, 300}, {1994, 5, 1, 200}});
  EXPECT_EQ(SpanTotals(log, 0).seven, 300);
  EXPECT_EQ(SpanTotals(log, 0).thirty, 300);
  EXPECT_EQ(log.runs.day[0], log.runs.day[1]);
}

// With no runs the full pass must leave totals and ends at zero, so an end of 0 means run 0 only
// when its total is not zero.
TEST(UpdateBestsTest, EmptyLogAndFullPassOnAnEmptyLog) {
  Log log;
  UpdateBests(log, Mode::Deletion, 0);
  EXPECT_EQ(log.bests.Best7, 0);
  EXPECT_EQ(log.bests.Best30, 0);
  EXPECT_EQ(log.bests.Best7End, 0);
  EXPECT_EQ(log.bests.Best30End, 0);
  EXPECT_EQ(log.runs.day[0], 0);  // beyond LastRun a run has no day number

  log = LogOf({{1994, 5, 1, 500}});
  // The run's values stay in slot 0 and only the count says the log is empty. The pass has to go
  // by LastRun and reset the bests from 500 to 0, not keep them or read the leftover run.
  log.LastRun = -1;
  UpdateBests(log, Mode::Deletion, 0);
  EXPECT_EQ(log.bests.Best7, 0);
  EXPECT_EQ(log.bests.Best30, 0);
}

// The third run closes a week of 300 + 200 = 500, equal to the best set by May 1, so the end moves
// from run 0 to run 2. Its thirty days reach back to May 1, 21 days earlier, and give 1000.
TEST(UpdateBestsTest, AppendingAnEqualSpanMovesTheEnd) {
  Log log = LogOf({{1994, 5, 1, 500}, {1994, 5, 20, 300}});
  ASSERT_EQ(log.bests.Best7End, 0);
  log.LastRun = 2;
  log.runs.date[2] = MakeDateCode(1994, 5, 22);
  log.runs.distance[2] = 200;
  UpdateBests(log, Mode::NewRun, 2);
  EXPECT_EQ(log.bests.Best7, 500);
  EXPECT_EQ(log.bests.Best7End, 2);
  EXPECT_EQ(log.bests.Best30, 1000);
  EXPECT_EQ(log.bests.Best30End, 2);
}

// A deletion can lower a best, which comparing one new span with the old best could not do. Before
// it, May 3 closes 300 + 1000 = 1300 in seven days and May 20 closes 1500 in thirty. Without the
// 1000, the best week is May 1 alone and the best thirty days are 300 + 200.
TEST(UpdateBestsTest, DeletingTheBestRunLowersTheBests) {
  Log log = LogOf({{1994, 5, 1, 300}, {1994, 5, 3, 1000}, {1994, 5, 20, 200}});
  ASSERT_EQ(log.bests.Best7, 1300);
  ASSERT_EQ(log.bests.Best30, 1500);
  // The order matters: the later runs move down over slot 1, then LastRun is shortened, then the
  // pass runs over what remains. The last check shows that slot 1 ends up with the day number of
  // the run that moved into it.
  ShiftRunsDown(log, 1);
  log.LastRun = 1;
  UpdateBests(log, Mode::Deletion, 1);
  EXPECT_EQ(log.bests.Best7, 300);
  EXPECT_EQ(log.bests.Best7End, 0);
  EXPECT_EQ(log.bests.Best30, 500);
  EXPECT_EQ(log.bests.Best30End, 1);
  EXPECT_EQ(log.runs.day[1], DayNumber(MakeDateCode(1994, 5, 20)));
}

// The two runs are 61 days apart, so neither is in the other's spans. Raising the second from 400
// to 1000 lifts it past the 900 of run 0, and the end has to follow.
TEST(UpdateBestsTest, ChangingARunMovesTheBest) {
  Log log = LogOf({{1994, 5, 1, 900}, {1994, 7, 1, 400}});
  ASSERT_EQ(log.bests.Best7End, 0);
  log.runs.distance[1] = 1000;
  UpdateBests(log, Mode::Change, 1);
  EXPECT_EQ(log.bests.Best7, 1000);
  EXPECT_EQ(log.bests.Best7End, 1);
}

// Random logs in date order against a plain count over the calendar: every run's spans, and
// the bests as the latest run reaching the highest total.
TEST(SpanTotalsTest, AgreeWithACountOverTheCalendarOnRandomLogs) {
  using namespace std::chrono;
  // A fixed seed gives the same logs on every run, so a failure can be repeated; the trial and run
  // numbers are printed with it.
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<Outing> runs;
    std::vector<sys_days> days;
    sys_days day = sys_days{1999y / December / 1};
    for (int i = 0; i < 300; ++i) {
      // Steps of 0 to 3 days give several runs on one day as well as gaps of exactly 7 and 30
      // days. Since the day never goes back, a count by date and a walk that stops early must
      // agree.
      day += std::chrono::days{static_cast<int>(random() % 4)};
      const year_month_day ymd{day};
      runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(random() % 2000)});
      days.push_back(day);
    }
    const Log log = LogOf(runs);
    PersonalBests expected;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SpanTotal count;
      // Stopping at i keeps later runs of the same day out, as SpanTotals does. The loop looks at
      // every earlier run without stopping early, so it does not share the walk's shortcut.
      for (std::size_t n = 0; n <= i; ++n) {
        const auto apart = (days[i] - days[n]).count();
        if (apart < 7) count.seven += runs[n].hundredths;
        if (apart < 30) count.thirty += runs[n].hundredths;
      }
      const SpanTotal span = SpanTotals(log, static_cast<int>(i));
      ASSERT_EQ(span.seven, count.seven) << trial << " " << i;
      ASSERT_EQ(span.thirty, count.thirty) << trial << " " << i;
      // Greater or equal, not greater: on a tie the later run takes the best, and the expected end
      // must follow the same rule.
      if (count.seven >= expected.Best7)
        expected = {count.seven, static_cast<int>(i), expected.Best30, expected.Best30End};
      if (count.thirty >= expected.Best30)
        expected = {expected.Best7, expected.Best7End, count.thirty, static_cast<int>(i)};
    }
    EXPECT_EQ(log.bests.Best7, expected.Best7);
    EXPECT_EQ(log.bests.Best7End, expected.Best7End);
    EXPECT_EQ(log.bests.Best30, expected.Best30);
    EXPECT_EQ(log.bests.Best30End, expected.Best30End);
  }
}

// The full pass finds what folding the runs in one by one finds, on logs in date order and
// on logs from elsewhere whose days go back now and then.
TEST(UpdateBestsTest, TheFullPassAgreesWithTheRunsFoldedInOneByOne) {
  using namespace std::chrono;
  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    // Even trials stay in date order; odd ones may step back.
    const bool in_order = trial % 2 == 0;
    std::vector<Outing> runs;
    sys_days day = sys_days{2001y / March / 1};
    for (int i = 0; i < 400; ++i) {
      day += std::chrono::days{static_cast<int>(random() % 4)};
      // About one run in fifty moves the day back by up to 59 days, and the following runs go on
      // from there. Such logs have no calendar count to compare with, because the walk stops at
      // the first run that is too old; the two ways of computing are therefore compared with each
      // other.
      if (!in_order && random() % 50 == 0) day -= std::chrono::days{static_cast<int>(random() % 60)};
      const year_month_day ymd{day};
      runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(random() % 3000)});
    }
    Log log = LogOf(runs);
    // Copied before the full pass, which overwrites the bests in the log.
    const PersonalBests folded = log.bests;
    UpdateBests(log, Mode::Change, log.LastRun);
    EXPECT_EQ(log.bests.Best7, folded.Best7) << trial;
    EXPECT_EQ(log.bests.Best7End, folded.Best7End) << trial;
    EXPECT_EQ(log.bests.Best30, folded.Best30) << trial;
    EXPECT_EQ(log.bests.Best30End, folded.Best30End) << trial;
  }
}

}  // namespace
}  // namespace pacery
