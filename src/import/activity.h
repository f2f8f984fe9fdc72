// What the readers find in a watch's, a website's or Pacery's own file: a list of activities,
// each with its local date, distance and time, or the reason it cannot become a run; or, for a
// file that does not read as a whole (damaged, a bad CRC, not XML), only the reason.
// The readers judge nothing against the log; that is for the import around them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar_date.h"
#include "platform/status.h"
#include "store/run_details.h"

namespace pacery {

class File;

struct FoundActivity {
  CalendarDate date;            // as the runner's clock showed it; all zero when the file gave none
  std::int64_t hundredths = 0;  // distance in hundredths of a mile, rounded half up
  std::int64_t seconds = 0;     // elapsed time, start to finish with pauses, whole seconds half up
  std::optional<std::int64_t> moving_seconds;  // the time in motion, when the file tells it apart
  std::optional<std::int64_t> start;           // the instant it began, in Unix seconds, when given
  std::string race;                            // the race description; empty for a run that is no race
  bool is_run = true;                          // false for another sport (then `skipped` names it)
  std::string skipped;  // empty when usable; else why not ("cycling", "no time on first point")
  // What else the file tells of it (a name, heart rates, the exact distance, a Strava
  // activity ID, ...); the import adds the start and the file (import_details.h).
  RunDetails details;
  // The name of the pair of shoes it was run in, as the source names it; the import finds the
  // pair in the log's list, or adds it, and the run's details then name it.
  std::string gear;
  // A line of a list of shoes (Strava's shoes.csv) rather than an activity: only `gear`, the
  // pair it names, counts.
  bool names_a_pair = false;
};

// The reason of the one line a file without an activity gives (a course, a workout, a GPX
// file of routes or waypoints alone).
inline constexpr std::string_view kNoActivityInFile = "no activity in the file";

// The activities of a file in the file's order, or why the file as a whole cannot be read.
using FileResult = Result<std::vector<FoundActivity>>;

// The most a file may give: more runs than a log holds cannot all go in, and past either
// count reading on would only hold what a crafted file makes up.
inline constexpr std::size_t kMostRunsInFile = 9'999;
inline constexpr std::size_t kMostActivitiesInFile = 99'999;

// A reader's count of what its file gave so far, to stop at those limits.
class ActivityLimit {
 public:
  // Adds `activity` to `activities`; a failure, saying which, when the file would pass a limit.
  Status Add(std::vector<FoundActivity>& activities, FoundActivity activity);

 private:
  std::size_t runs_ = 0;
};

// Turns an instant (seconds since 1970-01-01 00:00 UTC) into the day it was where the runner is.
using LocalDateOf = std::function<CalendarDate(std::int64_t unix_seconds)>;
// The machine's time zone, as TZ sets it.
CalendarDate MachineLocalDate(std::int64_t unix_seconds);

// Which of an activity's times the log takes: elapsed unless the runner asks for the moving
// time, which a source that gives none leaves at the elapsed time.
enum class TimeChoice { Elapsed, Moving };
std::int64_t ChosenSeconds(const FoundActivity& activity, TimeChoice choice);

// True for the names ReadActivityFile knows: .csv, .fit, .tcx, .gpx, and .fit.gz, .tcx.gz,
// .gpx.gz, .csv.gz (any case).
bool IsActivityFileName(std::string_view name);

// Reads one file, its format picked by the ending of `name` (a path or a bare name; only the
// ending counts). A .csv is Pacery's own export, or a Strava bulk export's activities.csv
// (told apart by the header). Any other ending is unreadable.
FileResult ReadActivityFile(std::string_view name, File& file,
                            const LocalDateOf& local_date = MachineLocalDate);
// The same on bytes already in memory.
FileResult ReadActivityBytes(std::string_view name, std::string_view bytes,
                             const LocalDateOf& local_date = MachineLocalDate);

}  // namespace pacery
