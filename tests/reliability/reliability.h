// What the reliability tests share: a small log with two races, directories for the many
// short runs they make, and the state of a directory as a fresh start finds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/session.h"

namespace pacery::testing {

// Five runs of 1994; run 1 is the race "10K CLASSIC" and run 3 the race "HALF".
std::vector<TestRun> TwoRaceLog();
// A log past the size of a new log's files: 2003 runs of 3.10 miles, one a day from 1994,
// every ninth of them a race (223 races).
std::vector<TestRun> GrownLog();

// The files of these runs with a details file beside them: every run named, the first with
// a note, as a change of the log.
void WriteDetailedLog(const TempDir& dir, const std::vector<TestRun>& runs);

// A fresh directory, on the memory file system when there is one: these tests sync files
// thousands of times, which costs nothing there.
std::shared_ptr<TempDir> ScratchDirectory();

// Both data files' bytes and the log a fresh start of Pacery reads from them.
struct StartState {
  std::string run_file;
  std::string race_file;
  std::string details_file;  // empty when there is none
  std::string log;
  bool operator==(const StartState&) const = default;
};

// Starts Pacery afresh on the directory and reads what it finds.
StartState StartAgain(const std::shared_ptr<TempDir>& dir);

}  // namespace pacery::testing
