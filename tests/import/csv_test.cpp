// The CSV readers: Pacery's own export in every form RFC 4180 allows, a Strava activity list
// found by its column names, what each does with a line it cannot use, and a file of a
// million lines read in one pass from a source that never holds more than a piece of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "import/byte_source.h"
#include "import/csv_records.h"
#include "import/formats.h"
#include "import/import_files.h"
#include "import_test_support.h"
#include "platform/files.h"

namespace pacery {
namespace {

TEST(CsvRecords, QuotedFieldsHoldCommasQuotesAndLineEnds) {
  const std::string text =
      "\xEF\xBB\xBF"
      "a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
      "\"two\r\nlines\",,last\n"
      "x\"y,\"z\"w\n"
      "no end";
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, SIZE_MAX}) {
    MemorySource source(text, piece);
    CsvRecords records(source);
    std::vector<std::vector<std::string>> all;
    std::vector<std::int64_t> lines;
    std::vector<std::string> fields;
    Status read;
    while ((read = records.Next(fields)).ok() && !fields.empty()) {
      all.push_back(fields);
      lines.push_back(records.Line());
    }
    EXPECT_TRUE(read.ok()) << read.Reason();
    const std::vector<std::vector<std::string>> expected = {
        {"a", "b,c", "say \"hi\""}, {"two\r\nlines", "", "last"}, {"x\"y", "zw"}, {"no end"}};
    EXPECT_EQ(all, expected) << "pieces of " << piece;
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 4, 5}));
  }
}

TEST(PaceryCsv, ReadsTheExportBackWithRacesAndEveryRfc4180Form) {
  // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
  // after it: written together with "date", \xBF would run on into "da".
  const std::string file =
      "\xEF\xBB\xBF"
      "date,miles,km,time,pace,race\r\n"
      "2026-12-20,6.20,9.98,0:52:23,8:27,\r\n"
      "2026-12-21,3.10,4.99,0:18:05,5:50,\"PARK, 5K \"\"FAST\"\"\"\r\n"
      "2026-12-22,0.00,0.00,1:00:00,,\r\n"
      "\r\n"
      "2026-12-23,13.11,21.10,1:35:00,7:15,\"HALF\nMARATHON\"\r\n";
  // Distances are in hundredths of a mile and times in seconds: 6.20 is 620 and 0:52:23 is 3143.
  // The blank line gives no entry, while a distance of zero is kept.
  const std::vector<std::string> expected = {"2026-12-20 620 3143",
                                             "2026-12-21 310 1085 race=PARK, 5K \"FAST\"",
                                             "2026-12-22 0 3600", "2026-12-23 1311 5700 race=HALF\nMARATHON"};
  EXPECT_EQ(ReadLines("log.csv", file), expected);
}

TEST(PaceryCsv, ColumnsAreFoundByNameAndKilometresServeWhenNoMilesAreGiven) {
  const std::string file =
      "date,time,km\n"
      "2024-01-05,45:10,10.00\n"         // 10 km is 621.37 hundredths of a mile
      "2024-01-06,0:30:00.5,8.04672\n";  // 500.0 hundredths exactly
  // A time of two parts is minutes and seconds, 45 * 60 + 10 = 2710; the half second of 0:30:00.5
  // goes up to 1801.
  EXPECT_EQ(ReadLines("a.csv", file),
            (std::vector<std::string>{"2024-01-05 621 2710", "2024-01-06 500 1801"}));
  // Where both are given and disagree, the miles are taken; a half hundredth goes up, though
  // 0.265 has no exact binary fraction.
  const std::string both =
      "date,miles,km,time\n"
      "2024-01-01,1.00,5.00,0:10:00\n"
      "2024-01-02,0.265,,0:02:00\n";
  EXPECT_EQ(ReadLines("a.csv", both), (std::vector<std::string>{"2024-01-01 100 600", "2024-01-02 27 120"}));
}

TEST(PaceryCsv, ALineThatCannotBeUsedIsSkippedWithItsLineNumber) {
  const std::string file =
      "date,miles,km,time,pace,race\n"
      "2026-02-30,5.00,8.05,0:40:00,8:00,\n"
      "20261220,5.00,8.05,0:40:00,8:00,\n"
      "2026-12-20,five,,0:40:00,8:00,\n"
      "2026-12-20,5.00,8.05,0:61:00,8:00,\n"
      "2026-12-20,5.00\n"
      "2026-12-20,-1.00,,0:40:00,,\n";
  const std::vector<std::string> expected = {
      "0000-00-00 0 0 skipped=line 2: no date like 2026-12-20",
      "0000-00-00 0 0 skipped=line 3: no date like 2026-12-20",
      "2026-12-20 0 2400 skipped=line 4: no distance",
      "2026-12-20 500 0 skipped=line 5: no time like 0:52:23",
      "2026-12-20 500 0 skipped=line 6: no time like 0:52:23",
      // A negative distance is read as written; judging it is the import's.
      "2026-12-20 -100 2400"};
  EXPECT_EQ(ReadLines("a.csv", file), expected);
}

TEST(PaceryCsv, FilesThatAreNotOneAreUnreadable) {
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"", "an empty file"},
      {"day,miles,time\n2024-01-01,1,1:00\n",
       "not Pacery's CSV (date,miles,km,time,pace,race) nor a Strava activities.csv"},
      {"date,miles,pace\n", "not Pacery's CSV (date,miles,km,time,pace,race) nor a Strava activities.csv"},
      // Two bytes of a byte-order mark are no mark but the start of the first name.
      {std::string("\xEF\xBB") + "date,miles,km,time\n2024-01-01,1.00,,0:10:00\n",
       "not Pacery's CSV (date,miles,km,time,pace,race) nor a Strava activities.csv"},
      {"date,miles,time,race\n2024-01-01,1.00,0:10:00,\"OPEN\n", "line 2: a quoted field never ends"},
      {"date,miles,time\n" + std::string(CsvRecords::kMostRecordBytes + 1, 'x'),
       "line 2 is longer than 1 MB"},
      // A fault past the headings ends a Strava list and a list of shoes as it ends Pacery's.
      {"Activity Date,Activity Type,Elapsed Time,Distance\n\"OPEN\n", "line 2: a quoted field never ends"},
      {"Shoe Name\nRoad\n\"OPEN\n", "line 3: a quoted field never ends"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLines("a.csv", c.file), std::vector<std::string>{"unreadable: " + c.reason});
  }
}

TEST(StravaList, AFaultInAForeignListsRowsMakesItUnreadable) {
  const std::string foreign = "Aktivitäts-ID,Dateiname\n1,activities/1.fit\n2,\n";
  MemorySource whole(foreign);
  const FileResult read = ReadRowsWithoutFiles(whole);
  ASSERT_TRUE(read.ok()) << read.Reason();
  EXPECT_EQ(read->size(), 1u);
  const std::string cut_short = foreign + "3,\"OPEN\n";
  MemorySource cut(cut_short);
  EXPECT_EQ(ReadRowsWithoutFiles(cut).Reason(), "line 4: a quoted field never ends");
}

// Lines made as they are read, a piece at a time, so the file never exists whole: runs, or
// rows without a date (activities that are no run).
class ManyLines : public ByteSource {
 public:
  ManyLines(int lines, bool runs) : lines_(lines), runs_(runs) {}
  Status Next(std::string_view& piece) override {
    text_.clear();
    if (line_ == 0) text_ = "date,miles,km,time,pace,race\n";
    for (int i = 0; i < 1000 && line_ < lines_; ++i, ++line_) {
      text_ += runs_ ? "2024-01-01," + std::to_string(line_ % 1000) + ".00,,1:00:00,,\n"
                     : "no date,1.00,,1:00:00,,\n";
    }
    piece = text_;
    return {};
  }
  int LinesMade() const { return line_; }

 private:
  int lines_;
  bool runs_;
  int line_ = 0;
  std::string text_;
};

TEST(PaceryCsv, LinesAreReadInOnePassUpToWhatALogCanTake) {
  struct Case {
    int lines;
    bool runs;
    std::string unreadable;  // empty: every line read
  } const cases[] = {
      {9'999, true, ""},
      {10'000, true, "more than 9,999 runs"},
      {1'000'000, true, "more than 9,999 runs"},
      {99'999, false, ""},
      {100'000, false, "more than 99,999 activities"},
  };
  for (const Case& c : cases) {
    ManyLines source(c.lines, c.runs);
    const FileResult result = ReadCsv(source, MachineLocalDate);
    if (c.unreadable.empty()) {
      ASSERT_TRUE(result.ok()) << c.lines << " " << result.Reason();
      ASSERT_EQ(result.value().size(), static_cast<std::size_t>(c.lines));
      continue;
    }
    EXPECT_EQ(Lines(result), std::vector<std::string>{"unreadable: " + c.unreadable}) << c.lines;
    // Reading stopped where the limit was passed, not at the end.
    EXPECT_LT(source.LinesMade(), (c.runs ? 9'999 : 99'999) + 1001) << c.lines;
  }
}

constexpr std::string_view kStravaHeader =
    "Activity ID,Activity Date,Activity Name,Activity Type,Activity Description,Elapsed Time,Distance,"
    "Max Heart Rate,Relative Effort,Commute,Filename,Elapsed Time,Moving Time,Distance,Max Speed\n";

// The tests rely on the order of these rows: the second and third lie on either side of midnight
// UTC, and the last two are not runs.
std::string StravaList() {
  return std::string(kStravaHeader) +
         "1,\"Sep 12, 2018, 3:02:23 PM\",Lunch Run,Run,\"Easy, \"\"slow\"\"\nwith a line "
         "end\",3000,10.05,150,20,false,"
         "activities/1.gpx,3000.0,2900.0,10050.4,4.1\n"
         "2,\"Sep 12, 2018, 11:30:00 PM\",Night Trail,Trail "
         "Run,,3601,8.0,,,false,activities/2.fit.gz,3601,3500,8000.0,3\n"
         "3,\"Sep 13, 2018, 12:05:09 AM\",Zwift,Virtual Run,,1800,5,,,false,,1800,1800,5000,3\n"
         "4,\"Sep 14, 2018, 12:00:00 PM\",Commute,Ride,,2000,15.2,,,true,activities/4.gpx,2000,1900,15200,9\n"
         "5,\"Sep 15, 2018, 7:00:00 AM\",Swim,Swim,,2000,1.5,,,false,,2000,1900,1500,1\n";
}

TEST(StravaList, RunsOfEveryRunTypeWithTheDistanceInMetresAndTheFirstElapsedTime) {
  // The first run's 10.05 km in the account's unit is 10050.4 m in the second column.
  const std::vector<std::string> expected = {
      "2018-09-12 625 3000 moving=2900", "2018-09-12 497 3601 moving=3500", "2018-09-13 311 1800 moving=1800",
      "2018-09-14 944 2000 moving=1900 other skipped=Ride",
      "2018-09-15 93 2000 moving=1900 other skipped=Swim"};
  EXPECT_EQ(ReadLines("activities.csv", StravaList()), expected);
}

TEST(StravaList, ActivityDatesAreUtcAndBecomeLocalDays) {
  ScopedTimeZone east("YST-1");
  const FileResult result = ReadActivityBytes("activities.csv", StravaList());
  ASSERT_EQ(result.value().size(), 5u);
  EXPECT_EQ(result.value()[1].date, (CalendarDate{2018, 9, 13}));  // 11:30 PM UTC is after midnight there
  ScopedTimeZone west("XST5");
  const FileResult west_result = ReadActivityBytes("activities.csv", StravaList());
  EXPECT_EQ(west_result.value()[2].date, (CalendarDate{2018, 9, 12}));  // 12:05 AM UTC is the evening before
}

TEST(StravaList, AnExportFolderIsReadThroughItsListAsAFile) {
  // The folder as Strava writes it; the files under activities/ are not the readers' to open.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "strava-export";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / kStravaActivityFolder);
  std::ofstream(folder / kStravaActivityList, std::ios::binary) << StravaList();
  std::ofstream(folder / kStravaActivityFolder / "1.gpx", std::ios::binary) << "<gpx/>";
  DiskFileSystem disk(folder.string());
  auto list = disk.Open(kStravaActivityList, OpenMode::ReadOnly);
  ASSERT_TRUE(list.ok()) << list.Reason();
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(Lines(ReadActivityFile(kStravaActivityList, **list)), ReadLines("activities.csv", StravaList()));
  std::filesystem::remove_all(folder);
}

TEST(StravaList, RowsWithoutWhatARunNeedsAreSkippedWithTheReason) {
  const std::string file = std::string(kStravaHeader) +
                           "1,yesterday,A,Run,,3000,10,,,,,,,,\n"
                           "2,\"Sep 12, 2018, 3:02:23 PM\",B,Run,,3000,,,,,,,,,\n"
                           "3,\"Sep 12, 2018, 3:02:23 PM\",C,Run,,,10\n"
                           "4,\"Sep 12, 2018, 3:02:23 PM\",D,,,3000,10\n";
  // Unlike in Pacery's own CSV, a bad date here still leaves distance and time filled in (621 and
  // 3000). A row without a type counts as no run, and its reason carries no line number.
  const std::vector<std::string> expected = {"0000-00-00 621 3000 skipped=line 2: no activity date",
                                             "2018-09-12 0 3000 skipped=line 3: no distance",
                                             "2018-09-12 621 0 skipped=line 4: no elapsed time",
                                             "2018-09-12 621 3000 other skipped=no activity type"};
  EXPECT_EQ(ReadLines("activities.csv", file), expected);
  // These two names are enough for the file to be taken for a Strava list, so the reason tells
  // which columns it lacks.
  EXPECT_EQ(ReadLines("activities.csv", "Activity Date,Activity Type\n"),
            std::vector<std::string>{
                "unreadable: a Strava activity list without Distance and Elapsed Time columns"});
}

TEST(StravaList, TheDistanceInMetresWhateverTheAccountsUnitAndTheFirstOnlyWithoutIt) {
  const std::string both = "Activity Date,Activity Type,Elapsed Time,Distance,Distance\n";
  const std::string row = "\"Sep 12, 2018, 3:02:23 PM\",Run,3000,";
  struct Case {
    std::string file;
    std::string expected;
  } const cases[] = {
      // A miles account: the first column says 6.24 (miles), the second the metres.
      {both + row + "6.24,10050.4\n", "2018-09-12 625 3000"},
      {both + row + "6.24,10000\n", "2018-09-12 621 3000"},
      // No metres in the row, or no second column: the first, in km.
      {both + row + "10.05,\n", "2018-09-12 624 3000"},
      {both + row + "10.05, \n", "2018-09-12 624 3000"},
      {both + row + "10.05\n", "2018-09-12 624 3000"},
      {"Activity Date,Activity Type,Elapsed Time,Distance\n" + row + "10.05\n", "2018-09-12 624 3000"},
      {both + row + ",10050.4\n", "2018-09-12 625 3000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLines("activities.csv", c.file), std::vector<std::string>{c.expected}) << c.file;
  }
}

TEST(CsvRows, AControlByteInAnyFieldMakesItsRowUnreadableWithTheReason) {
  const std::string pacery = "date,miles,km,time,pace,race\n";
  const std::string strava = "Activity Date,Activity Type,Elapsed Time,Distance\n";
  struct Case {
    std::string file;
    std::string expected;
  } const cases[] = {
      {pacery + std::string("2024-01-01,5.00\0,,0:40:00,,\n", 26),
       "0000-00-00 0 0 skipped=line 2: control character 0 in field 2"},
      {pacery + "2024-01-01,5.00,,0:40:00,,CITY\x1b[2J\n",
       "0000-00-00 0 0 skipped=line 2: control character 27 in field 6"},
      {pacery + "2024-01-01,5.00,,0:40:00,,\x7f\n",
       "0000-00-00 0 0 skipped=line 2: control character 127 in field 6"},
      {pacery + "2024-01-01,5.00,,0:40:00,,\x1f\n",
       "0000-00-00 0 0 skipped=line 2: control character 31 in field 6"},
      // Tabs and the line ends of a quoted field are text; a blank just above the controls too.
      {pacery + "2024-01-01,5.00,,0:40:00,,\"TWO\nLINES\tX \"\n", "2024-01-01 500 2400 race=TWO\nLINES\tX "},
      {strava + std::string("\"Sep 12, 2018, 3:02:23 PM\",Run\0,3000,10\n", 40),
       "0000-00-00 0 0 skipped=line 2: control character 0 in field 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLines("a.csv", c.file), std::vector<std::string>{c.expected}) << c.file;
  }
}

}  // namespace
}  // namespace pacery
