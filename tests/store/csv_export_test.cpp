// The log as CSV: the header, one line per run with every field's form, and the quoting of
// race descriptions.
#include "store/csv_export.h"

#include <gtest/gtest.h>

#include "store/dates.h"
#include "support/session.h"

namespace pacery {
namespace {

// The runs make a round trip through data files in a temporary folder, so the tests below see a
// log as loading builds it. The folder need only last until the log is returned.
Log LogOf(const std::vector<testing::TestRun>& runs) {
  testing::TempDir dir;
  testing::WriteLogFiles(dir, runs);
  return testing::LogOnDisk(dir);
}

TEST(CsvExport, AnEmptyLogIsTheHeaderAlone) {
  EXPECT_EQ(LogAsCsv(Log{}), "date,miles,km,time,pace,pace_km,race\n");
}

TEST(CsvExport, EveryRunIsOneLineOldestFirst) {
  // The 1992 run is last here and last in the text: lines follow the runs' places in the log, not
  // their dates. Its kilometre pace shows that the unrounded distance is divided: 61 s over
  // 0.0804672 km is 758 s, 0:12:38, while the printed 0.08 would give about 762 s.
  const Log log = LogOf({{2026, 12, 20, 620, 3143, ""},
                         {2026, 12, 21, 1311, 5400, "CITY HALF"},
                         {2026, 12, 22, 100, 32399, ""},
                         {1992, 1, 1, 5, 61, ""}});
  EXPECT_EQ(LogAsCsv(log),
            "date,miles,km,time,pace,pace_km,race\n"
            "2026-12-20,6.20,9.98,0:52:23,0:08:27,0:05:15,\n"
            "2026-12-21,13.11,21.10,1:30:00,0:06:52,0:04:16,CITY HALF\n"
            "2026-12-22,1.00,1.61,8:59:59,8:59:59,5:35:32,\n"
            "1992-01-01,0.05,0.08,0:01:01,0:20:20,0:12:38,\n");
}

TEST(CsvExport, KilometresRoundHalfUp) {
  // 0.25 mile is 0.402336 km and 3.11 miles 5.0050598 km; 9999 hundredths 160.9183...
  Log log;
  // The index of the last run, not a count: 2 means three runs.
  log.LastRun = 2;
  const int miles[] = {25, 311, 9999};
  for (int i = 0; i < 3; ++i) {
    log.runs.date[i] = MakeDateCode(2020, 1, 1);
    log.runs.distance[i] = static_cast<std::int16_t>(miles[i]);
    log.runs.time[i] = 3000;
  }
  // 3000 s over 0.402336 km is 7456.45 s, which rounds to 7456, or 2:04:16.
  EXPECT_EQ(CsvRunLine(log, 0, ""), "2020-01-01,0.25,0.40,0:50:00,3:20:00,2:04:16,");
  EXPECT_EQ(CsvRunLine(log, 1, ""), "2020-01-01,3.11,5.01,0:50:00,0:16:05,0:09:59,");
  EXPECT_EQ(CsvRunLine(log, 2, ""), "2020-01-01,99.99,160.92,0:50:00,0:00:30,0:00:19,");
}

TEST(CsvExport, ANoDistanceRunFromAForeignFileHasNoPace) {
  Log log;
  log.LastRun = 0;
  // The distance stays zero, which no pace can be divided by. Both pace fields are left empty, but
  // their commas remain so that the line keeps its seven columns.
  log.runs.date[0] = MakeDateCode(2000, 2, 29);
  log.runs.time[0] = 600;
  EXPECT_EQ(CsvRunLine(log, 0, ""), "2000-02-29,0.00,0.00,0:10:00,,,");
}

TEST(CsvExport, FieldsWithCommasQuotesOrLineEndsAreQuoted) {
  EXPECT_EQ(CsvField("BAY TO BREAKERS"), "BAY TO BREAKERS");
  EXPECT_EQ(CsvField("5K, HOT"), "\"5K, HOT\"");
  // A quote inside a field is doubled, and the whole field is then put in quotes.
  EXPECT_EQ(CsvField("THE \"MILE\""), "\"THE \"\"MILE\"\"\"");
  EXPECT_EQ(CsvField("A\nB"), "\"A\nB\"");
  EXPECT_EQ(CsvField("A\rB"), "\"A\rB\"");
  EXPECT_EQ(CsvField(""), "");
  const Log log = LogOf({{2010, 5, 1, 310, 1200, "5K, \"FAST\""}});
  EXPECT_EQ(LogAsCsv(log),
            "date,miles,km,time,pace,pace_km,race\n2010-05-01,3.10,4.99,0:20:00,0:06:27,0:04:01,\"5K, "
            "\"\"FAST\"\"\"\n");
}

}  // namespace
}  // namespace pacery
