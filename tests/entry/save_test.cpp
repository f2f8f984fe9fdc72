// Saving an entry through the real program: a new run (Space), a change and an insertion
// (the edit screen's C and I), each with the tables it leaves, the records it writes (and
// no others), the bytes on disk, and a restart that reads the same log back.
#include <gtest/gtest.h>

#include <cmath>

#include "entry_logs.h"
#include "store/datafiles.h"

namespace pacery {
namespace {

using testing::After;
using testing::EmptyRaceBytes;
using testing::EmptyRunBytes;
using testing::RaceBytes;
using testing::RaceLog;
using testing::RunBytes;
using testing::Session;
using testing::TestRun;

using Records = std::vector<int>;

// The edit screen on run `run` of a log whose newest run is shown, then Enter.
std::string Pick(int run, int last_run) {
  // The cursor is taken to start on `last_run`, so each step back costs one {Up}: Pick(1, 4) gives
  // E, three {Up} and {Enter}, and Pick(4, 4) has no {Up} at all. A wrong `last_run` would
  // silently pick another run.
  std::string keys = "E";
  for (int i = run; i < last_run; ++i) keys += "{Up}";
  return keys + "{Enter}";
}

// A whole entry accepting every default but the time, which a new run must type.
const std::string kDefaultsWithTime = "{Enter}{Enter}{Enter}2000{Enter}";

// The second session is given the first one's directory and gets no keys, so its tables come from
// the files alone. Comparing both descriptions catches a save that changed the tables but not the
// disk, or the other way round. Call it after the last keys of `s`.
void ExpectRestartReadsTheSameLog(const Session& s) {
  Session again(s.dir);
  again.Run("");
  EXPECT_EQ(testing::Describe(again.program.log), testing::Describe(s.program.log));
}

// Typed values and stored ones differ: 5 miles is kept as 500 hundredths, 4000 is read as 40:00
// and kept as 2400 seconds, and 1 March 1994 becomes 4301, which is 4000 for the year plus month *
// 100 + day.
TEST(SaveNewRunTest, TheFirstRunOfAnEmptyLog) {
  Session s;
  EXPECT_FALSE(s.Start({}, " MAR1{Enter}1994{Enter}5{Enter}4000{Enter}{Enter}"));
  const Log& log = s.program.log;
  EXPECT_EQ(log.LastRun, 0);
  EXPECT_EQ(log.runs.date[0], 4301);
  EXPECT_EQ(log.runs.distance[0], 500);
  EXPECT_EQ(log.runs.time[0], 2400);
  EXPECT_EQ(log.TotalHundredths, 500);
  EXPECT_EQ(log.YearHundredths, 500);
  EXPECT_EQ(log.bests.Best7, 500);
  EXPECT_EQ(s.program.ListWindow.top, 0);
  EXPECT_EQ(s.program.ListWindow.bottom, 0);
  // Tables count from 0 but records on disk from 1, so run 0 is record 1. The same shift holds for
  // the race file throughout these tests.
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{1});
  EXPECT_EQ(s.Written("RACES.RUN"), Records{});
  EXPECT_EQ(s.RunRecordOnDisk(1), RunBytes(4301, 500, 2400));
  EXPECT_EQ(s.RunRecordOnDisk(2), EmptyRunBytes());
  // The list shows it, and the status box is plain again.
  EXPECT_EQ(s.Text(5, 2, 8), " MAR 1  ");
  EXPECT_EQ(s.Text(5, 12, 5), " 5.00");
  EXPECT_EQ(s.Text(5, 20, 7), "  40:00");
  EXPECT_EQ(s.Text(5, 29, 5), " 8:00");
  EXPECT_EQ(s.Text(41, 3, 5), "    1");
  EXPECT_EQ(s.Text(34, 52, 27), "      STATUS/INFO BOX      ");
  EXPECT_EQ(s.ColourAt(34, 58), 7);
  // The rows where the prompts stood must be blank again, or an old answer would show under the
  // box's title.
  for (int row = 36; row <= 39; ++row) EXPECT_EQ(s.Text(row, 52, 27), std::string(27, ' ')) << row;
  ExpectRestartReadsTheSameLog(s);
}

// Both logs start with 5.00 miles in March 1994. Adding 3.00 in 1995 makes the year 300 and the
// total 800, while adding 6.00 in 1994 makes the year 5.00 + 6.00 = 1100.
TEST(SaveNewRunTest, YearMilesRestartsInALaterYearAndAddsUpInTheSameYear) {
  Session later;
  later.Start({{1994, 3, 1, 500, 2400, ""}}, " JAN1{Enter}1995{Enter}3{Enter}2000{Enter}{Enter}");
  EXPECT_EQ(later.program.log.YearHundredths, 300);
  EXPECT_EQ(later.program.log.TotalHundredths, 800);
  Session same;
  same.Start({{1994, 3, 1, 500, 2400, ""}}, " MAR2{Enter}1994{Enter}6{Enter}3000{Enter}{Enter}");
  EXPECT_EQ(same.program.log.YearHundredths, 1100);
  // The new run ends a 7-day span of 11 miles: the best moves to it.
  EXPECT_EQ(same.program.log.bests.Best7, 1100);
  EXPECT_EQ(same.program.log.bests.Best7End, 1);
  EXPECT_EQ(same.RunRecordOnDisk(2), RunBytes(4302, 600, 1800));
}

// A race is held twice over: as a run, and as a race entry that names its run by index. The
// description is typed in lower case here and must be stored in capitals.
TEST(SaveNewRunTest, ANewRaceGoesAfterTheLastRace) {
  Session first;
  first.Start({{1994, 3, 1, 500, 2400, ""}}, " MAR2{Enter}1994{Enter}M{Enter}31000{Enter}Yboston{Enter}");
  EXPECT_EQ(first.program.log.LastRace, 0);
  EXPECT_EQ(first.program.log.races.run[0], 1);
  EXPECT_EQ(first.program.log.races.description[0], "BOSTON");
  EXPECT_EQ(first.Written("RACES.RUN"), Records{1});
  EXPECT_EQ(first.RaceRecordOnDisk(1), RaceBytes(1, "BOSTON"));
  EXPECT_EQ(first.Text(6, 2, 1), "*");
  EXPECT_EQ(first.ColourAt(6, 2), 15);
  EXPECT_EQ(first.Text(41, 12, 4), "   1");

  Session third;
  // RaceLog() has runs 0 to 4, with runs 1 and 3 as races 0 and 1. The new run is therefore run 5
  // in record 6, and its race is race 2 in record 3, holding run index 5.
  third.Start(RaceLog(), " JUN1{Enter}1994{Enter}3.1{Enter}1800{Enter}YSUMMER 5K{Enter}");
  EXPECT_EQ(third.Written("RACES.RUN"), Records{3});
  EXPECT_EQ(third.Written("PACERY.RUN"), Records{6});
  EXPECT_EQ(third.RaceRecordOnDisk(3), RaceBytes(5, "SUMMER 5K"));
  EXPECT_EQ(third.RaceRecordOnDisk(4), EmptyRaceBytes());
  // One opening for writing per file touched: a save that changes runs and races counts 2, and one
  // that changes runs alone counts 1, however many records it writes.
  EXPECT_EQ(third.recorded.write_openings, 2);
  ExpectRestartReadsTheSameLog(third);
}

TEST(SaveNewRunTest, NoOrABlankDescriptionSavesAnOrdinaryRun) {
  // The answers cover the default, a plain no, and three ways of saying yes yet ending with no
  // description: nothing typed, blanks alone, and a letter erased again. In each case the run is
  // saved and the race table stays at its two races.
  for (const char* answer : {"{Enter}", "N", "Y{Enter}", "Y   {Enter}", "YA{Bksp}{Enter}"}) {
    Session s;
    s.Start(RaceLog(), std::string(" JUN1{Enter}1994{Enter}3{Enter}2000{Enter}") + answer);
    EXPECT_EQ(s.program.log.LastRun, 5) << answer;
    EXPECT_EQ(s.program.log.LastRace, 1) << answer;
    EXPECT_EQ(s.Written("RACES.RUN"), Records{}) << answer;
  }
}

// The blank in front of 5K is kept while the two behind it go, so trimming works on one end alone.
// The restart then checks that the trimmed text in the tables is also what the file gives back.
TEST(SaveNewRunTest, TrailingBlanksOfADescriptionAreDropped) {
  Session s;
  s.Start(RaceLog(), " JUN1{Enter}1994{Enter}3{Enter}2000{Enter}Y 5K  {Enter}");
  EXPECT_EQ(s.program.log.races.description[2], " 5K");
  ExpectRestartReadsTheSameLog(s);
}

// `count` races of 3.10 miles in 25 minutes, one a day from 1 January 1994.
std::vector<TestRun> RacesEveryDay(int count) {
  // With each run a race, race i belongs to run i, so `count` sets the size of both tables at
  // once. 1500 seconds over 3.10 miles is about 8:04 a mile, well clear of the 4:00 limit of the
  // pace check.
  std::vector<TestRun> runs = testing::DailyRuns(count);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].hundredths = 310;
    runs[i].seconds = 1500;
    runs[i].race = "RACE " + std::to_string(i);
  }
  return runs;
}

TEST(SaveNewRunTest, AFullRaceTableRefusesYesAndSaysSo) {
  // The table is filled exactly: the last race is kMaxRaces - 1 and so is the last run. The run
  // added next gets index kMaxRaces and record kMaxRaces + 1, which shows that a full race table
  // does not stop ordinary runs.
  std::vector<TestRun> runs = RacesEveryDay(kMaxRaces);
  const std::string keys = " {Enter}{Enter}{Enter}2000{Enter}";
  EXPECT_EQ(After(runs, keys)->Text(39, 53, 26), "RACE (NO)? RACE TABLE FULL");
  // Y is swallowed and the race prompt stays, so the {Enter} that follows in the session below
  // takes the default, no, instead of ending a description.
  EXPECT_EQ(After(runs, keys + "Y")->Text(39, 53, 6), "RACE (");
  Session s;
  s.Start(runs, keys + "Y{Enter}");
  EXPECT_EQ(s.program.log.LastRun, kMaxRaces);
  EXPECT_EQ(s.program.log.LastRace, kMaxRaces - 1);
  EXPECT_EQ(s.Written("RACES.RUN"), Records{});
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{kMaxRaces + 1});
}

// The 201st race goes past the records of a new log's race file, and the file grows by it.
TEST(SaveNewRunTest, TheRaceAfterTwoHundredGrowsTheRaceFile) {
  std::vector<TestRun> runs = RacesEveryDay(kNewRaceFileRecords);
  Session s;
  s.Start(runs, " {Enter}{Enter}{Enter}2000{Enter}YTWO HUNDRED ONE{Enter}");
  EXPECT_EQ(s.program.log.LastRace, kNewRaceFileRecords);
  EXPECT_EQ(s.Written("RACES.RUN"), Records{201});
  EXPECT_EQ(s.File("RACES.RUN").size(), std::size_t{201 * 21});
  // Records are 21 bytes, so record 201 starts at byte 200 * 21 = 4200 and runs to the end of the
  // file at 4221. It names run 200, the one just added.
  EXPECT_EQ(s.File("RACES.RUN").substr(200 * 21), RaceRecord(200, "TWO HUNDRED ONE"));
  ExpectRestartReadsTheSameLog(s);
}

TEST(SaveChangeTest, KeepingEverythingRewritesTheRunsOnlyAndChangesNothing) {
  // Five {Enter} keep date, year, miles, time and the yes to the race, which leads to the old
  // description as the default. A sixth, added below, accepts that and saves.
  const std::string keys = Pick(1, 4) + "C{Enter}{Enter}{Enter}{Enter}{Enter}";
  EXPECT_EQ(After(RaceLog(), keys)->Text(39, 53, 17), "DESC? 10K CLASSIC");
  Session s;
  s.Start(RaceLog(), keys + "{Enter}");
  // A change rewrites the records from the changed run to the last one, even if nothing differs:
  // run 1 of 0 to 4 gives records 2 to 5. The race file is left alone because no race entry
  // changed.
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{2, 3, 4, 5}));
  EXPECT_EQ(s.Written("RACES.RUN"), Records{});
  EXPECT_EQ(s.recorded.write_openings, 1);
  // An untouched session on the same log is the yardstick, both for the tables and for the bytes
  // of the run file.
  Session fresh;
  fresh.Start(RaceLog(), "");
  EXPECT_EQ(testing::Describe(s.program.log), testing::Describe(fresh.program.log));
  EXPECT_EQ(s.File("PACERY.RUN"), fresh.File("PACERY.RUN"));
}

TEST(SaveChangeTest, ANewDescriptionWritesThatRaceAlone) {
  Session t;
  std::string erase;
  // Eleven is the length of 10K CLASSIC. The prompt starts with the old text in the field, so it
  // must be erased before the new one is typed, or the two would be joined.
  for (int i = 0; i < 11; ++i) erase += "{Bksp}";
  t.Start(RaceLog(), Pick(1, 4) + "C{Enter}{Enter}{Enter}{Enter}{Enter}" + erase + "city 10k{Enter}");
  EXPECT_EQ(t.Written("RACES.RUN"), Records{1});
  EXPECT_EQ(t.Written("PACERY.RUN"), (Records{2, 3, 4, 5}));
  EXPECT_EQ(t.RaceRecordOnDisk(1), RaceBytes(1, "CITY 10K"));
  EXPECT_EQ(t.RaceRecordOnDisk(2), RaceBytes(3, "HALF"));
  EXPECT_EQ(t.recorded.write_openings, 2);
  // Y on a race starts the description afresh.
  const std::string keys = Pick(1, 4) + "C{Enter}{Enter}{Enter}{Enter}Y";
  EXPECT_EQ(After(RaceLog(), keys)->Text(39, 53, 25), "DESC?                    ");
  Session y;
  y.Start(RaceLog(), keys + "TRACK{Enter}");
  EXPECT_EQ(y.program.log.races.description[0], "TRACK");
  ExpectRestartReadsTheSameLog(y);
}

// Run 1 stops being a race, so HALF moves from race 1 down to race 0. Record 2 has to be blanked
// as well, otherwise a restart would find HALF in both records. Answering no and erasing the whole
// description must come to the same result.
TEST(SaveChangeTest, ARaceMadeOrdinaryLeavesAnEmptySlotBehindTheLastRace) {
  for (const char* answer :
       {"N", "{Enter}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Enter}"}) {
    Session s;
    s.Start(RaceLog(), Pick(1, 4) + "C{Enter}{Enter}{Enter}{Enter}" + answer);
    EXPECT_EQ(s.program.log.LastRace, 0) << answer;
    EXPECT_EQ(s.program.log.races.run[0], 3) << answer;
    EXPECT_EQ(s.program.log.races.run[1], NO_RUN) << answer;
    EXPECT_EQ(s.program.log.races.description[1], "") << answer;
    EXPECT_EQ(s.Written("RACES.RUN"), (Records{1, 2})) << answer;
    EXPECT_EQ(s.RaceRecordOnDisk(1), RaceBytes(3, "HALF")) << answer;
    EXPECT_EQ(s.RaceRecordOnDisk(2), EmptyRaceBytes()) << answer;
    EXPECT_EQ(s.Text(6, 2, 1), " ") << answer;
    ExpectRestartReadsTheSameLog(s);
  }
}

TEST(SaveChangeTest, AnOrdinaryRunMadeARaceGoesBetweenTheRacesAroundIt) {
  Session s;
  s.Start(RaceLog(), Pick(2, 4) + "C{Enter}{Enter}{Enter}{Enter}YHILLS{Enter}");
  EXPECT_EQ(s.program.log.LastRace, 2);
  // The records are listed in the order they were written. HALF goes to record 3 before HILLS
  // takes record 2, so moving up from the end never overwrites a race that has not yet been
  // copied.
  EXPECT_EQ(s.Written("RACES.RUN"), (Records{3, 2}));
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{3, 4, 5}));
  EXPECT_EQ(s.RaceRecordOnDisk(1), RaceBytes(1, "10K CLASSIC"));
  EXPECT_EQ(s.RaceRecordOnDisk(2), RaceBytes(2, "HILLS"));
  EXPECT_EQ(s.RaceRecordOnDisk(3), RaceBytes(3, "HALF"));
  ExpectRestartReadsTheSameLog(s);
}

// Run 2 goes from 5.00 to 6.00 miles with its time kept, so both totals grow by the difference of
// 100 and not by the new distance of 600.
TEST(SaveChangeTest, ANewDistanceMovesTheTotalsAndTheRecord) {
  Session s;
  s.Start(RaceLog(), Pick(2, 4) + "C{Enter}{Enter}6{Enter}{Enter}{Enter}");
  EXPECT_EQ(s.program.log.TotalHundredths, 3531 + 100);
  EXPECT_EQ(s.program.log.YearHundredths, 3531 + 100);
  EXPECT_EQ(s.RunRecordOnDisk(3), RunBytes(4301, 600, 2000));
  EXPECT_EQ(s.Text(7, 12, 5), " 6.00");
  EXPECT_EQ(s.Text(7, 9, 1), " ");
}

// YearHundredths always ends up the total of the last run's calendar year, also when a change
// moves the last run into another year.
TEST(SaveChangeTest, YearMilesFollowsTheLastRunsYear) {
  std::vector<TestRun> runs = RaceLog();
  runs.push_back({1995, 1, 5, 1000, 4000, ""});
  Session s;
  // The last run moves from January 1995 to 31 December 1994 and joins the other five: 3531 + 1000
  // hundredths for the year. Its date is 4000 + 1231, by the same rule as the other dates.
  s.Start(runs, Pick(5, 5) + "CDEC31{Enter}1994{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(s.program.log.runs.date[5], 4000 + 1231);
  EXPECT_EQ(s.program.log.YearHundredths, 3531 + 1000);
  Session back;
  // Here the change is to a run of 1994 while the last run stays in 1995, so the year's total must
  // remain the 1000 of that last run and not become the total of the changed run's year.
  back.Start(runs, Pick(4, 5) + "C{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(back.program.log.YearHundredths, 1000);
}

// The change keeps the date order between the run before and the run after it.
TEST(SaveChangeTest, OrderCheckAroundTheChangedRun) {
  // Both bounds are inclusive, since two runs may share a date: run 2 may take FEB5 and APR9, the
  // dates of its neighbours, but neither FEB4 nor APR10. Run 0 has no lower neighbour and run 4 no
  // upper one, so 1992 and 2030 pass there.
  struct Case {
    int run;
    const char* date;
    bool accepted;
  } cases[] = {
      {2, "FEB5{Enter}1994", true},   {2, "FEB4{Enter}1994", false}, {2, "APR9{Enter}1994", true},
      {2, "APR10{Enter}1994", false}, {0, "JAN1{Enter}1992", true},  {0, "FEB5{Enter}1994", true},
      {0, "FEB6{Enter}1994", false},  {4, "APR9{Enter}1994", true},  {4, "DEC31{Enter}2030", true},
      {4, "APR8{Enter}1994", false},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(RaceLog(), Pick(c.run, 4) + "C" + c.date + "{Enter}");
    // Year and miles are asked on the same row, so seeing the miles prompt there means that the
    // date was accepted.
    EXPECT_EQ(s.Text(37, 53, 6) == "MILES ", c.accepted) << c.run << " " << c.date;
  }
}

TEST(SaveChangeTest, DefaultsComeFromTheRunAsItWas) {
  const std::string keys = Pick(3, 4) + "C";
  const auto date = After(RaceLog(), keys);
  EXPECT_EQ(date->Text(34, 58, 15), "CHANGE OLD DATA");
  EXPECT_EQ(date->Text(36, 53, 13), "DATE (APR 9)?");
  EXPECT_EQ(After(RaceLog(), keys + "{Enter}")->Text(37, 53, 12), "YEAR (1994)?");
  EXPECT_EQ(After(RaceLog(), keys + "{Enter}{Enter}")->Text(37, 53, 14), "MILES (13.11)?");
  EXPECT_EQ(After(RaceLog(), keys + "{Enter}{Enter}{Enter}")->Text(38, 53, 15), "TIME (1:30:00)?");
  EXPECT_EQ(After(RaceLog(), keys + "{Enter}{Enter}{Enter}{Enter}")->Text(39, 53, 11), "RACE (YES)?");
  // A kept time must still pass the pace check with the new distance: 33:20 over 9 miles
  // is faster than 4:00 a mile, over 8 miles it is not.
  EXPECT_EQ(After(RaceLog(), Pick(2, 4) + "C{Enter}{Enter}9{Enter}")->Text(38, 53, 13), "TIME (33:20)?");
  // 2000 seconds over 9 miles is about 222 a mile, under the limit of 240; over 8 miles it is 250
  // and passes.
  EXPECT_EQ(After(RaceLog(), Pick(2, 4) + "C{Enter}{Enter}9{Enter}{Enter}")->Text(39, 53, 21),
            "4:00 A MILE OR FASTER");
  Session slower;
  slower.Start(RaceLog(), Pick(2, 4) + "C{Enter}{Enter}8{Enter}{Enter}");
  EXPECT_EQ(slower.Text(39, 53, 5), "RACE ");
}

TEST(SaveInsertionTest, ARaceAheadOfRunZeroRenumbersEveryRace) {
  // {PgUp} brings the cursor to run 0 in this short log. An insertion goes ahead of the picked run
  // and offers that run's date, JAN 10, as its default.
  const auto prompt = After(RaceLog(), "E{PgUp}{Enter}I");
  EXPECT_EQ(prompt->Text(34, 58, 15), "INSERT NEW DATA");
  EXPECT_EQ(prompt->Text(36, 53, 14), "DATE (JAN 10)?");
  Session s;
  s.Start(RaceLog(), "E{PgUp}{Enter}IJAN5{Enter}1994{Enter}{Enter}2000{Enter}YNEW YEAR{Enter}");
  const Log& log = s.program.log;
  EXPECT_EQ(log.LastRun, 5);
  EXPECT_EQ(log.runs.date[0], 4105);
  EXPECT_EQ(log.runs.distance[0], 300);
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{1, 2, 3, 4, 5, 6}));
  // The races are written from the last to the first: HALF to record 3, 10K CLASSIC to record 2,
  // then the new one to record 1. Besides moving, the two old races must name their runs one
  // higher, 4 for 3 and 2 for 1.
  EXPECT_EQ(s.Written("RACES.RUN"), (Records{3, 2, 1}));
  EXPECT_EQ(s.RaceRecordOnDisk(1), RaceBytes(0, "NEW YEAR"));
  EXPECT_EQ(s.RaceRecordOnDisk(2), RaceBytes(2, "10K CLASSIC"));
  EXPECT_EQ(s.RaceRecordOnDisk(3), RaceBytes(4, "HALF"));
  EXPECT_EQ(s.RunRecordOnDisk(1), RunBytes(4105, 300, 1200));
  EXPECT_EQ(s.RunRecordOnDisk(6), RunBytes(4501, 800, 3600));
  EXPECT_EQ(log.TotalHundredths, 3831);
  ExpectRestartReadsTheSameLog(s);
}

TEST(SaveInsertionTest, AnInsertedRaceInALogWithoutRacesIsRaceZero) {
  std::vector<TestRun> runs = RaceLog();
  for (TestRun& run : runs) run.race.clear();
  Session s;
  // Accepting the default date puts the new run on the same day as the run it goes ahead of, which
  // the order check allows. It takes index 2, and the old runs 2 to 4 move to records 4 to 6.
  s.Start(runs, Pick(2, 4) + "I" + kDefaultsWithTime + "YTEMPO{Enter}");
  EXPECT_EQ(s.program.log.LastRace, 0);
  EXPECT_EQ(s.program.log.races.run[0], 2);
  EXPECT_EQ(s.Written("RACES.RUN"), Records{1});
  EXPECT_EQ(s.Written("PACERY.RUN"), (Records{3, 4, 5, 6}));
}

TEST(SaveInsertionTest, AnOrdinaryRunRenumbersOnlyTheRacesAfterIt) {
  Session after;
  // Both races, runs 1 and 3, lie before the insertion at run 4 and keep their numbers, so the
  // race file is not written.
  after.Start(RaceLog(), Pick(4, 4) + "IAPR20{Enter}1994{Enter}{Enter}2000{Enter}{Enter}");
  EXPECT_EQ(after.Written("RACES.RUN"), Records{});
  EXPECT_EQ(after.Written("PACERY.RUN"), (Records{5, 6}));
  EXPECT_EQ(after.RunRecordOnDisk(5), RunBytes(4420, 300, 1200));

  Session before;
  // The insertion at run 2 falls between the races. HALF keeps its record 2 but now names run 4,
  // while the race of run 1 is not rewritten.
  before.Start(RaceLog(), Pick(2, 4) + "IFEB20{Enter}1994{Enter}{Enter}2000{Enter}N");
  EXPECT_EQ(before.Written("RACES.RUN"), Records{2});
  EXPECT_EQ(before.RaceRecordOnDisk(1), RaceBytes(1, "10K CLASSIC"));
  EXPECT_EQ(before.RaceRecordOnDisk(2), RaceBytes(4, "HALF"));
  EXPECT_EQ(before.Written("PACERY.RUN"), (Records{3, 4, 5, 6}));
  EXPECT_EQ(before.program.ListWindow.top, 0);
  EXPECT_EQ(before.program.ListWindow.bottom, 5);
  ExpectRestartReadsTheSameLog(before);
}

// An insertion must fit between the run before and the picked run itself, both dates included.
// Ahead of run 4 that is APR9 to MAY1, so MAY2 is refused although no run follows; a later date
// belongs to a new run.
TEST(SaveInsertionTest, OrderCheckAgainstTheRunAheadAndTheRunBefore) {
  struct Case {
    int run;
    const char* date;
    bool accepted;
  } cases[] = {
      {4, "MAY2{Enter}1994", false}, {4, "MAY1{Enter}1994", true}, {4, "APR9{Enter}1994", true},
      {4, "APR8{Enter}1994", false}, {0, "JAN1{Enter}1992", true}, {0, "JAN11{Enter}1994", false},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(RaceLog(), Pick(c.run, 4) + "I" + c.date + "{Enter}");
    EXPECT_EQ(s.Text(37, 53, 6) == "MILES ", c.accepted) << c.run << " " << c.date;
  }
}

TEST(SaveInsertionTest, TheWindowMovesOnByOneRun) {
  Session s;
  // After {PgUp} the bottom run shown is 69, so reaching run 50 takes 19 {Up}. The insertion
  // shifts the runs from 50 on by one, and a window ending at 70 still has the old run 69 on its
  // bottom row.
  s.Start(testing::DailyRuns(100), "{PgUp}" + Pick(50, 69) + "I" + kDefaultsWithTime + "{Enter}");
  EXPECT_EQ(s.program.log.LastRun, 100);
  EXPECT_EQ(s.program.ListWindow.top, 36);
  EXPECT_EQ(s.program.ListWindow.bottom, 70);
}

// With a full log a change still works through the spare element, and touches only the
// records from the changed run on; an insertion is not offered.
TEST(SaveFullLogTest, AChangeWorksAndAnInsertionIsIgnored) {
  const int last = kMaxRuns - 1;
  const std::vector<TestRun> runs = testing::DailyRuns(kMaxRuns);
  EXPECT_EQ(After(runs, Pick(last, last) + "I")->Text(34, 58, 15), " EDIT OLD DATA ");
  Session s;
  s.Start(runs, Pick(last, last) + "IC{Enter}{Enter}5{Enter}{Enter}{Enter}");
  EXPECT_EQ(s.program.log.LastRun, last);
  EXPECT_EQ(s.program.log.runs.distance[last], 500);
  EXPECT_EQ(s.Written("PACERY.RUN"), Records{kMaxRuns});
  // The neighbour must still have the distance DailyRuns() gave it, so a shift through the spare
  // element that ended one place off would show here.
  EXPECT_EQ(s.program.log.runs.distance[last - 1], 300 + (last - 1) % 500);
  ExpectRestartReadsTheSameLog(s);
  Session middle;
  // {Esc} at the race prompt abandons a change ten runs from the end after its new distance was
  // accepted. The tables must then equal those of a log never edited.
  middle.Start(runs, Pick(last - 9, last) + "C{Enter}{Enter}5{Enter}{Enter}{Esc}");
  Session fresh;
  fresh.Start(runs, "");
  EXPECT_EQ(testing::Describe(middle.program.log), testing::Describe(fresh.program.log));
}

TEST(SaveNewRunTest, ARaceBehindABlankRecordOfAForeignFileStaysBehind) {
  // Races 0 and 2 of a file from elsewhere, a blank record between: only the first counts.
  std::vector<TestRun> runs = RaceLog();
  for (TestRun& run : runs) run.race.clear();
  Session s;
  WriteLogFiles(*s.dir, runs);
  s.dir->Write("RACES.RUN", RaceBytes(0, "ONE") + EmptyRaceBytes() + RaceBytes(2, "BEHIND"));
  // An hour over the last run's 8.00 miles.
  const std::string new_race = " {Enter}{Enter}{Enter}10000{Enter}YNEW{Enter}";
  s.Run(new_race);
  // The blank record ends the races at race 0, so the new one must become race 1. This is an
  // ASSERT because the lines after it make sense only with that race in place.
  ASSERT_EQ(s.program.log.LastRace, 1);
  EXPECT_EQ(s.program.log.races.run[1], 5);
  // The new race takes the blank record; the one behind it is blanked, so a restart finds
  // the races in run order and no race the runner never saw.
  EXPECT_EQ(s.Written("RACES.RUN"), (Records{2, 3}));
  EXPECT_EQ(s.RaceRecordOnDisk(3), EmptyRaceBytes());
  ExpectRestartReadsTheSameLog(s);
  // A log without anything behind its races writes the new race's record alone.
  Session plain;
  // With races 0 and 1 in the file the new race is race 2, and record 3 is the one write expected:
  // blanking a further record is for files that hold something there.
  WriteLogFiles(*plain.dir, RaceLog());
  plain.Run(new_race);
  EXPECT_EQ(plain.Written("RACES.RUN"), Records{3});
}

}  // namespace
}  // namespace pacery
