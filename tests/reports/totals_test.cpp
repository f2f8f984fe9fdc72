// Sums of distances over long logs, on every screen that shows one: each is the exact sum
// of the runs' hundredths, rounded once where it is shown. The logs are chosen so that their
// sums are known by hand: 9,999 runs of 3.10, of 0.01 and of 99.99 miles (one a day from
// 1 January 1994 to 17 May 2021, 137 of them in 2021), and a year of 10,000 miles.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/session.h"

namespace pacery {
namespace {

using testing::After;
using testing::Session;
using testing::TestRun;

constexpr int kLongLog = 9999;

// `count` runs of `hundredths`, one a day from 1 January 1994, every one a race when asked.
std::vector<TestRun> DailyRuns(int count, int hundredths, bool races = false) {
  using namespace std::chrono;
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    const year_month_day ymd{sys_days{1994y / January / 1} + days{i}};
    runs.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), hundredths, 1500,
                    races ? "RACE " + std::to_string(i) : ""});
  }
  return runs;
}

// 10,000.00 miles in 1994: a hundred runs of 99.99 and one of 1.00, three days apart, all races.
std::vector<TestRun> TenThousandMileYear() {
  std::vector<TestRun> runs;
  for (int i = 0; i <= 100; ++i) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{1994y / January / 1} + days{3 * i}};
    runs.push_back({1994, static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), i < 100 ? 9999 : 100, 32000,
                    "RACE " + std::to_string(i)});
  }
  return runs;
}

// The words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The words of row 41 from column 17 to 50, where the year's and the lifetime's miles stand.
std::vector<std::string> MileageWords(const Session& s) { return Words(s.Text(41, 17, 34)); }

std::string LineWith(const std::string& report, const std::string& start) {
  const std::size_t at = report.find("\r\n" + start);
  if (at == std::string::npos) return "";
  return report.substr(at + 2, report.find("\r\n", at + 2) - at - 2);
}

// The total lines and the 7- and 30-day totals ending each run's line (its last two words)
// show no overflow sign.
void ExpectNoOverflowSignInTotals(const std::string& report) {
  std::size_t at = 0;
  for (std::size_t end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = report.substr(at, end - at);
    const std::vector<std::string> words = Words(line);
    std::string totals = line;
    if (!line.starts_with("**") && words.size() >= 2) totals = words[words.size() - 2] + " " + words.back();
    ASSERT_EQ(totals.find('%'), std::string::npos) << line;
  }
}

struct LogTotals {
  const char* name;
  std::vector<TestRun> runs;
  Units units;
  const char* year;              // main screen, YEAR
  const char* total;             // main screen, TOTAL
  const char* training_miles;    // training statistics, row 41 from column 12: the sum ends in 27
  const char* miles_per_run;     // training statistics, row 41 from column 42
  const char* last_year_line;    // print-out, the last year's total
  const char* grand_total_line;  // print-out, the last line
};

// A session in these units on the runs after the keys.
std::unique_ptr<Session> In(Units units, const std::vector<TestRun>& runs, std::string_view keys) {
  auto s = std::make_unique<Session>();
  s->program.units = units;
  s->Start(runs, keys);
  return s;
}

// None of them shows the overflow sign: a total too wide for its field grows, on the print-out
// into the dashes before it, a blank always left between. 9,999 runs of 99.99 miles are
// 999,800.01 miles, 1,609,022.1 km; the 137 of 2021 13,698.63 miles, 22,045.8 km.
TEST(TotalsTest, EveryScreenShowsTheExactSumRoundedOnce) {
  const LogTotals cases[] = {
      {"3.10", DailyRuns(kLongLog, 310), Units::Miles, "425", "30,997", "          30,997 MILES",
       " 3.1 MILES/RUN", "** TOTAL MILEAGE FOR 2021 ------    424.7 MILES",
       "** TOTAL MILEAGE --------------- 30,996.9 MILES\f"},
      {"0.01", DailyRuns(kLongLog, 1), Units::Miles, "1", "100", "             100 MILES", " 0.0 MILES/RUN",
       "** TOTAL MILEAGE FOR 2021 ------      1.4 MILES",
       "** TOTAL MILEAGE ---------------    100.0 MILES\f"},
      {"99.99", DailyRuns(kLongLog, 9999), Units::Miles, "13,699", "999,800", "         999,800 MILES",
       "100.0 MILES/RUN", "** TOTAL MILEAGE FOR 2021 ------ 13,698.6 MILES",
       "** TOTAL MILEAGE -------------- 999,800.0 MILES\f"},
      {"99.99 in km", DailyRuns(kLongLog, 9999), Units::Kilometres, "22,046", "1,609,022",
       "       1,609,022 KM", "160.9 KM/RUN", "** TOTAL KM FOR 2021 ----------- 22,045.8 KM",
       "** TOTAL KM ----------------- 1,609,022.1 KM\f"},
      {"10,000 in a year", TenThousandMileYear(), Units::Miles, "10,000", "10,000", "          10,000 MILES",
       "99.0 MILES/RUN", "** TOTAL MILEAGE FOR 1994 ------ 10,000.0 MILES",
       "** TOTAL MILEAGE --------------- 10,000.0 MILES\f"},
  };
  for (const LogTotals& c : cases) {
    SCOPED_TRACE(c.name);
    const auto main_screen = In(c.units, c.runs, "");
    EXPECT_EQ(MileageWords(*main_screen), (std::vector<std::string>{c.year, c.total}));
    // The 7- and 30-day totals of the list and the bests box (2,999.7 miles in 30 days).
    for (int row = 5; row <= 39; ++row)
      EXPECT_EQ(main_screen->Text(row, 36, 14).find('%'), std::string::npos);
    EXPECT_EQ(main_screen->Text(8, 67, 12).find('%'), std::string::npos);
    const auto training = In(c.units, c.runs, "T");
    EXPECT_EQ(training->Text(41, 12, static_cast<int>(std::string(c.training_miles).size())),
              c.training_miles);
    EXPECT_EQ(training->Text(41, 42, static_cast<int>(std::string(c.miles_per_run).size()) + 1),
              std::string(c.miles_per_run) + " ");
    // A log of one year asks for no year.
    const auto printed =
        In(c.units, c.runs, c.runs.front().year == c.runs.back().year ? "{F10}F" : "{F10}{Enter}F");
    const std::string report = printed->File("PACERY.OUT");
    ExpectNoOverflowSignInTotals(report);
    const std::string last_year = c.last_year_line;
    EXPECT_EQ(LineWith(report, last_year.substr(0, last_year.find(" -"))), last_year);
    EXPECT_EQ(report.substr(report.rfind("\r\n", report.size() - 3) + 2),
              std::string(c.grand_total_line) + "\r\n");
  }
}

TEST(TotalsTest, MonthsAndYearsOfThePrintOutAddUpExactly) {
  // 1995 of the 3.10 log: 31 runs in January, 365 in the year.
  Session s;
  s.Start(DailyRuns(kLongLog, 310), "{F10}1995{Enter}F");
  const std::string report = s.File("PACERY.OUT");
  EXPECT_EQ(LineWith(report, "** TOTAL MILEAGE FOR JAN 1995"),
            "** TOTAL MILEAGE FOR JAN 1995 --     96.1 MILES");
  EXPECT_EQ(LineWith(report, "** TOTAL MILEAGE FOR 1995"), "** TOTAL MILEAGE FOR 1995 ------  1,131.5 MILES");
  EXPECT_NE(report.find("** TOTAL MILEAGE ---------------  2,263.0 MILES"), std::string::npos);
}

TEST(TotalsTest, RaceStatisticsAddTheRacesExactly) {
  const auto s = After(TenThousandMileYear(), "R");
  EXPECT_EQ(s->Text(42, 1, 9), "101 RACES");
  EXPECT_EQ(s->Text(42, 21, 12), "10,000 MILES");
  EXPECT_EQ(s->Text(42, 43, 15), "99.0 MILES/RACE");
  // 999 races of 3.10: 3,096.90 miles.
  const auto many = After(DailyRuns(999, 310, true), "R");
  EXPECT_EQ(many->Text(42, 21, 12), " 3,097 MILES");
  EXPECT_EQ(many->Text(42, 43, 15), " 3.1 MILES/RACE");
  // 999 races of 99.99 miles, 160,757.4 km: grown to the left, ending where the field does,
  // and no overflow sign on the average either.
  const auto widest = In(Units::Kilometres, DailyRuns(999, 9999, true), "R");
  EXPECT_EQ(widest->Text(42, 20, 10), "160,757 KM");
  EXPECT_EQ(widest->Text(42, 43, 13), "160.9 KM/RACE");
  EXPECT_EQ(In(Units::Miles, DailyRuns(999, 9999, true), "R")->Text(42, 43, 16), "100.0 MILES/RACE");
}

TEST(TotalsTest, TheChartsYearTotalIsTheExactSum) {
  const auto s = After(TenThousandMileYear(), "M");
  std::string label;
  for (const SurfaceText& t : s->Surface().Texts()) {
    if (t.y == 341) label += static_cast<char>(t.code);
  }
  EXPECT_EQ(label, "10000");
}

// The year's and the lifetime's totals at every width a log can give them, a foreign run
// file's 327.67 and -327.68 miles a run included: one blank or more between them, both
// whole, and nothing in the bests box's frame at column 51.
TEST(TotalsTest, YearAndTotalKeepABlankBetweenThemAtEveryWidth) {
  const std::vector<TestRun> one_day_of(1, TestRun{1994, 1, 1, 32767, 32000, ""});
  struct Case {
    std::vector<TestRun> runs;
    std::vector<std::string> words;
  } cases[] = {
      {{}, {"0", "0"}},
      {DailyRuns(3, 500), {"15", "15"}},
      {DailyRuns(kLongLog, 9999), {"13,699", "999,800"}},
      {TenThousandMileYear(), {"10,000", "10,000"}},
      {std::vector<TestRun>(kLongLog, TestRun{1994, 1, 1, 32767, 32000, ""}), {"3,276,372", "3,276,372"}},
      {std::vector<TestRun>(kLongLog, TestRun{1994, 1, 1, -32768, 32000, ""}), {"-3,276,472", "-3,276,472"}},
  };
  const std::string frame = After({}, "")->Text(41, 51, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    const auto s = After(c.runs, "");
    EXPECT_EQ(MileageWords(*s), c.words);
    EXPECT_EQ(s->Text(41, 51, 1), frame);
    EXPECT_EQ(s->Text(42, 37, 4), "YEAR");
    EXPECT_EQ(s->Text(42, 45, 5), "TOTAL");
  }
}

}  // namespace
}  // namespace pacery
