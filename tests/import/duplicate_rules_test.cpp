// When two activities of one import, or an activity and a run of the log, are one run: by
// their start when both say when they began, else by day, distance and time. Each edge of the
// rules on both of its sides, with the files in both orders.
#include <gtest/gtest.h>

#include <memory>

#include "import/import_runs.h"
#include "store/dates.h"

namespace pacery {
namespace {

constexpr std::int64_t kMorning = 1709969400;  // 2024-03-09 07:30:00 UTC
constexpr CalendarDate kDay{2024, 3, 9};

struct Found {
  std::optional<std::int64_t> start;
  std::int64_t hundredths;
  std::int64_t seconds;
};

FoundActivity Activity(const Found& found) {
  FoundActivity activity;
  activity.date = kDay;
  activity.start = found.start;
  activity.hundredths = found.hundredths;
  activity.seconds = found.seconds;
  return activity;
}

ReadFile FileOf(std::string name, const std::vector<Found>& activities) {
  ReadFile file{std::move(name), {}};
  for (const Found& found : activities) file.result.value().push_back(Activity(found));
  return file;
}

// How the import judges each activity, in order: "added", "duplicate" (of the log) or
// "duplicate of NAME".
std::vector<std::string> Verdicts(const Log& log, const std::vector<ReadFile>& files) {
  const ImportPlan plan = PlanImport(log, files);
  std::vector<std::string> verdicts;
  for (const JudgedActivity& judged : plan.activities) {
    if (judged.verdict == Verdict::Added)
      verdicts.emplace_back("added");
    else if (judged.verdict == Verdict::Skipped)
      verdicts.push_back("skipped: " + judged.Reason());
    else
      verdicts.push_back(judged.duplicate_of ? "duplicate of " + judged.duplicate_of->name : "duplicate");
  }
  return verdicts;
}

TEST(DuplicateRules, TwoActivitiesOfDifferentFilesAreOneOnlyAsTheirStartsAndDistancesSay) {
  // The second file's activity against the first's, and the same pair read the other way.
  struct Case {
    const char* what;
    Found first;
    Found second;
    bool one;
    bool one_reversed;
  } const cases[] = {
      {"the commute: out in the morning, back in the evening",
       {kMorning, 497, 2400},
       {kMorning + 36900, 499, 2410},
       false,
       false},
      {"alike to the second, started three hours apart",
       {kMorning, 800, 3600},
       {kMorning + 3 * 3600, 800, 3600},
       false,
       false},
      {"started 120 s apart", {kMorning, 800, 3600}, {kMorning + 120, 800, 3700}, true, true},
      {"started 121 s apart", {kMorning, 800, 3600}, {kMorning + 121, 800, 3600}, false, false},
      {"started 120 s before", {kMorning, 800, 3600}, {kMorning - 120, 800, 3600}, true, true},
      {"started 121 s before", {kMorning, 800, 3600}, {kMorning - 121, 800, 3600}, false, false},
      // 3 % of the later one's distance: 60 of 2000 either way; 61 of 2061 only.
      {"2000 then 2060: 3 % of either", {kMorning, 2000, 7200}, {kMorning, 2060, 7200}, true, true},
      {"2000 then 2061: 3 % of the later, past it of the earlier",
       {kMorning, 2000, 7200},
       {kMorning, 2061, 7200},
       true,
       false},
      {"2000 and 2062: past 3 % either way", {kMorning, 2000, 7200}, {kMorning, 2062, 7200}, false, false},
      // Where one of the two gives no start, the day's rule judges them: distance and time
      // within 1 %.
      {"no start beside a start, alike", {std::nullopt, 1000, 3600}, {kMorning, 1010, 3636}, true, true},
      {"no start beside a start, 1 % and more apart",
       {std::nullopt, 1000, 3600},
       {kMorning, 1011, 3600},
       false,
       false},
      {"no start beside a start, times 1 % and more apart",
       {std::nullopt, 1000, 3600},
       {kMorning, 1000, 3637},
       false,
       false},
      {"neither starts, alike", {std::nullopt, 1000, 3600}, {std::nullopt, 1010, 3636}, true, true},
  };
  const Log empty;
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      const std::vector<ReadFile> files = {FileOf("a.fit", {reversed ? c.second : c.first}),
                                           FileOf("b.fit", {reversed ? c.first : c.second})};
      const bool one = reversed ? c.one_reversed : c.one;
      const std::vector<std::string> expected = {"added", one ? "duplicate of a.fit" : "added"};
      EXPECT_EQ(Verdicts(empty, files), expected) << c.what << (reversed ? ", reversed" : "");
    }
  }
}

TEST(DuplicateRules, TheCommuteInOneFileOrInTwoStaysTwoRuns) {
  const Found out{kMorning, 497, 2400};
  const Found back{kMorning + 36900, 499, 2410};
  const Log empty;
  for (const bool reversed : {false, true}) {
    const Found& first = reversed ? back : out;
    const Found& second = reversed ? out : back;
    EXPECT_EQ(Verdicts(empty, {FileOf("day.fit", {first, second})}),
              (std::vector<std::string>{"added", "added"}));
    EXPECT_EQ(Verdicts(empty, {FileOf("a.fit", {first}), FileOf("b.fit", {second})}),
              (std::vector<std::string>{"added", "added"}));
    // Both again beside themselves: each found once more by its start.
    EXPECT_EQ(Verdicts(empty, {FileOf("a.fit", {first, second}), FileOf("b.fit", {second, first})}),
              (std::vector<std::string>{"added", "added", "duplicate of a.fit", "duplicate of a.fit"}));
  }
}

TEST(DuplicateRules, TheLogsRunsHaveNoStartSoTheDayRuleJudgesEveryActivity) {
  Log log;
  const std::optional<LogEdit> edit =
      InsertRuns(log, std::vector<NewRun>{{{MakeDateCode(2024, 3, 9), 497, 2400}, ""}});
  ASSERT_TRUE(edit.has_value());
  log = edit->log;
  // Alike to the log's run within 1 %, started or not; the evening's run is 1 % longer in
  // distance only and is the log's run too; one 1 % and more slower is another run.
  EXPECT_EQ(Verdicts(log, {FileOf("a.fit", {{kMorning, 497, 2400}, {kMorning + 36900, 499, 2410}})}),
            (std::vector<std::string>{"duplicate", "duplicate"}));
  EXPECT_EQ(Verdicts(log, {FileOf("a.fit", {{kMorning, 497, 2425}, {std::nullopt, 497, 2424}})}),
            (std::vector<std::string>{"added", "duplicate"}));
}

TEST(RaceDescriptions, HoldOnlyWhatTheEntryTakes) {
  struct Case {
    std::string found;
    std::string stored;
  } const cases[] = {
      {"city 10k", "CITY 10K"},
      {"K\xc3\xb6ln 10K", "K?LN 10K"},  // one character of two bytes, one '?'
      {"\xe2\x80\x9c"
       "BIG\xe2\x80\x9d",
       "?BIG?"},  // three bytes each
      {"TAB\tDEL\x7f", "TAB?DEL?"},
      {"NINETEEN CHARACTER", "NINETEEN CHARACTER"},
      {"NINETEEN CHARACTERS", "NINETEEN CHARACTERS"},
      {"TWENTY CHARACTERS!!", "TWENTY CHARACTERS!!"},
      {"TWENTY  CHARACTERS!!", "TWENTY  CHARACTERS!"},
      {"EIGHTEEN CHARACTE\xc3\xa9", "EIGHTEEN CHARACTE?"},
      {"EIGHTEEN CHARACTER\xc3\xa9", "EIGHTEEN CHARACTER?"},
      {"NINETEEN CHARACTERS\xc3\xa9", "NINETEEN CHARACTERS"},
      {"ENDS IN BLANKS   ", "ENDS IN BLANKS"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    ReadFile file = FileOf("a.csv", {{std::nullopt, 500, 2400}});
    file.result.value()[0].race = c.found;
    const ImportPlan plan = PlanImport(Log{}, {file});
    ASSERT_EQ(plan.runs.size(), 1u) << c.found;
    EXPECT_EQ(plan.runs[0].race, c.stored) << c.found;
  }
}

}  // namespace
}  // namespace pacery
