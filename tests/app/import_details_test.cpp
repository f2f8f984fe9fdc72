// `pacery import` keeps a run's details and judges the log's runs by them: a watch's GPX and
// the Strava row of the same run, in two imports in either order, give one run with the
// details of both; two runs of one day with different starts stay two; a run without a start
// is judged by its day, distance and time; the same file again is a duplicate by its digest.
#include <gtest/gtest.h>

#include "app/run_program.h"
#include "store/changes.h"
#include "store/datafiles.h"
#include "store/dates.h"
#include "store/details_file.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

// 2024-03-09 07:00:00 UTC.
constexpr std::int64_t kStart = 1709967600;
// Points along a meridian; 1.70 miles in 8:34, in 35 points 15 seconds apart (the last 4 s).
constexpr double kDegreesPerStep = 2735.9 / 34 / 111257.0;

std::string Clock(std::int64_t unix_seconds) {
  const std::int64_t s = unix_seconds - (kStart - 7 * 3600);
  char text[40];
  std::snprintf(text, sizeof text, "2024-03-09T%02d:%02d:%02dZ", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return text;
}

// A GPX track starting at `start`: 1.70 miles in 8:34.
std::string Gpx(std::int64_t start) {
  std::string gpx = "<gpx version=\"1.1\"><trk><type>running</type><trkseg>";
  for (int step = 0; step <= 34; ++step) {
    const std::int64_t at = step == 34 ? start + 514 : start + 15 * step;
    gpx += "<trkpt lat=\"" + std::to_string(51.0 + step * kDegreesPerStep) + "\" lon=\"0\"><time>" +
           Clock(at) + "</time></trkpt>";
  }
  return gpx + "</trkseg></trk></gpx>";
}

// Strava's row of the same run: 1.73 miles in 9:00, started 20 seconds later by its clock.
constexpr std::string_view kStrava =
    "Activity ID,Activity Date,Activity Name,Activity Type,Activity Description,Elapsed Time,Distance,"
    "Max Heart Rate,Filename,Moving Time,Average Heart Rate,Activity Private Note\n"
    "4711,\"Mar 9, 2024, 7:00:20 AM\",Morgenlauf am Fluss,Run,\"Easy, \"\"slow\"\"\nby the river\",540,2.78,"
    "171.0,activities/4711.gpx,530,148.0,felt the knee\n";

const RunDetails& OnlyRun(const TempDir& dir, const std::string& what) {
  static Log log;
  log = testing::LogOnDisk(dir);
  EXPECT_EQ(log.RunCount(), 1) << what;
  static const RunDetails none;
  const RunDetails* details = DetailsOf(log, 0);
  EXPECT_NE(details, nullptr) << what;
  return details ? *details : none;
}

TEST(ImportDetails, AWatchFileAndItsStravaRowInOneImportOrTwoEitherWayAreOneRunWithBothDetails) {
  for (const bool watch_first : {true, false}) {
    const std::string what = watch_first ? "watch first" : "Strava first";
    TempDir dir;
    dir.Write("run.gpx", Gpx(kStart));
    dir.Write("activities.csv", kStrava);
    const std::string first = watch_first ? "run.gpx" : "activities.csv";
    const std::string second = watch_first ? "activities.csv" : "run.gpx";
    ASSERT_EQ(RunProgram(dir.Path(), {"import", first}).status, 0) << what;
    const ProgramRun later = RunProgram(dir.Path(), {"import", second});
    EXPECT_NE(later.out.find("  duplicate  " + second + "\n"), std::string::npos) << what << later.out;

    const RunDetails& d = OnlyRun(dir, what);
    EXPECT_EQ(d.strava_id, 4711u) << what;
    EXPECT_EQ(d.name, "Morgenlauf am Fluss") << what;
    EXPECT_EQ(d.note, "Easy, \"slow\"\nby the river\nfelt the knee") << what;
    EXPECT_EQ(d.average_heart_rate, 148) << what;
    EXPECT_EQ(d.max_heart_rate, 171) << what;
    EXPECT_EQ(d.source_digest.size(), kDigestBytes) << what;
    ASSERT_TRUE(d.start) << what;
    // The first import's start stays: the watch's or Strava's clock.
    EXPECT_EQ(d.start->utc, watch_first ? kStart : kStart + 20) << what;
    EXPECT_EQ(d.source_file, watch_first ? "run.gpx" : "activities/4711.gpx") << what;

    // Both in one import, in this order, into a log of their own: the same one run.
    TempDir together;
    together.Write("run.gpx", Gpx(kStart));
    together.Write("activities.csv", kStrava);
    ASSERT_EQ(RunProgram(together.Path(), {"import", first, second}).status, 0) << what;
    const RunDetails& one = OnlyRun(together, what + ", one import");
    EXPECT_EQ(one.strava_id, 4711u) << what;
    EXPECT_EQ(one.name, "Morgenlauf am Fluss") << what;
    EXPECT_EQ(one.source_digest.size(), kDigestBytes) << what;
    EXPECT_EQ(one.average_heart_rate, 148) << what;

    // Both again, in one import: nothing new.
    const ProgramRun again = RunProgram(dir.Path(), {"import", "run.gpx", "activities.csv"});
    EXPECT_NE(again.out.find("added 0, skipped 2"), std::string::npos) << what << again.out;
    OnlyRun(dir, what);
  }
}

// Starts 120 s apart are one run, 121 s apart two; with both starts known, the day, distance
// and time no longer make a duplicate; a run without a start still falls back to them.
TEST(ImportDetails, StartsDecideWhereBothAreKnownAndTheDayRuleServesRunsWithoutOne) {
  for (const int apart : {120, 121, 11 * 3600}) {
    TempDir dir;
    dir.Write("a.gpx", Gpx(kStart));
    dir.Write("b.gpx", Gpx(kStart + apart));
    ASSERT_EQ(RunProgram(dir.Path(), {"import", "a.gpx"}).status, 0);
    RunProgram(dir.Path(), {"import", "b.gpx"});
    EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), apart <= 120 ? 1 : 2) << apart;
  }
  TempDir typed;
  testing::WriteLogFiles(typed, {{2024, 3, 9, 170, 514, ""}});
  typed.Write("a.gpx", Gpx(kStart));
  const ProgramRun run = RunProgram(typed.Path(), {"import", "a.gpx"});
  EXPECT_NE(run.out.find("  duplicate  a.gpx\n"), std::string::npos) << run.out;
  EXPECT_EQ(testing::LogOnDisk(typed).RunCount(), 1);
}

// With both starts known, a distance 3 % off the found one's is the same run, one more
// hundredth is another.
TEST(ImportDetails, TheStartRuleTakesDistancesWithinThreePercent) {
  for (const auto& [logged, runs] : {std::pair{"1.03", 1}, std::pair{"1.04", 2}}) {
    TempDir dir;
    dir.Write("log.csv", std::string("date,miles,km,time,pace,race,start\n2024-03-09,") + logged +
                             ",,0:09:00,,,2024-03-09T07:00:00Z\n");
    dir.Write("found.csv",
              "date,miles,km,time,pace,race,start\n2024-03-09,1.00,,0:09:00,,,2024-03-09T08:00:10+01:00\n");
    ASSERT_EQ(RunProgram(dir.Path(), {"import", "log.csv"}).status, 0);
    RunProgram(dir.Path(), {"import", "found.csv"});
    EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), runs) << logged;
  }
}

// The same Strava activity again is the same run, even with its start moved on Strava since;
// another activity at that start would be another run.
TEST(ImportDetails, TheSameStravaActivityIsTheSameRunWhateverItsStartSaysNow) {
  for (const auto& [id, runs] : {std::pair{"4711", 1}, std::pair{"4712", 2}}) {
    TempDir dir;
    dir.Write("activities.csv", kStrava);
    ASSERT_EQ(RunProgram(dir.Path(), {"import", "activities.csv"}).status, 0);
    std::string moved(kStrava);
    moved.replace(moved.find("7:00:20 AM"), 10, "7:10:20 AM");
    moved.replace(moved.find("\n4711,") + 1, 4, id);
    dir.Write("later.csv", moved);
    RunProgram(dir.Path(), {"import", "later.csv"});
    EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), runs) << id;
  }
}

// The same file under another name is the same run; the run keeps the name it first came by.
TEST(ImportDetails, TheSameFileAgainUnderAnotherNameIsADuplicateAndTheFirstSourceStays) {
  TempDir dir;
  dir.Write("a.gpx", Gpx(kStart));
  ASSERT_EQ(RunProgram(dir.Path(), {"import", "a.gpx"}).status, 0);
  dir.Write("copy of a.gpx", Gpx(kStart));
  const ProgramRun run = RunProgram(dir.Path(), {"import", "copy of a.gpx"});
  EXPECT_NE(run.out.find("  duplicate  copy of a.gpx\n"), std::string::npos) << run.out;
  EXPECT_EQ(OnlyRun(dir, "copy").source_file, "a.gpx");
}

}  // namespace
}  // namespace pacery

namespace pacery {
namespace {

// Every detail a run can have, with notes no spreadsheet makes easy: commas, quotes, line
// ends of both kinds, other scripts.
RunDetails HardDetails(int i) {
  RunDetails d;
  d.start = StartTime{1709967600 + i * 86400, i == 0 ? -300 : 60};
  d.millimetres = 10'500'000 + i;
  d.moving_seconds = 3000 + i;
  d.average_heart_rate = 140 + i;
  d.max_heart_rate = 180 + i;
  d.name = i == 0 ? "Morgenlauf, \"schnell\"" : "长跑 по набережной 🏃";
  d.note = i == 0 ? "Line one, with a comma\nline \"two\"\r\nthree,\"\"," : "Δρόμος\n\nμετά τη βροχή";
  d.sport = "running";
  d.source_file = "watch/" + std::to_string(i) + ", copy.fit";
  d.source_digest = std::string(kDigestBytes, static_cast<char>(0xA0 + i));
  d.strava_id = 4711u + static_cast<unsigned>(i);
  d.source_race = i == 1;
  return d;
}

TEST(ImportDetails, ExportNewAndImportGiveTheSameRunsAndDetails) {
  TempDir dir;
  testing::WriteLogFiles(
      dir, {{2024, 3, 9, 652, 3100, ""}, {2024, 3, 10, 653, 3200, "CITY 10K"}, {2024, 3, 11, 300, 1500, ""}});
  DiskFileSystem disk(dir.Path());
  Log log;
  LoadLog(log, disk);
  SetDetails(log, 0, HardDetails(0));
  SetDetails(log, 1, HardDetails(1));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  const Log before = testing::LogOnDisk(dir);

  ASSERT_EQ(RunProgram(dir.Path(), {"export", "runs.csv"}).status, 0);
  // NEW goes on to the screens; here its change of the files alone, as "pacery NEW" makes it.
  ASSERT_EQ(StartNewLog(disk).status.Reason(), "");
  ASSERT_FALSE(dir.Exists(kDetailsFile));
  const ProgramRun run = RunProgram(dir.Path(), {"import", "runs.csv"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("added 3, skipped 0"), std::string::npos) << run.out;

  const Log after = testing::LogOnDisk(dir);
  EXPECT_EQ(testing::Describe(after), testing::Describe(before));
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(DetailsOf(after, i), nullptr) << i;
    EXPECT_EQ(*DetailsOf(after, i), HardDetails(i)) << i;
  }
  EXPECT_EQ(DetailsOf(after, 2), nullptr);
  // And the same file again adds nothing.
  EXPECT_NE(RunProgram(dir.Path(), {"import", "runs.csv"}).out.find("added 0, skipped 3"), std::string::npos);
}

}  // namespace
}  // namespace pacery
