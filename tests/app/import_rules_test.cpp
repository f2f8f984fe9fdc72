// `pacery import` on the real program where the rules meet a runner's files: the second run
// of a day from a watch, a folder or zip with other files beside the activities, the lines
// in kilometres, names that would forge a line, and crafted zips under a memory limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>

#include "app/run_program.h"
#include "import/fit_builder.h"
#include "import/zip_builder.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;
namespace fs = std::filesystem;

// FIT timestamps count seconds from an epoch of their own, so these Unix times are shifted by
// kFitEpoch before they go into a file.
constexpr std::uint64_t kMorning = 1709969400 - kFitEpoch;  // 2024-03-09 07:30:00 UTC
constexpr std::uint64_t kEvening = 1710006300 - kFitEpoch;  // 2024-03-09 17:45:00 UTC

// A watch's file of one running session: its start, metres and seconds.
FitBuilder Session(FitBuilder fit, std::uint64_t start, std::uint64_t metres, std::uint64_t seconds) {
  // The values in Data must keep the order and byte widths that Define sets: 4, 4, 1, 4, 4, 4.
  // Times are stored in thousandths of a second and distance in centimetres, so 8000 m in 2400 s
  // goes in as 800000 and 2400000.
  fit.Define(1, 18, {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(1, {{start + seconds, 4},
                {start, 4},
                {1, 1},
                {seconds * 1000, 4},
                {seconds * 1000, 4},
                {metres * 100, 4}});
  // The builder comes in and goes out by value, so calls can be nested to put several sessions in
  // one file, the innermost first.
  return fit;
}

FitBuilder Watch() {
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}}).Data(0, {{4, 1}});
  return fit;
}

// The commute: 8.00 km in 40:00 at 07:30, 8.03 km in 40:10 at 17:45.
std::string Out() { return Session(Watch(), kMorning, 8000, 2400).File(); }
std::string Back() { return Session(Watch(), kEvening, 8030, 2410).File(); }

// Pins the time zone, as the printed day depends on it: nine hours east of UTC, the evening run at
// 17:45 would fall on 10 March at 02:45. TZ stays set in the test process afterwards.
ProgramRun RunWithUtc(const std::string& dir, const std::vector<std::string>& args) {
  ::setenv("TZ", "UTC0", 1);
  return RunProgram(dir, args);
}

// The two runs differ by 30 m and 10 s on the same day, near enough to pass for one run by
// distance and time. Their starts, more than ten hours apart, are what keeps them two.
TEST(ImportRules, TheCommuteThereAndBackIsTwoRunsInEitherOrderInOneFileOrTwo) {
  for (const bool reversed : {false, true}) {
    TempDir dir;
    dir.Write("out.fit", Out());
    dir.Write("back.fit", Back());
    const std::vector<std::string> args = reversed
                                              ? std::vector<std::string>{"import", "back.fit", "out.fit"}
                                              : std::vector<std::string>{"import", "out.fit", "back.fit"};
    const ProgramRun run = RunWithUtc(dir.Path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string out_line = "2024-03-09   4.97 mi  0:40:00  added  out.fit\n";
    const std::string back_line = "2024-03-09   4.99 mi  0:40:10  added  back.fit\n";
    // The whole output is compared, so this also holds the lines to the order of the arguments.
    EXPECT_EQ(run.out, (reversed ? back_line + out_line : out_line + back_line) +
                           "added 2, skipped 0, unreadable 0\n");
    EXPECT_EQ(testing::LogOnDisk(dir).RunCount(), 2);

    // Both sessions in one file, as a watch that keeps the day in one file writes them.
    TempDir one;
    one.Write("day.fit", reversed
                             ? Session(Session(Watch(), kEvening, 8030, 2410), kMorning, 8000, 2400).File()
                             : Session(Session(Watch(), kMorning, 8000, 2400), kEvening, 8030, 2410).File());
    // A dry run leaves the log empty. That matters for the next command, where day.fit must count
    // as new again for the other two files to be reported as duplicates of it and not of logged
    // runs.
    const ProgramRun day = RunWithUtc(one.Path(), {"import", "--dry-run", "day.fit"});
    EXPECT_NE(day.out.find("added 2, skipped 0, unreadable 0\n"), std::string::npos) << day.out;
    // The same files again beside them: each is found again by its start.
    one.Write("out.fit", Out());
    one.Write("back.fit", Back());
    const ProgramRun again =
        RunWithUtc(one.Path(), {"import", "--dry-run", "day.fit", "out.fit", "back.fit"});
    EXPECT_NE(again.out.find("duplicate of day.fit  out.fit\n"), std::string::npos) << again.out << again.err;
    EXPECT_NE(again.out.find("duplicate of day.fit  back.fit\n"), std::string::npos) << again.out;
  }
}

TEST(ImportRules, AFolderOrZipPassesOverFilesThatAreNoActivityWithOneLineEach) {
  TempDir dir;
  const std::string csv = "date,miles,km,time,pace,race\n2026-04-01,3.00,,0:25:00,,\n";
  // One readable CSV, one activity file that does not parse and four files of other kinds, which
  // gives the expected added 1, skipped 4, unreadable 1. Folder and zip get the same members, so
  // one set of expected lines serves both.
  const ZipMembers members = {
      {"README.txt", "read me"}, {"profile.json", "{}"}, {"media/photo.jpg", "\xFF\xD8"},
      {".DS_Store", "\0\0"},     {"runs.csv", csv},      {"broken.gpx", "<gpx"}};
  fs::create_directories(dir.Path() + "/folder/media");
  for (const auto& [name, bytes] : members) dir.Write("folder/" + name, bytes);
  ASSERT_TRUE(WriteZip(dir.Path() + "/export.zip", members));
  // An entry without a run still fills the date, distance and time columns, with dashes and zeros.
  const std::string passed = "----------   0.00 mi  0:00:00  skipped: not an activity file  ";
  for (const std::string where : {"folder", "export.zip"}) {
    const ProgramRun run = RunProgram(dir.Path(), {"import", "--dry-run", where});
    // A file named as an activity that does not read stays unreadable, and that alone makes
    // the status 1.
    EXPECT_EQ(run.status, 1) << where << run.err;
    EXPECT_NE(run.out.find(passed + where + "/.DS_Store\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(passed + where + "/README.txt\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(passed + where + "/media/photo.jpg\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(passed + where + "/profile.json\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unreadable: " + where + "/broken.gpx: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("added 1, skipped 4, unreadable 1\n"), std::string::npos) << run.out;
  }
  // With the broken file gone, the four skipped ones remain, which shows that passing over a file
  // does not by itself make the status 1.
  fs::remove(dir.Path() + "/folder/broken.gpx");
  const ProgramRun clean = RunProgram(dir.Path(), {"import", "folder"});
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  EXPECT_NE(clean.out.find("added 1, skipped 4, unreadable 0\n"), std::string::npos) << clean.out;
  // Named by the runner, a file is read whatever its name, and says why it cannot be.
  const ProgramRun named = RunProgram(dir.Path(), {"import", "--dry-run", "folder/README.txt"});
  // The same README.txt was merely skipped when the folder was named; named directly, it counts as
  // unreadable and fails the command.
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.out.find("unreadable: folder/README.txt: not a CSV, FIT, TCX or GPX file\n"),
            std::string::npos)
      << named.out;
}

TEST(ImportRules, TheLinesGiveTheDistanceInTheRunnersUnit) {
  TempDir dir;
  dir.Write("runs.csv",
            "date,miles,km,time,pace,race\n2026-04-01,7.71,,1:05:00,,\n2026-04-02,100.00,,9:00:00,,\n");
  // The order of the cases matters, as they share one log: the fourth is the first without
  // --dry-run and stores the 7.71 mile run, so the fifth finds a duplicate. 7.71 miles is 12.408
  // km, shown as 12.4. Both 100.00 and the limit of 99.99 miles round to 160.9 km, so the refusal
  // in kilometres shows the same figure twice. The fourth case also shows that a flag wins over
  // PACERY_UNITS.
  struct Case {
    std::vector<std::string> args;
    const char* units;  // PACERY_UNITS, or null
    std::string first;
    std::string second;
  } const cases[] = {
      {{"import", "--dry-run", "runs.csv"},
       nullptr,
       "2026-04-01   7.71 mi  1:05:00  added",
       "2026-04-02 100.00 mi  9:00:00  skipped: longer than 99.99 miles"},
      {{"--km", "import", "--dry-run", "runs.csv"},
       nullptr,
       "2026-04-01   12.4 km  1:05:00  added",
       "2026-04-02  160.9 km  9:00:00  skipped: longer than 160.9 km"},
      {{"import", "--dry-run", "runs.csv"},
       "km",
       "2026-04-01   12.4 km  1:05:00  added",
       "2026-04-02  160.9 km"},
      {{"--miles", "import", "runs.csv"},
       "km",
       "2026-04-01   7.71 mi  1:05:00  added",
       "2026-04-02 100.00 mi"},
      {{"--km", "import", "runs.csv"},
       nullptr,
       "2026-04-01   12.4 km  1:05:00  duplicate  runs.csv",
       "2026-04-02  160.9 km"},
  };
  for (const Case& c : cases) {
    // A null unsets the variable, so that neither the case before nor the tester's own environment
    // decides the unit.
    if (c.units != nullptr)
      ::setenv("PACERY_UNITS", c.units, 1);
    else
      ::unsetenv("PACERY_UNITS");
    const ProgramRun run = RunProgram(dir.Path(), c.args);
    EXPECT_NE(run.out.find(c.first), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.second), std::string::npos) << run.out;
  }
  ::unsetenv("PACERY_UNITS");
}

TEST(ImportRules, NamesWithControlCharactersArePrintedEscapedSoNoLineIsForged) {
  TempDir dir;
  const std::string forged = "a\nadded 999, skipped 0, unreadable 0\n\x1b[2Jb\\.csv";
  fs::create_directory(dir.Path() + "/in");
  dir.Write("in/" + forged, "date,miles,km,time,pace,race\n2026-04-01,3.00,,0:25:00,,\n");
  ASSERT_TRUE(WriteZip(dir.Path() + "/in/z.zip", {{"m\r1.gpx", "<gpx"}, {"n\xc2\x9b.gpx", "<gpx"}}));
  const ProgramRun run = RunProgram(dir.Path(), {"import", "--dry-run", "in"});
  // Each control character becomes visible text, and the name's own backslash is doubled so that
  // it cannot be read as the start of an escape.
  const std::string shown = "in/a\\nadded 999, skipped 0, unreadable 0\\n\\x1b[2Jb\\\\.csv";
  EXPECT_NE(run.out.find("added  " + shown + "\n"), std::string::npos) << run.out;
  // The two bytes of U+009B, a control code of its own, are escaped.
  EXPECT_NE(run.out.find("unreadable: in/z.zip/m\\r1.gpx: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("unreadable: in/z.zip/n\\xc2\\x9b.gpx: "), std::string::npos) << run.out;
  // The first "added 999" in the output must be the one followed by a backslash and an n as two
  // characters, so none stands earlier with a real line end.
  EXPECT_EQ(run.out.find("added 999"), run.out.find("added 999, skipped 0, unreadable 0\\n")) << run.out;
  // The leading line end ties the true totals to the start of a line of their own.
  EXPECT_NE(run.out.find("\nadded 1, skipped 0, unreadable 2\n"), std::string::npos) << run.out;
}

// Runs the program with its address space limited to `megabytes`, as `ulimit -v` does.
ProgramRun RunWithin(const std::string& dir, const std::vector<std::string>& args, rlim_t megabytes) {
  // The output goes to a folder of its own, so it does not turn up in the one the program works
  // in.
  const TempDir streams;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Shifting by 20 turns megabytes into bytes: 200 becomes 209,715,200. The limit is set in the
    // child alone and carries over the exec, so the test process keeps its own.
    const struct rlimit limit = {megabytes << 20, megabytes << 20};
    const int out = ::open((streams.Path() + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed set-up exits with 127, which the caller's check for status 1 tells apart from a
    // refused import.
    if (::setrlimit(RLIMIT_AS, &limit) != 0 || out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(out, 1);
    testing::ExecProgram(args);
  }
  ProgramRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
  // A program killed by a signal leaves run.status as it was initialised.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = testing::ReadWhole(streams.Path() + "/out");
  return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a preprocessor without __has_feature could not parse it in the same
// condition as the defined() test.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(ImportRules, CraftedZipsAreJudgedWithinTwoHundredMegabytesOfMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more than the limit";
  const std::string header = "date,miles,km,time,pace,race\n";
  const std::string row = "2024-03-01,5.00,8.05,0:40:00,8:00,\n";
  // A row is 35 bytes, so a member unpacks to about 490 MB, more than twice the limit: holding it
  // whole would fail.
  constexpr std::uint64_t kRows = 14'000'000;
  std::vector<RepeatedMember> blanks;
  for (int i = 0; i < 20; ++i) {
    // Each member is 600 blocks of 1 MiB of spaces, far past the 64 MB allowed, and twenty of them
    // show that memory does not add up from one to the next.
    blanks.push_back({"blank" + std::to_string(i) + ".gpx", std::string(1 << 20, ' '), 600, "<gpx>"});
  }
  struct Case {
    std::string name;
    std::vector<RepeatedMember> members;
    std::vector<std::string> lines;
  } const cases[] = {
      {"rows.zip",
       {{"rows.csv", row, kRows, header}},
       {"unreadable: rows.zip/rows.csv: more than 9,999 runs\n"}},
      {"two.zip",
       {{"a.csv", row, kRows, header}, {"b.csv", row, kRows, header}, {"c.csv", row, 1, header}},
       {"unreadable: two.zip/a.csv: more than 9,999 runs\n",
        "unreadable: two.zip/b.csv: more than 9,999 runs\n", "added  two.zip/c.csv\n",
        "added 1, skipped 0, unreadable 2\n"}},
      {"blanks.zip",
       blanks,
       {"unreadable: blanks.zip/blank0.gpx: zip: unpacks to more than 64 MB\n",
        "unreadable: blanks.zip/blank19.gpx: zip: unpacks to more than 64 MB\n", "unreadable 20\n"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(WriteRepeatedZip(dir.Path() + "/" + c.name, c.members));
    const ProgramRun run = RunWithin(dir.Path(), {"import", "--dry-run", c.name}, 200);
    EXPECT_EQ(run.status, 1) << c.name;
    // In two.zip the small c.csv comes after two refused members and must still be added, so one
    // refusal does not end the reading of the archive.
    for (const std::string& line : c.lines)
      EXPECT_NE(run.out.find(line), std::string::npos) << c.name << "\n" << run.out;
  }
}

}  // namespace
}  // namespace pacery
