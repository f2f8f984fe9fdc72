// The log's own CSV read back: every run of a full log comes back with its date, distance,
// time and race as the log holds them, whatever the race description's commas and quotes.
#include <gtest/gtest.h>

#include "import_test_support.h"
#include "store/csv_export.h"
#include "store/dates.h"
#include "store/tables.h"

namespace pacery {
namespace {

TEST(ExportRoundTrip, EveryRunOfAFullLogReadsBackAsItWasWritten) {
  auto log = std::make_unique<Log>();
  const char* const descriptions[] = {"CITY 10K", "PARK, 5K", "SAY \"GO\"", "\"\"", " LEAD BLANK", "X"};
  int races = 0;
  for (int i = 0; i < kMaxRuns; ++i) {
    log->runs.date[i] = MakeDateCode(1992 + i / 120, 1 + i / 10 % 12, 1 + i % 28);
    log->runs.distance[i] = static_cast<std::int16_t>(i * 37 % 10000);
    log->runs.time[i] = static_cast<std::int16_t>(i * 101 % 32768);
    if (i % 50 == 7 && races < kMaxRaces) {
      log->races.run[races] = static_cast<std::int16_t>(i);
      log->races.description[races] = descriptions[races % 6];
      ++races;
    }
  }
  log->LastRun = kMaxRuns - 1;
  log->LastRace = races - 1;
  const FileResult result = ReadActivityBytes("log.csv", LogAsCsv(*log));
  ASSERT_TRUE(result.ok()) << result.Reason();
  ASSERT_EQ(result.value().size(), std::size_t{kMaxRuns});
  for (int i = 0; i < kMaxRuns; ++i) {
    const FoundActivity& a = result.value()[static_cast<std::size_t>(i)];
    const std::int32_t code = log->runs.date[i];
    EXPECT_EQ(a.date, (CalendarDate{YearOf(code), MonthOf(code), DayOf(code)})) << i;
    EXPECT_EQ(a.hundredths, log->runs.distance[i]) << i;
    EXPECT_EQ(a.seconds, log->runs.time[i]) << i;
    const int race = RaceOfRun(*log, i);
    EXPECT_EQ(a.race, race >= 0 ? log->races.description[race] : "") << i;
    EXPECT_TRUE(a.skipped.empty()) << a.skipped;
  }
}

}  // namespace
}  // namespace pacery
