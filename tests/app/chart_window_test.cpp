// The chart of a long log from the command line: --chart-png draws the latest ten years,
// --chart-from YEAR the ten from January of that year, each the picture the M screen shows
// after its keys; a year the log cannot hold, or the option alone, is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "support/png_check.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::ProgramRun;
using testing::ReadWhole;
using testing::RunProgram;
using testing::Session;
using testing::TempDir;
using testing::TestRun;

// One run on the first of every month from January 1993 to December 2022.
std::vector<TestRun> ThirtyYears() {
  std::vector<TestRun> runs;
  for (int k = 0; k < 360; ++k) runs.push_back({1993 + k / 12, k % 12 + 1, 1, 1000 + k, 3600, ""});
  return runs;
}

TEST(ChartWindowOptionTest, ThePictureIsTheWindowTheScreenShowsAfterItsKeys) {
  struct Case {
    std::vector<std::string> args;
    const char* keys;
  } cases[] = {
      {{"--chart-png", "chart.png"}, "M"},
      {{"--chart-png", "chart.png", "--chart-from", "2011"}, "M{PgUp}{PgUp}"},
      {{"--chart-from", "1993", "--chart-png", "chart.png"},
       "M{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{"
       "PgUp}{PgUp}{PgUp}{PgUp}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    testing::WriteLogFiles(dir, ThirtyYears());
    const ProgramRun run = RunProgram(dir.Path(), c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    Session screen;
    testing::WriteLogFiles(*screen.dir, ThirtyYears());
    screen.Run(c.keys);
    const testing::PngPicture picture = testing::ReadPng(ReadWhole(dir.Path() + "/chart.png"));
    ASSERT_TRUE(picture.read);
    EXPECT_EQ(testing::PixelsUnlikeSurface(picture, screen.Surface()), 0);
  }
}

TEST(ChartWindowOptionTest, AYearTheLogCannotHoldOrTheOptionAloneIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--chart-png", "c.png", "--chart-from", "1991"},
       "--chart-from needs a year from 1992 to 2098, not \"1991\""},
      {{"--chart-png", "c.png", "--chart-from", "2099"},
       "--chart-from needs a year from 1992 to 2098, not \"2099\""},
      {{"--chart-png", "c.png", "--chart-from", "20x0"},
       "--chart-from needs a year from 1992 to 2098, not \"20x0\""},
      {{"--chart-png", "c.png", "--chart-from", "02000"},
       "--chart-from needs a year from 1992 to 2098, not \"02000\""},
      {{"--chart-from", "2000"}, "--chart-from goes with --chart-png"},
      {{"--chart-png", "c.png", "--chart-from", "--km"}, "--chart-from needs a year, not the option --km"},
      {{"--chart-png", "c.png", "--chart-from"}, "--chart-from needs a year from 1992 to 2098, not \"\""},
      {{"--chart-from", "2000", "export", "-"}, "--chart-from and export do not go together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    testing::WriteLogFiles(dir, ThirtyYears());
    const ProgramRun run = RunProgram(dir.Path(), c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_FALSE(dir.Exists("c.png"));
  }
  // Each end of the years the log can hold is a year.
  for (const char* year : {"1992", "2098"}) {
    TempDir dir;
    testing::WriteLogFiles(dir, ThirtyYears());
    EXPECT_EQ(RunProgram(dir.Path(), {"--chart-png", "c.png", "--chart-from", year}).status, 0) << year;
  }
}

}  // namespace
}  // namespace pacery
