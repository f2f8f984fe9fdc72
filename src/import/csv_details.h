// The detail columns of the two lists an import reads: the ones Pacery's own export writes
// (csv_details.h of the store) and those of Strava's activities.csv (the activity's ID, name,
// description and private note, heart rates, and the file it names).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"

namespace pacery {

class CsvDetailColumns {
 public:
  static CsvDetailColumns OfPacery(const std::vector<std::string>& header);
  static CsvDetailColumns OfStrava(const std::vector<std::string>& header);
  // The row's details into the activity; Pacery's start and moving time become the
  // activity's own as well.
  void Read(const std::vector<std::string>& fields, FoundActivity& activity) const;

  // The headings of each list's detail columns; an empty one the list does not have.
  struct Headings {
    std::string_view start, moving, average_heart, max_heart, name, note, private_note, sport, source, digest,
        strava_id, metres, source_race, gear;
  };

 private:
  static CsvDetailColumns Of(const std::vector<std::string>& header, const Headings& headings);
  using Col = std::optional<std::size_t>;
  Col start, moving, average_heart, max_heart, name, note, private_note, sport, source, digest, strava_id,
      metres, source_race, gear;
};

// 2026-12-19T07:15:02+01:00 (or Z): the instant and the offset it was written with.
std::optional<StartTime> ParseStartTime(std::string_view text);

}  // namespace pacery
