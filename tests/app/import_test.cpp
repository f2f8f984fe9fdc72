// `pacery import` on the real program: what it adds and where, duplicates against the log
// and the other files, the round trip from export, unreadable files, folders, a Strava
// export, --dry-run, the log's capacity, usage errors, the lock and the progress line.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>

#include <filesystem>

#include "app/run_program.h"
#include "import/import_runs.h"
#include "platform/log_lock.h"
#include "store/dates.h"
#include "store/tables.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ExecProgram;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;
namespace fs = std::filesystem;

// The tests fill in miles and time and leave km and pace empty, so a row has five commas, with the
// race's name after the last.
constexpr std::string_view kHeader = "date,miles,km,time,pace,race\n";

std::string Csv(std::string_view lines) { return std::string(kHeader) + std::string(lines); }

TEST(Import, RunsGoInAtTheirDatesAfterTheDaysOwnWithTheRacesShifted) {
  TempDir dir;
  testing::WriteLogFiles(dir, {{2026, 1, 1, 310, 1500, "NEW YEAR 5K"},
                               {2026, 1, 10, 620, 3000, "TEN"},
                               {2026, 1, 20, 500, 2400, ""}});
  // The rows are out of date order on purpose: one falls before the whole log, one between its
  // runs and one on a day that already has a run. The output keeps the file's order, while the log
  // must come out sorted.
  dir.Write("more.csv", Csv("2026-01-10,8.00,,1:05:00,,\n"
                            "2025-12-31,2.00,,0:18:00,,\n"
                            "2026-01-05,13.11,,1:35:00,,WINTER HALF\n"));
  const ProgramRun run = RunProgram(dir.Path(), {"import", "more.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2026-01-10   8.00 mi  1:05:00  added  more.csv\n"
            "2025-12-31   2.00 mi  0:18:00  added  more.csv\n"
            "2026-01-05  13.11 mi  1:35:00  added  more.csv\n"
            "added 3, skipped 0, unreadable 0\n");
  const Log log = testing::LogOnDisk(dir);
  ASSERT_EQ(log.RunCount(), 6);
  const std::int32_t expected_dates[] = {MakeDateCode(2025, 12, 31), MakeDateCode(2026, 1, 1),
                                         MakeDateCode(2026, 1, 5),   MakeDateCode(2026, 1, 10),
                                         MakeDateCode(2026, 1, 10),  MakeDateCode(2026, 1, 20)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(log.runs.date[i], expected_dates[i]) << i;
  EXPECT_EQ(log.runs.distance[3], 620);  // the day's own run stays first
  EXPECT_EQ(log.runs.distance[4], 800);
  ASSERT_EQ(log.RaceCount(), 3);
  // A race points to its run by index, so each run put in before it moves it on. NEW YEAR 5K goes
  // from 0 to 1, behind the run of 2025. TEN goes from 1 to 3, behind that run and WINTER HALF,
  // which takes 2.
  EXPECT_EQ(log.races.run[0], 1);
  EXPECT_EQ(log.races.description[0], "NEW YEAR 5K");
  EXPECT_EQ(log.races.run[1], 2);
  EXPECT_EQ(log.races.description[1], "WINTER HALF");
  EXPECT_EQ(log.races.run[2], 3);
  EXPECT_EQ(log.races.description[2], "TEN");
}

TEST(Import, AnExportedLogComesBackByteForByte) {
  TempDir original;
  // A comma and quotes in a race's name, and further down a leading blank, must come through the
  // CSV unchanged, or the race files would differ.
  testing::WriteLogFiles(original, {{1994, 3, 5, 310, 1200, "PARK, \"5K\""},
                                    {1994, 3, 5, 310, 1201, ""},  // two like runs of one day
                                    {2008, 7, 31, 2622, 12000, "LAST OLD DAY"},
                                    {2008, 8, 1, 100, 600, ""},
                                    {2026, 12, 20, 620, 3143, " LEAD BLANK"}});
  ASSERT_EQ(RunProgram(original.Path(), {"export", "log.csv"}).status, 0);
  TempDir fresh;
  // Starts from a log without runs, so that every byte compared below comes from the import.
  testing::WriteLogFiles(fresh, {});
  fs::copy_file(original.Path() + "/log.csv", fresh.Path() + "/log.csv");
  const ProgramRun run = RunProgram(fresh.Path(), {"import", "log.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("added 5, skipped 0, unreadable 0"), std::string::npos) << run.out;
  // Equal bytes cover what a count would miss: the order of the two like runs of 1994, the seconds
  // and the races' places.
  EXPECT_EQ(fresh.Read("PACERY.RUN"), original.Read("PACERY.RUN"));
  EXPECT_EQ(fresh.Read("RACES.RUN"), original.Read("RACES.RUN"));

  // Again: every run is there already.
  const ProgramRun again = RunProgram(fresh.Path(), {"import", "log.csv"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("added 0, skipped 5, unreadable 0"), std::string::npos) << again.out;
  EXPECT_EQ(fresh.Read("PACERY.RUN"), original.Read("PACERY.RUN"));
}

TEST(Import, DuplicatesAreJudgedAgainstTheLogAndOtherFilesNeverTheSameFile) {
  TempDir dir;
  testing::WriteLogFiles(dir, {{2026, 5, 1, 1000, 4800, ""}, {2026, 5, 3, 1010, 4800, ""}});
  // The log's 10.00 miles in 1:20:00 is 1000 hundredths in 4800 s, so 1 % is 10 hundredths and 48
  // s. 10.09 miles in 1:20:48 is 9 and 48 off and matches; 10.11 is 11 off and does not.
  dir.Write("a.csv", Csv("2026-05-01,10.09,,1:20:48,,\n"  // 1 % longer and 1 % slower: the log's run
                         "2026-05-01,10.11,,1:20:00,,\n"  // beyond 1 %: another run
                         "2026-05-02,5.00,,0:40:00,,\n"
                         "2026-05-02,5.00,,0:40:00,,\n"      // the same again, in the same file
                         "2026-05-03,10.00,,1:20:00,,\n"));  // shorter than the log's by exactly 1 %
  dir.Write("b.csv", Csv("2026-05-02,5.02,,0:40:02,,\n"));   // within 0.02 miles and 2 s of a.csv's
  const ProgramRun run = RunProgram(dir.Path(), {"import", "a.csv", "b.csv"});
  // The two like rows of 2 May both go in, as rows of one file are not judged against each other.
  // The run from b.csv is then matched with a run that this same import has just found, and the
  // line names that file.
  EXPECT_EQ(run.out,
            "2026-05-01  10.09 mi  1:20:48  duplicate  a.csv\n"
            "2026-05-01  10.11 mi  1:20:00  added  a.csv\n"
            "2026-05-02   5.00 mi  0:40:00  added  a.csv\n"
            "2026-05-02   5.00 mi  0:40:00  added  a.csv\n"
            "2026-05-03  10.00 mi  1:20:00  duplicate  a.csv\n"
            "2026-05-02   5.02 mi  0:40:02  duplicate of a.csv  b.csv\n"
            "added 3, skipped 3, unreadable 0\n");
  // The 2 runs of the log and the 3 added.
  EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), 5);
}

// Distance and time must both fit: an equal distance with a time 37 s off 3600 is another run. On
// short runs the fixed slack of 2 hundredths and 2 s is the wider one: 1 % of 100 is only 1, yet
// 102 still matches and 103 does not.
TEST(Import, SameRunTakesOnePercentOrTheFixedSlack) {
  struct Case {
    std::int64_t found_hundredths, found_seconds;
    int hundredths, seconds;
    bool same;
  } const cases[] = {
      {1000, 3600, 1010, 3636, true}, {1000, 3600, 1011, 3600, false}, {1000, 3600, 1000, 3637, false},
      {100, 600, 102, 602, true},     {100, 600, 103, 600, false},     {100, 100, 100, 103, false},
      {1000, 3600, 990, 3564, true},  {100, 600, 98, 598, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameRun(c.found_hundredths, c.found_seconds, c.hundredths, c.seconds), c.same)
        << c.found_hundredths << " " << c.found_seconds << " against " << c.hundredths << " " << c.seconds;
  }
}

TEST(Import, RunsFailingTheEntrysChecksAreSkippedWithTheReason) {
  TempDir dir;
  // Each row but the last breaks a limit. Three miles in 0:12:00 is 720 / 3 = 240 s, just 4:00 a
  // mile, and is refused; one second more goes in. The 100 miles in 9:00:00 break two limits, and
  // the distance is the one reported, so the order of the checks shows.
  dir.Write("odd.csv", Csv("1991-12-31,3.00,,0:30:00,,\n"
                           "2099-01-01,3.00,,0:30:00,,\n"
                           "2026-03-01,0.00,,0:30:00,,\n"
                           "2026-03-01,100.00,,9:00:00,,\n"
                           "2026-03-01,3.00,,0:12:00,,\n"
                           "2026-03-01,3.00,,9:00:00,,\n"
                           "2026-03-01,3.00,,0:12:01,,\n"));
  const ProgramRun run = RunProgram(dir.Path(), {"import", "odd.csv"});
  // A skipped run is no failure: the status stays 0, unlike for a file that can't be read.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1991-12-31   3.00 mi  0:30:00  skipped: before 1992  odd.csv\n"
            "2099-01-01   3.00 mi  0:30:00  skipped: after 2098-04-18  odd.csv\n"
            "2026-03-01   0.00 mi  0:30:00  skipped: no distance  odd.csv\n"
            "2026-03-01 100.00 mi  9:00:00  skipped: longer than 99.99 miles  odd.csv\n"
            "2026-03-01   3.00 mi  0:12:00  skipped: 4:00 a mile or faster  odd.csv\n"
            "2026-03-01   3.00 mi  9:00:00  skipped: longer than 8:59:59  odd.csv\n"
            "2026-03-01   3.00 mi  0:12:01  added  odd.csv\n"
            "added 1, skipped 6, unreadable 0\n");
}

TEST(Import, UnreadableFilesAreReportedAndTheRestStillGoesIn) {
  TempDir dir;
  dir.Write("good.csv", Csv("2026-04-01,3.00,,0:25:00,,\n"));
  dir.Write("bad.fit", "not a fit file at all");
  dir.Write("notes.txt", "hello");
  // The bad file comes first, so good.csv goes in only if reading carries on after a failure. One
  // unreadable file is enough for status 1, though a run was added.
  const ProgramRun run = RunProgram(dir.Path(), {"import", "bad.fit", "good.csv", "notes.txt", "gone.gpx"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("unreadable: bad.fit: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("unreadable: notes.txt: "), std::string::npos) << run.out;
  // For a missing file the system's own words are expected in full; for the other two only the
  // start of the line is checked.
  EXPECT_NE(run.out.find("unreadable: gone.gpx: No such file or directory\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2026-04-01   3.00 mi  0:25:00  added  good.csv\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("added 1, skipped 0, unreadable 3\n")) << run.out;
  EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), 1);
}

TEST(Import, FoldersAreReadWholeOnceAndAStravaExportByItsList) {
  TempDir dir;
  const std::string root = dir.Path();
  fs::create_directories(root + "/runs/old");
  dir.Write("runs/a.csv", Csv("2020-01-01,3.00,,0:25:00,,\n"));
  dir.Write("runs/old/b.csv", Csv("2019-01-01,4.00,,0:35:00,,\n"));
  // The link leads back to the folder above it. Following it without a check would go round
  // without end or list a.csv and b.csv again.
  fs::create_directory_symlink(root + "/runs", root + "/runs/old/loop");
  fs::create_directories(root + "/strava/activities");
  dir.Write("strava/activities.csv",
            "Activity ID,Activity Date,Activity Name,Activity Type,Elapsed Time,Distance\n"
            "1,\"Sep 12, 2018, 3:02:23 PM\",Lunch Run,Run,3000,10.05\n"
            "2,\"Sep 14, 2018, 12:00:00 PM\",Commute,Ride,2000,15.2\n");
  // The same run as the list's first row. It must not appear in the output at all, not even as a
  // duplicate, since the list stands for the whole export.
  dir.Write("strava/activities/1.csv", Csv("2018-09-12,6.24,,0:50:00,,\n"));
  const ProgramRun run = RunProgram(root, {"import", "runs", "strava"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The list's distances are in kilometres: 10.05 km is 6.24 miles and 15.2 km is 9.44.
  EXPECT_EQ(run.out,
            "2020-01-01   3.00 mi  0:25:00  added  runs/a.csv\n"
            "2019-01-01   4.00 mi  0:35:00  added  runs/old/b.csv\n"
            "2018-09-12   6.24 mi  0:50:00  added  strava/activities.csv\n"
            "2018-09-14   9.44 mi  0:33:20  skipped: Ride  strava/activities.csv\n"
            "added 3, skipped 1, unreadable 0\n");
}

TEST(Import, ADryRunSaysTheSameAndWritesNothing) {
  TempDir dir;
  // The second run has a race, so a real import would write both RUN files and the two checks
  // below would notice either.
  dir.Write("a.csv", Csv("2026-04-01,3.00,,0:25:00,,\n2026-04-02,3.00,,0:25:00,,X\n"));
  const ProgramRun dry = RunProgram(dir.Path(), {"import", "--dry-run", "a.csv"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  EXPECT_FALSE(dir.Exists("RACES.RUN"));
  const ProgramRun real = RunProgram(dir.Path(), {"import", "a.csv"});
  // The real import must find the log as empty as the dry run did, or its lines would say
  // duplicate.
  EXPECT_EQ(real.out, dry.out);
  const std::string runs = dir.Read("PACERY.RUN");
  // The option is taken after the file's name too. This dry run reads the log as it now is, so
  // both runs are already there.
  const ProgramRun dry_again = RunProgram(dir.Path(), {"import", "a.csv", "--dry-run"});
  EXPECT_NE(dry_again.out.find("added 0, skipped 2"), std::string::npos) << dry_again.out;
  EXPECT_EQ(dir.Read("PACERY.RUN"), runs);
}

TEST(Import, AnImportPastTheLogsCapacityAddsNothing) {
  // Logs of 9,998 runs, one a year from 1993 on 1 January, with no races or with 999.
  const auto almost_full = [](int races) {
    std::vector<testing::TestRun> log;
    // In fact 365 runs share each 1 January: i from 0 to 364 falls in 1993 and the last, 9,997, in
    // 2020. So none is near the new runs of 2026, while the third case's row of 1993 is a
    // duplicate.
    for (int i = 0; i < kMaxRuns - 1; ++i) {
      // The first runs carry the races R0, R1 and so on; with 999 the race list is full while the
      // runs still have one place.
      log.push_back({1993 + i / 365, 1, 1, 300, 1800, i < races ? "R" + std::to_string(i) : ""});
    }
    return log;
  };
  // An import goes in whole or not at all. With 9,998 runs one of the two new ones would fit, but
  // both are refused. In the second case the run would be number 9,999, and it is its race, the
  // 1,000th, that stops it. In the third the duplicate takes no place and keeps its own reason.
  const struct {
    const char* what;
    int races;
    std::string csv;
    std::string refusal;
    std::string out;
  } cases[] = {
      {"two runs for one place", 0, Csv("2026-04-01,3.00,,0:25:00,,\n2026-04-02,3.00,,0:25:00,,\n"),
       "the log would pass its 9,999 runs",
       "2026-04-01   3.00 mi  0:25:00  skipped: the log would pass its 9,999 runs  new.csv\n"
       "2026-04-02   3.00 mi  0:25:00  skipped: the log would pass its 9,999 runs  new.csv\n"
       "added 0, skipped 2, unreadable 0\n"},
      {"a run that fits but its race does not", kMaxRaces, Csv("2026-04-01,3.00,,0:25:00,,PARK 5K\n"),
       "the log would pass its 999 races",
       "2026-04-01   3.00 mi  0:25:00  skipped: the log would pass its 999 races  new.csv\n"
       "added 0, skipped 1, unreadable 0\n"},
      {"a duplicate beside two runs for one place", 0,
       Csv("1993-01-01,3.00,,0:30:00,,\n2026-04-01,3.00,,0:25:00,,\n2026-04-02,3.00,,0:25:00,,\n"),
       "the log would pass its 9,999 runs",
       "1993-01-01   3.00 mi  0:30:00  duplicate  new.csv\n"
       "2026-04-01   3.00 mi  0:25:00  skipped: the log would pass its 9,999 runs  new.csv\n"
       "2026-04-02   3.00 mi  0:25:00  skipped: the log would pass its 9,999 runs  new.csv\n"
       "added 0, skipped 3, unreadable 0\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    testing::WriteLogFiles(dir, almost_full(c.races));
    // Both files as they were before the import, to show below that a refused import leaves them
    // byte for byte.
    const std::string runs = dir.Read("PACERY.RUN");
    const std::string races = dir.Read("RACES.RUN");
    dir.Write("new.csv", c.csv);
    const ProgramRun run = RunProgram(dir.Path(), {"import", "new.csv"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, "pacery: nothing was imported: " + c.refusal + "\n") << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(dir.Read("PACERY.RUN"), runs) << c.what;
    EXPECT_EQ(dir.Read("RACES.RUN"), races) << c.what;
  }
}

TEST(Import, UsageErrorsExitWithTwoTouchingNothing) {
  TempDir dir;
  // An unknown option and a lone "-" are both refused before anything is read, so there is no
  // output and the status is 2, not the 1 of a failed import.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"import", "--fast", "a.csv"}, {"import", "-"}}) {
    const ProgramRun run = RunProgram(dir.Path(), args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("usage: pacery export FILE"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // No path reads the sources; with none remembered and no watch, that is said, touching nothing.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"import"}, {"import", "--dry-run"}}) {
    const ProgramRun run = RunProgram(dir.Path(), args);
    EXPECT_EQ(run.status, 1) << args.back();
    EXPECT_NE(run.err.find("no sources to import from"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Checked before the test writes a file of its own: none of the four calls may leave anything
  // behind, not even an empty log.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  // After "--" a name may begin with "-".
  dir.Write("-odd.csv", Csv("2026-04-01,3.00,,0:25:00,,\n"));
  // Without the "--" the name would be taken for an option, like --fast above.
  EXPECT_EQ(RunProgram(dir.Path(), {"import", "--", "-odd.csv"}).status, 0);
}

TEST(Import, WaitsForNoOtherPaceryAndTouchesNothingWhenTheLogIsInUse) {
  TempDir dir;
  dir.Write("a.csv", Csv("2026-04-01,3.00,,0:25:00,,\n"));
  // The lock is held by the test's own process for the rest of the test, which is why the message
  // must give this process's number.
  LogLock held;
  ASSERT_TRUE(held.Acquire(dir.Path()).ok());
  // Must come back with the refusal at once; an import that waited for the lock would hang here,
  // as the test holds it until the end.
  const ProgramRun refused = RunProgram(dir.Path(), {"import", "a.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "pacery: the log in this folder is in use by another Pacery (process " +
                             std::to_string(::getpid()) + ")\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(dir.Exists("PACERY.RUN"));
  // A dry run only reads, beside the Pacery that has the log.
  const ProgramRun dry = RunProgram(dir.Path(), {"import", "--dry-run", "a.csv"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, "2026-04-01   3.00 mi  0:25:00  added  a.csv\nadded 1, skipped 0, unreadable 0\n");
}

// Standard error on a terminal of its own; what it showed.
std::string ErrorOnTerminal(const std::string& directory, const std::vector<std::string>& args) {
  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error; the parent reads what
  // is shown there through the descriptor.
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // _exit and not exit, so that a failed child does not run the test program's own clean-up a
    // second time.
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    // Standard output goes away, so that only standard error reaches the terminal and the text
    // returned.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ExecProgram(args);
  }
  std::string shown;
  char buffer[4096];
  // Reads to the end before waiting for the child: with the order turned round, a child filling
  // the terminal's buffer would block and never exit. On Linux the read fails once the child's
  // side is closed, so an error here is the normal end.
  for (;;) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(terminal);
  return shown;
}

TEST(Import, AProgressLineOnATerminalForMoreThanTwentyFiles) {
  TempDir dir;
  fs::create_directory(dir.Path() + "/many");
  // 21 files is the smallest number that shows the line. Their runs are alike, which does not
  // matter, since the line counts files and not runs.
  for (int i = 0; i < 21; ++i) {
    dir.Write("many/" + std::to_string(100 + i) + ".csv", Csv("2026-04-01,3.00,,0:25:00,,\n"));
  }
  const std::string shown = ErrorOnTerminal(dir.Path(), {"import", "--dry-run", "many"});
  // The first and the last count are both expected, so the line must start with the first file and
  // run to the end.
  EXPECT_NE(shown.find("read 1 of 21 files"), std::string::npos) << shown;
  EXPECT_NE(shown.find("read 21 of 21 files"), std::string::npos) << shown;
  // Leaves 20 files, the largest number without a line; the terminal must then stay empty.
  fs::remove(dir.Path() + "/many/100.csv");
  EXPECT_EQ(ErrorOnTerminal(dir.Path(), {"import", "--dry-run", "many"}), "");
  // Not on a terminal: never.
  EXPECT_EQ(RunProgram(dir.Path(), {"import", "--dry-run", "many", dir.Path() + "/many/101.csv"}).err, "");
}

}  // namespace
}  // namespace pacery
