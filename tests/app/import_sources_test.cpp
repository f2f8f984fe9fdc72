// `pacery import` on one run with a ten-minute pause, as the watch's FIT, a TCX, a GPX of two
// segments and a row of Strava's list give it: in every order and pairing, in one import and
// in two, it goes in once, at its elapsed time or, asked, its moving time. And Strava's other
// exports: a list in German beside its files, the list of before mid-2019, the zip.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/run_program.h"
#include "import/fit_builder.h"
#include "import/zip_builder.h"
#include "store/dates.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;
namespace fs = std::filesystem;

// 2024-03-09 07:00:00 UTC: 20 minutes, a pause of 10, 20 more; 8000 m.
constexpr std::int64_t kStart = 1709967600;
// 20 minutes, the pause of 10 and 20 more make 50 minutes, 3000 seconds. The moving time below
// leaves out the pause: 40 minutes, 2400 seconds.
constexpr int kElapsed = 3000;
constexpr int kMoving = 2400;
constexpr int kMetres = 8000;
// 8000 m over 1609.344 m a mile is 4.971 miles, kept in whole hundredths as 497.
constexpr int kHundredths = 497;  // 8000 m
// Points along a meridian every minute; 200 m of latitude at 51 degrees north, near enough.
constexpr double kDegreesPer200Metres = 200.0 / 111257.0;

// The session alone, with both times and the distance as totals, so nothing has to be added up
// from points. The file stores times in thousandths of a second and the distance in centimetres:
// 3000 s goes in as 3,000,000 and 8000 m as 800,000.
std::string Fit() {
  FitBuilder fit;
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{kStart - kFitEpoch, 4},
                {1, 1},
                {kElapsed * 1000u, 4},
                {kMoving * 1000u, 4},
                {kMetres * 100u, 4}});
  return fit.File();
}

// Works only for moments on the day of kStart, since the date is fixed text and only the clock is
// worked out. kStart is 07:00, so kStart + 1800 gives 27,000 seconds of the day, 07:30:00.
std::string IsoTime(std::int64_t unix_seconds) {
  const std::int64_t day_seconds = unix_seconds - kStart + 7 * 3600;
  char text[32];
  std::snprintf(text, sizeof text, "2024-03-09T%02d:%02d:%02dZ", static_cast<int>(day_seconds / 3600),
                static_cast<int>(day_seconds / 60 % 60), static_cast<int>(day_seconds % 60));
  return text;
}

// Two laps of 1200 s and 4000 m each. The laps' own totals add up to the moving time of 2400 s and
// to 8000 m; the pause shows only in the gap between the laps. The points carry no distance, so it
// has to come from the laps.
std::string Tcx() {
  std::string tcx =
      "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\"><Id>" + IsoTime(kStart) + "</Id>";
  for (int lap = 0; lap < 2; ++lap) {
    // The second lap starts 1800 s in: 20 minutes of running and the pause of 10.
    const std::int64_t lap_start = kStart + lap * 1800;
    tcx += "<Lap StartTime=\"" + IsoTime(lap_start) +
           "\"><TotalTimeSeconds>1200</TotalTimeSeconds>"
           "<DistanceMeters>4000</DistanceMeters><Track>";
    // Both ends are included, 21 points a lap. The last point of the second lap is at 1800 + 1200
    // = 3000 s, which is the elapsed time.
    for (int minute = 0; minute <= 20; ++minute)
      tcx += "<Trackpoint><Time>" + IsoTime(lap_start + 60 * minute) + "</Time></Trackpoint>";
    tcx += "</Track></Lap>";
  }
  return tcx + "</Activity></Activities></TrainingCenterDatabase>";
}

// A GPX holds no totals: distance and both times must be worked out from the points. The first
// segment takes steps 0 to 20 and the second 20 to 40, so 40 steps of 200 m make the 8000 m.
std::string Gpx() {
  std::string gpx = "<gpx version=\"1.1\"><trk><type>running</type>";
  int step = 0;
  for (int segment = 0; segment < 2; ++segment) {
    gpx += "<trkseg>";
    for (int minute = 0; minute <= 20; ++minute, ++step) {
      // The pause is spent standing: the second segment starts where the first ended.
      if (segment == 1 && minute == 0) --step;
      // std::to_string keeps six decimals, about a tenth of a metre of latitude, so the distance
      // read back is near 8000 m and not exact.
      gpx += "<trkpt lat=\"" + std::to_string(51.0 + step * kDegreesPer200Metres) + "\" lon=\"0\"><time>" +
             IsoTime(kStart + segment * 1800 + 60 * minute) + "</time></trkpt>";
    }
    gpx += "</trkseg>";
  }
  return gpx + "</trk></gpx>";
}

// Elapsed Time and Distance each stand twice, as in Strava's own list: the first distance is in
// kilometres, the later one in metres, and Moving Time stands only among the later columns. The
// row below must keep its 14 fields in step with these headings.
constexpr std::string_view kStravaHeader =
    "Activity ID,Activity Date,Activity Name,Activity Type,Activity Description,Elapsed Time,Distance,"
    "Max Heart Rate,Relative Effort,Commute,Filename,Elapsed Time,Moving Time,Distance\n";

std::string StravaList() {
  return std::string(kStravaHeader) +
         "11,\"Mar 9, 2024, 7:00:00 AM\",Morning Run,Run,,3000,8.00,,,false,,3000,2400,8000\n";
}

// Each source in a folder of its own, as a watch's and a website's files would lie.
const std::map<std::string, std::string>& Sources() {
  // Built on the first call and then shared, so every test writes the same bytes. The map sorts by
  // name: gpx, strava, tcx, watch; that is the order the tests go through them.
  static const std::map<std::string, std::string> sources = {{"watch/run.fit", Fit()},
                                                             {"tcx/run.tcx", Tcx()},
                                                             {"gpx/run.gpx", Gpx()},
                                                             {"strava/activities.csv", StravaList()}};
  return sources;
}

// Writes all four, also where a test imports one or two; the totals checked afterwards show that
// only the named files are read.
void WriteSources(const TempDir& dir) {
  for (const auto& [name, bytes] : Sources()) {
    fs::create_directories(fs::path(dir.Path() + "/" + name).parent_path());
    dir.Write(name, bytes);
  }
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Sources()) names.push_back(name);
  return names;
}

// ASSERT_EQ leaves only this function, which keeps the lines below from indexing an empty log; the
// calling test goes on. The distance may be 0.03 miles off, 4.94 to 5.00, because the GPX's is
// measured from its points. The time must be exact.
void ExpectOneRun(const TempDir& dir, int seconds, const std::string& what) {
  const Log log = testing::LogOnDisk(dir);
  ASSERT_EQ(log.RunCount(), 1) << what;
  EXPECT_EQ(log.runs.date[0], MakeDateCode(2024, 3, 9)) << what;
  EXPECT_NEAR(log.runs.distance[0], kHundredths, 3) << what;
  EXPECT_EQ(log.runs.time[0], seconds) << what;
}

TEST(ImportSources, EverySourceAloneGivesTheElapsedTimeOrTheMovingTime) {
  for (const std::string& name : Names()) {
    for (const bool moving : {false, true}) {
      // A new folder for each case: in a shared log the second source would be a duplicate of the
      // first.
      TempDir dir;
      WriteSources(dir);
      std::vector<std::string> args{"import"};
      if (moving) args.push_back("--moving-time");
      args.push_back(name);
      const ProgramRun run = RunProgram(dir.Path(), args);
      ASSERT_EQ(run.status, 0) << name << run.err;
      ExpectOneRun(dir, moving ? kMoving : kElapsed, name);
    }
  }
}

TEST(ImportSources, EveryPairingInOneImportOrTwoAddsTheRunOnce) {
  // All 12 ordered pairs, because the first file named is the one that goes in and the second must
  // be recognised by it, whichever format each has.
  for (const std::string& first : Names()) {
    for (const std::string& second : Names()) {
      if (first == second) continue;
      const std::string what = first + " then " + second;
      TempDir together;
      WriteSources(together);
      const ProgramRun one = RunProgram(together.Path(), {"import", first, second});
      ASSERT_EQ(one.status, 0) << what << one.err;
      // Within one import the line names the file that gave the run first. In the later import
      // below the match is in the log, so the line says only "duplicate".
      EXPECT_NE(one.out.find("duplicate of " + first + "  " + second + "\n"), std::string::npos)
          << what << "\n"
          << one.out;
      EXPECT_NE(one.out.find("added 1, skipped 1, unreadable 0\n"), std::string::npos) << what << "\n"
                                                                                       << one.out;
      ExpectOneRun(together, kElapsed, what);

      TempDir apart;
      WriteSources(apart);
      // Must come first and succeed, as it puts into the log the run that the second import is to
      // find.
      ASSERT_EQ(RunProgram(apart.Path(), {"import", first}).status, 0) << what;
      const ProgramRun later = RunProgram(apart.Path(), {"import", second});
      EXPECT_NE(later.out.find("  duplicate  " + second + "\n"), std::string::npos) << what << "\n"
                                                                                    << later.out;
      ExpectOneRun(apart, kElapsed, what);
    }
  }
}

TEST(ImportSources, AllFourTogetherAndAgainAddOneRunAtEitherTime) {
  for (const bool moving : {false, true}) {
    TempDir dir;
    WriteSources(dir);
    std::vector<std::string> args{"import"};
    if (moving) args.push_back("--moving-time");
    for (const std::string& name : Names()) args.push_back(name);
    const ProgramRun run = RunProgram(dir.Path(), args);
    EXPECT_NE(run.out.find("added 1, skipped 3, unreadable 0\n"), std::string::npos) << run.out;
    // The same arguments again, so the log's run is met at the same kind of time it was stored
    // with. Now all four are skipped, also the file that was added before.
    const ProgramRun again = RunProgram(dir.Path(), args);
    EXPECT_NE(again.out.find("added 0, skipped 4, unreadable 0\n"), std::string::npos) << again.out;
    ExpectOneRun(dir, moving ? kMoving : kElapsed, moving ? "moving" : "elapsed");
  }
}

// Strava writes the list in the account's language: the headings, the dates and the decimal
// commas are not guessed at; the activity files are read instead.
const std::string kGermanList =
    "Aktivitäts-ID,Aktivitätsdatum,Name der Aktivität,Aktivitätsart,Beschreibung,Verstrichene Zeit,Distanz,"
    "Dateiname\n"
    "11,\"09.03.2024, 07:00:00\",Morgenlauf,Laufen,,3000,\"8,00\",activities/11.fit\n"
    "12,\"10.03.2024, 07:00:00\",Abendlauf,Laufen,,1800,\"5,00\",activities/12.gpx\n"
    "13,\"11.03.2024, 07:00:00\",Ohne Datei,Laufen,,1200,\"3,00\",\n";

// The same run a day later, so that it is no duplicate of 11.fit. The search can start over each
// time, as a replaced date no longer matches and the loop ends with the last one.
std::string LaterGpx() {
  std::string gpx = Gpx();
  for (std::size_t at = gpx.find("2024-03-09"); at != std::string::npos; at = gpx.find("2024-03-09"))
    gpx.replace(at, 10, "2024-03-10");
  return gpx;
}

// One set of members for both the folder and the zip. The list gives activity 12 as 1800 s, but
// its file lasts 3000 s, so the 0:50:00 expected below proves the file was read. profile.csv must
// add no line and no count.
const ZipMembers& GermanExport() {
  static const ZipMembers members = {{"activities.csv", kGermanList},
                                     {"activities/11.fit", Fit()},
                                     {"activities/12.gpx", LaterGpx()},
                                     {"profile.csv", "Vorname\nA\n"}};
  return members;
}

void ExpectGermanExportRead(const ProgramRun& run, const std::string& shown) {
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2024-03-09   4.97 mi  0:50:00  added  " + shown + "/activities/11.fit\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("0:50:00  added  " + shown + "/activities/12.gpx\n"), std::string::npos) << run.out;
  // Row 13 names no file. Its date, distance and time stay unread, hence the dashes and zeros
  // although the row says 3,00 and 1200.
  EXPECT_NE(run.out.find("---------- " +
                         std::string("  0.00 mi  0:00:00  skipped: no activity file, and activities.csv is "
                                     "not in English  ") +
                         shown + "/activities.csv\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("added 2, skipped 1, unreadable 0\n"), std::string::npos) << run.out;
}

TEST(ImportSources, AListInGermanIsReadFromItsActivityFilesAsAFolderAndAsAZip) {
  TempDir dir;
  for (const auto& [name, bytes] : GermanExport()) {
    fs::create_directories(fs::path(dir.Path() + "/export_1/" + name).parent_path());
    dir.Write("export_1/" + name, bytes);
  }
  // A dry run, so the log is still empty when the zip with the same runs is imported; otherwise
  // both would be duplicates there.
  ExpectGermanExportRead(RunProgram(dir.Path(), {"import", "--dry-run", "export_1"}), "export_1");
  ASSERT_TRUE(WriteZip(dir.Path() + "/export_2.zip", GermanExport()));
  ExpectGermanExportRead(RunProgram(dir.Path(), {"import", "export_2.zip"}), "export_2.zip");
  EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), 2);
}

TEST(ImportSources, AnEnglishExportZipIsReadByItsListAndNestedZipsAreNotOpened) {
  TempDir dir;
  std::string inner_zip;
  ASSERT_TRUE(WriteZip(dir.Path() + "/inner.zip", {{"a.fit", Fit()}}));
  // Read back as bytes so that it can go into files.zip as a member.
  inner_zip = dir.Read("inner.zip");
  ASSERT_TRUE(
      WriteZip(dir.Path() + "/export.zip", {{"activities.csv", StravaList()}, {"activities/11.fit", Fit()}}));
  const ProgramRun strava = RunProgram(dir.Path(), {"import", "--dry-run", "export.zip"});
  // The whole output is compared: activities/11.fit, which the list's row does not name, must not
  // appear even as a duplicate.
  EXPECT_EQ(strava.out,
            "2024-03-09   4.97 mi  0:50:00  added  export.zip/activities.csv\n"
            "added 1, skipped 0, unreadable 0\n");
  ASSERT_TRUE(WriteZip(dir.Path() + "/files.zip", {{"b/run.gpx", Gpx()}, {"inner.zip", inner_zip}}));
  const ProgramRun files = RunProgram(dir.Path(), {"import", "--dry-run", "files.zip"});
  EXPECT_NE(files.out.find("added  files.zip/b/run.gpx\n"), std::string::npos) << files.out;
  EXPECT_NE(files.out.find("unreadable: files.zip/inner.zip: a zip inside a zip is not opened\n"),
            std::string::npos)
      << files.out;
  // Starts with a zip's signature, but no archive follows. Only the start of the message is
  // checked below. The space after \x04 also ends the escape, which would take in a hex digit.
  dir.Write("broken.zip", "PK\x03\x04 not really");
  const ProgramRun broken = RunProgram(dir.Path(), {"import", "--dry-run", "broken.zip"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("unreadable: broken.zip: zip: "), std::string::npos) << broken.out;
}

TEST(ImportSources, TheListOfBeforeMid2019IsReadLikeTodays) {
  TempDir dir;
  // Here the distance is in metres: 10040 m is 6.24 miles and 30000 m is 18.64. The GPX that row 1
  // names is not there, and the run still goes in from the list. The ride at 23:30 keeps its own
  // date.
  dir.Write("activities.csv",
            "id,date,name,type,description,elapsed_time,distance,commute,gear,filename\n"
            "1,2018-09-12 15:02:23,Lunch Run,Run,,3000,10040,false,,activities/1.gpx\n"
            "2,2018-09-13 23:30:00,Ride,Ride,,3600,30000,false,,\n");
  const ProgramRun run = RunProgram(dir.Path(), {"import", "--dry-run", "activities.csv"});
  EXPECT_EQ(run.out,
            "2018-09-12   6.24 mi  0:50:00  added  activities.csv\n"
            "2018-09-13  18.64 mi  1:00:00  skipped: Ride  activities.csv\n"
            "added 1, skipped 1, unreadable 0\n");
}

}  // namespace
}  // namespace pacery
