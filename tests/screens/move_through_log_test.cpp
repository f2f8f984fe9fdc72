// Moving through a long log in one key on the main screen: Home and End, and G with a date
// typed as an entry's date and year are, through the real main loop.
#include <gtest/gtest.h>

#include <chrono>

#include "store/dates.h"
#include "support/session.h"

namespace pacery {
namespace {

using namespace std::chrono;
using testing::After;
using testing::TestRun;

constexpr int kRuns = 100;
constexpr int kNewestTop = kRuns - 35;

sys_days RunDay(int i) { return sys_days{year{1995} / January / 2} + days{3 * i}; }

// A run every third day from 2 January 1995 to 26 October 1995.
std::vector<TestRun> EveryThirdDay() {
  std::vector<TestRun> runs;
  for (int i = 0; i < kRuns; ++i) {
    const year_month_day ymd{RunDay(i)};
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), 500, 2400, ""});
  }
  return runs;
}

// The keys of G and a date: the month's letters, the day, Enter, the year, Enter.
std::string GoTo(sys_days d) {
  const year_month_day ymd{d};
  return "G" + std::string(MonthNames[static_cast<unsigned>(ymd.month())]) +
         std::to_string(static_cast<unsigned>(ymd.day())) + "{Enter}" +
         std::to_string(static_cast<int>(ymd.year())) + "{Enter}";
}

struct MoveCase {
  std::string keys;
  int top;
};

TEST(MoveThroughLogTest, HomeEndAndGoToDate) {
  const std::vector<MoveCase> cases = {
      {"{Home}", 0},
      {"{Home}{End}", kNewestTop},
      {"{PgUp}{PgUp}{End}", kNewestTop},
      {"{Home}{Down}{Home}", 0},
      {GoTo(year{1994} / December / 31), 0},                // before the first run
      {"{Home}" + GoTo(RunDay(40)), 40},                    // the day of a run
      {"{Home}" + GoTo(RunDay(40) + days{1}), 41},          // between two runs: the one after
      {"{Home}" + GoTo(RunDay(80)), kNewestTop},            // as near the end as the list goes
      {"{Home}" + GoTo(RunDay(99) + days{1}), kNewestTop},  // after the last run
      {"{Home}G{Enter}{Enter}", kNewestTop},                // today, after every run
      // Esc in either field leaves the list where it was.
      {"{Home}GMAR{Esc}", 0},
      {"{Home}GMAR 5{Enter}19{Esc}", 0},
      {"{PgUp}GJUN 1{Enter}1995{Esc}", kNewestTop - 30},
  };
  for (const MoveCase& c : cases) {
    const auto s = After(EveryThirdDay(), c.keys);
    EXPECT_EQ(s->program.ListWindow.top, c.top) << c.keys;
    EXPECT_EQ(s->program.ListWindow.bottom, c.top + 34) << c.keys;
  }
}

TEST(MoveThroughLogTest, TheFirstRunShownIsTheOneOfTheDate) {
  const auto s = After(EveryThirdDay(), "{Home}" + GoTo(RunDay(40) + days{2}));
  const year_month_day ymd{RunDay(41)};
  EXPECT_EQ(s->Text(5, 3, 3), MonthNames[static_cast<unsigned>(ymd.month())]);
  const std::string day = std::to_string(static_cast<unsigned>(ymd.day()));
  EXPECT_EQ(s->Text(5, 7, static_cast<int>(day.size())), day);
  EXPECT_EQ(s->Text(34, 58, 15), "STATUS/INFO BOX") << "the status box is itself again";
}

struct RefusalCase {
  std::string keys;
  int row;
  std::string reason;
};

// The refusals of the entry's date and year fields, the same words on the same rows; the
// list stays where it was until a date is taken.
TEST(MoveThroughLogTest, DatesTheEntryRefusesAreRefused) {
  const std::vector<RefusalCase> cases = {
      {"{Home}GFEB30", 37, "FEB HAS NO DAY 30"},
      {"{Home}GAPR31", 37, "APR HAS NO DAY 31"},
      {"{Home}GFEB29{Enter}1995{Enter}", 38, "1995 HAS NO FEB 29"},
      {"{Home}GMAR 5{Enter}1991{Enter}", 38, "NOT BEFORE JAN 1, 1992"},
  };
  for (const RefusalCase& c : cases) {
    const auto s = After(EveryThirdDay(), c.keys);
    EXPECT_EQ(s->Text(c.row, 53, static_cast<int>(c.reason.size())), c.reason) << c.keys;
    EXPECT_EQ(s->Text(34, 58, 12), "GO TO A DATE") << c.keys;
    EXPECT_EQ(s->program.ListWindow.top, 0) << c.keys;
  }
  // After a refusal the field goes on: a day that exists, and the list moves.
  const auto s = After(EveryThirdDay(), "{Home}GFEB30{Bksp}14{Enter}1995{Enter}");
  EXPECT_EQ(s->program.ListWindow.top, 15);  // 14 February is the day of run 15
}

TEST(MoveThroughLogTest, AnEmptyLogMovesNowhereAndRefusesG) {
  const auto s = After({}, "{Home}{End}G");
  EXPECT_EQ(s->program.ListWindow.top, 0);
  EXPECT_EQ(s->program.ListWindow.bottom, -1);
  EXPECT_EQ(s->Text(39, 53, 11), "NO RUNS YET");
}

}  // namespace
}  // namespace pacery
