// A real Pacery process saving run after run, killed with SIGKILL after a random short
// while, several times over. Each time a fresh start must find the log exactly as some
// whole number of saves left it: both files' bytes and the tables, and no journal behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "reliability.h"
#include "save_loop.h"

extern char** environ;

namespace pacery {
namespace {

using testing::LoopRun;
using testing::StartAgain;
using testing::StartState;
using testing::TempDir;
using testing::TestRun;

constexpr int kSaves = 1000;  // far more than the loop gets through before the kill
constexpr int kTrials = 6;

// Starts the save loop on the directory; its process id, or -1.
pid_t StartSaveLoop(const std::string& directory) {
  std::string program = PACERY_SAVE_LOOP;
  std::string count = std::to_string(kSaves);
  std::string where = directory;
  char* argv[] = {program.data(), where.data(), count.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

TEST(KillTest, AKilledSaveLoopLeavesAWholeNumberOfSaves) {
  const unsigned start_value = std::random_device{}();
  std::mt19937 random(start_value);
  std::uniform_int_distribution<int> delay_ms(20, 400);
  int killed_midway = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    auto dir = std::make_shared<TempDir>();
    WriteLogFiles(*dir, {});
    const pid_t pid = StartSaveLoop(dir->Path());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the loop ended by itself";

    const StartState found = StartAgain(dir);
    const int saves = testing::LogOnDisk(*dir).RunCount();
    ASSERT_LE(saves, kSaves) << "random start " << start_value;
    std::vector<TestRun> runs;
    for (int i = 0; i < saves; ++i) runs.push_back(LoopRun(i));
    EXPECT_TRUE(found.run_file == testing::RunFileBytes(runs))
        << "random start " << start_value << ", " << saves << " saves";
    EXPECT_TRUE(found.race_file == testing::RaceFileBytes(runs))
        << "random start " << start_value << ", " << saves;
    EXPECT_FALSE(dir->Exists("PACERY.JNL")) << "random start " << start_value;
    if (saves > 0) ++killed_midway;
  }
  EXPECT_GT(killed_midway, 0) << "no kill came after the first save; start_value " << start_value;
}

}  // namespace
}  // namespace pacery
