// The log in memory: the runs oldest first as parallel fields, the races in run order,
// and the counters and totals derived from them. Distances are hundredths of a mile,
// times whole seconds, dates DateCodes (32-bit here, so the log reaches past 2008).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "store/run_details.h"
#include "store/shoe_list.h"

namespace pacery {

// The most runs and races a log holds: a run every day for over 27 years.
inline constexpr int kMaxRuns = 9999;
inline constexpr int kMaxRaces = 999;
// The run index of an empty race slot in the table: no run has it. (An empty record of the
// race file holds another, kEmptyRaceFileRun.) NO_RUN, like the tables' and counters' names
// in capitalised words below (RunTable, LastRun, LastRace, Best7 ...), is the old program's
// own name, kept so that its description of the log reads on this code.
inline constexpr int NO_RUN = -1;  // NOLINT(readability-identifier-naming): the old program's name
inline constexpr int kDescriptionLength = 19;

// One element more than the capacity: the working slot past the last run, where an entry
// keeps the run being typed and a shift up of a full log puts its last run.
inline constexpr int kRunSlots = kMaxRuns + 1;
inline constexpr int kRaceSlots = kMaxRaces + 1;

struct RunTable {
  std::array<std::int16_t, kRunSlots> distance{};  // hundredths of a mile
  std::array<std::int16_t, kRunSlots> time{};      // seconds
  std::array<std::int32_t, kRunSlots> date{};      // DateCode; 0 is no date
  std::array<std::int32_t, kRunSlots> day{};       // DayNumber, 1 January 1992 = 1
  std::array<DetailsRef, kRunSlots> details{};     // null for a run without details
};

struct RaceTable {
  RaceTable() { run.fill(NO_RUN); }
  std::array<std::int16_t, kRaceSlots> run{};  // run index, NO_RUN in an empty slot
  std::array<std::string, kRaceSlots> description{};
};

struct PersonalBests {
  std::int32_t Best7 = 0;  // hundredths of a mile
  std::int32_t Best7End = 0;
  std::int32_t Best30 = 0;
  std::int32_t Best30End = 0;
};

// The whole log as the program holds it; the data files are its image.
struct Log {
  RunTable runs;
  RaceTable races;
  int LastRun = -1;
  int LastRace = -1;
  // The old program's TotalMiles and YearMiles, kept here in hundredths of a mile: added
  // exactly and turned into miles only where they are shown.
  std::int64_t TotalHundredths = 0;
  std::int64_t YearHundredths = 0;
  PersonalBests bests;
  // The rest of the details file: details set aside, entries kept for later versions.
  DetailsFileState details_file;
  // The runner's shoes, kept in the details file as well.
  ShoeList shoes;

  int RunCount() const { return LastRun + 1; }
  int RaceCount() const { return LastRace + 1; }
  // No new or inserted run fits; no run can become a race.
  bool RunsFull() const { return RunCount() >= kMaxRuns; }
  bool RacesFull() const { return RaceCount() >= kMaxRaces; }
};

// The race index whose run is `run`, or -1 when that run is no race.
int RaceOfRun(const Log& log, int run);

// The first race whose run index is `run` or later; LastRace + 1 when there is none.
int FirstRaceFrom(const Log& log, int run);
// Takes race r out of the table: the later races move down one slot and the slot the last
// race held becomes empty.
void RemoveRace(Log& log, int r);

// The details of run i; null when it has none.
const RunDetails* DetailsOf(const Log& log, int i);
// Run i takes these details (none when they are empty).
void SetDetails(Log& log, int i, RunDetails details);
// The exact distance of run i in millimetres, as typed in kilometres or read from a file; none
// when its details have none, or when the run's hundredths have since become another distance.
std::optional<std::int64_t> ExactMillimetres(const Log& log, int i);
// Whether any run, the details set aside or the shoe list holds something: then the log needs
// its details file.
bool HoldsDetails(const Log& log);
// Whether any run holds a detail a runner sees (what the merging of two computers' copies
// keeps, when and where a run was changed, is none), or details are set aside.
bool ShowsDetails(const Log& log);

// Moves runs from..LastRun one element up (from the end) or down onto `from`, all five
// fields together (the details go with their run); LastRun itself is left to the caller.
void ShiftRunsUp(Log& log, int from);
void ShiftRunsDown(Log& log, int from);
// The same for races from..LastRace, run index and description together.
void ShiftRacesUp(Log& log, int from);
void ShiftRacesDown(Log& log, int from);

// YearHundredths recomputed from the runs: the trailing runs in the last run's calendar year.
std::int64_t TrailingYearHundredths(const Log& log);

}  // namespace pacery
