// The shoes through `pacery import` and `pacery export`: Strava's Activity Gear names each
// run's pair and shoes.csv the runner's pairs, each added to the list when it is not there
// yet; the shoe column of Pacery's own CSV comes back through its import.
#include <gtest/gtest.h>

#include "app/run_program.h"
#include "store/changes.h"
#include "store/datafiles.h"
#include "store/shoes.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::LogOnDisk;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

// Two runs in two pairs and a ride on a bike, as Strava's activities.csv lists them.
constexpr std::string_view kActivities =
    "Activity ID,Activity Date,Activity Name,Activity Type,Elapsed Time,Distance,Activity Gear\n"
    "11,\"Mar 9, 2024, 7:00:20 AM\",Easy,Run,2400,8.05,Pegasus 40 blue\n"
    "12,\"Mar 10, 2024, 7:00:20 AM\",Hills,Run,3000,10.00,Hoka Speedgoat 5\n"
    "13,\"Mar 10, 2024, 9:00:00 AM\",Commute,Ride,1800,12.00,Old bike\n"
    "14,\"Mar 11, 2024, 7:00:20 AM\",No gear,Run,1800,5.00,\n";

// Strava's list of shoes: one named by the runner, the others by their brand and model alone,
// as the activities name them.
constexpr std::string_view kShoes =
    "Shoe Name,Shoe Brand,Shoe Model,Shoe Default Sport Types\n"
    "Pegasus 40 blue,Nike,Pegasus 40,Run\n"
    ",Hoka,Speedgoat 5,\n"
    ",Brooks,Ghost 15,Run\n";

// The log of the folder with `change` made, saved as a change of the log.
template <typename Change>
void ChangeLog(const TempDir& dir, Change change) {
  DiskFileSystem disk(dir.Path());
  Log log = LogOnDisk(dir);
  change(log);
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
}

std::string NameOfRunPair(const Log& log, int i) {
  const ShoePair* pair = ShoeOfRun(log, i);
  return pair ? pair->name : "-";
}

std::vector<std::string> PairNames(const Log& log) {
  std::vector<std::string> names;
  for (const ShoePair& pair : log.shoes.pairs) names.push_back(pair.name);
  return names;
}

TEST(ShoesImport, StravaGearNamesEachRunsPairAndShoesCsvAddsThePairs) {
  for (const bool with_list : {false, true}) {
    TempDir dir;
    dir.Write("activities.csv", kActivities);
    dir.Write("shoes.csv", kShoes);
    // A pair the log has already, in another case: the runs take it, no second one comes.
    ChangeLog(dir, [](Log& log) { AddShoe(log.shoes, "PEGASUS 40 BLUE", Units::Miles); });
    std::vector<std::string> args = {"import", "activities.csv"};
    if (with_list) args.push_back("shoes.csv");
    const ProgramRun run = RunProgram(dir.Path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("added 3, skipped 1"), std::string::npos) << run.out;
    const Log log = LogOnDisk(dir);
    ASSERT_EQ(log.RunCount(), 3);
    EXPECT_EQ(NameOfRunPair(log, 0), "PEGASUS 40 BLUE") << with_list;
    EXPECT_EQ(NameOfRunPair(log, 1), "Hoka Speedgoat 5") << with_list;
    EXPECT_EQ(NameOfRunPair(log, 2), "-") << with_list;
    // The bike of the ride is no pair of shoes.
    const std::vector<std::string> expected =
        with_list ? std::vector<std::string>{"PEGASUS 40 BLUE", "Hoka Speedgoat 5", "Brooks Ghost 15"}
                  : std::vector<std::string>{"PEGASUS 40 BLUE", "Hoka Speedgoat 5"};
    EXPECT_EQ(PairNames(log), expected) << with_list;
  }
}

// The list alone adds its pairs, with the limit of the runner's unit, and says so; imported
// again it adds nothing.
TEST(ShoesImport, ShoesCsvAloneAddsItsPairsOnce) {
  for (const bool km : {false, true}) {
    TempDir dir;
    dir.Write("shoes.csv", kShoes);
    std::vector<std::string> args = {"import", "shoes.csv"};
    if (km) args.insert(args.begin(), "--km");
    const ProgramRun first = RunProgram(dir.Path(), args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("pairs of shoes added 3\nadded 0, skipped 0"), std::string::npos) << first.out;
    const ProgramRun again = RunProgram(dir.Path(), args);
    EXPECT_EQ(again.out.find("pairs of shoes"), std::string::npos) << again.out;
    const Log log = LogOnDisk(dir);
    EXPECT_EQ(PairNames(log),
              (std::vector<std::string>{"Pegasus 40 blue", "Hoka Speedgoat 5", "Brooks Ghost 15"}));
    for (const ShoePair& pair : log.shoes.pairs) {
      EXPECT_EQ(pair.limit_millimetres, km ? 800 * kMillimetresPerKilometre : 500 * kMillimetresPerMile)
          << km;
    }
  }
}

// A watch's run already in the log takes the pair of its Strava row, a duplicate of it.
TEST(ShoesImport, ARunInTheLogTakesThePairOfItsStravaRow) {
  TempDir dir;
  dir.Write("activities.csv", kActivities);
  testing::WriteLogFiles(dir, {{2024, 3, 9, 500, 2400, ""}});
  const ProgramRun run = RunProgram(dir.Path(), {"import", "activities.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Log log = LogOnDisk(dir);
  ASSERT_EQ(log.RunCount(), 3);
  EXPECT_EQ(NameOfRunPair(log, 0), "Pegasus 40 blue");
}

// Export, then import into a new log: the same runs in the same pairs, names of any case and
// language, with commas and quotes.
TEST(ShoesImport, TheShoeColumnOfTheExportComesBackThroughTheImport) {
  TempDir dir;
  testing::WriteLogFiles(
      dir, {{2024, 3, 7, 500, 2400, ""}, {2024, 3, 9, 650, 3185, "CITY 10K"}, {2024, 3, 10, 310, 1500, ""}});
  ChangeLog(dir, [](Log& log) {
    const std::uint32_t first = AddShoe(log.shoes, "Brücke, \"fast\"", Units::Miles);
    const std::uint32_t second = AddShoe(log.shoes, "Trail", Units::Miles);
    for (const auto& [i, pair] : {std::pair{0, first}, std::pair{2, second}}) {
      RunDetails details;
      details.shoe = pair;
      SetDetails(log, i, details);
    }
  });
  const ProgramRun exported = RunProgram(dir.Path(), {"export", "-"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find(",shoe\n"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find(",\"Brücke, \"\"fast\"\"\"\n"), std::string::npos) << exported.out;
  TempDir again;
  again.Write("log.csv", exported.out);
  ASSERT_EQ(RunProgram(again.Path(), {"import", "log.csv"}).status, 0);
  const Log back = LogOnDisk(again);
  ASSERT_EQ(back.RunCount(), 3);
  EXPECT_EQ(NameOfRunPair(back, 0), "Brücke, \"fast\"");
  EXPECT_EQ(NameOfRunPair(back, 1), "-");
  EXPECT_EQ(NameOfRunPair(back, 2), "Trail");
  EXPECT_EQ(PairNames(back), (std::vector<std::string>{"Brücke, \"fast\"", "Trail"}));
}

}  // namespace
}  // namespace pacery
