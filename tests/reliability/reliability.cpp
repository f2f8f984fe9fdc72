#include "reliability.h"

#include <filesystem>

namespace pacery::testing {

std::vector<TestRun> TwoRaceLog() {
  return {{1994, 1, 10, 300, 1500, ""},
          {1994, 2, 5, 620, 2400, "10K CLASSIC"},
          {1994, 3, 1, 500, 2000, ""},
          {1994, 4, 9, 1311, 5400, "HALF"},
          {1994, 5, 1, 800, 3600, ""}};
}

std::shared_ptr<TempDir> ScratchDirectory() {
  constexpr const char* kMemory = "/dev/shm";
  std::error_code ignored;
  if (std::filesystem::is_directory(kMemory, ignored)) return std::make_shared<TempDir>(kMemory);
  return std::make_shared<TempDir>();
}

StartState StartAgain(const std::shared_ptr<TempDir>& dir) {
  Session again(dir);
  again.Run("");
  return {dir->Read("PACERY.RUN"), dir->Read("RACES.RUN"), Describe(again.program.log)};
}

}  // namespace pacery::testing
