// The pieces of one entry: the fields in their fixed order (date, year, distance, time,
// race), each filling in the run being typed, and saving it as a change of the log. Rows
// are those of the status box, 36 to 39.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/program.h"
#include "screens/status_box.h"
#include "store/bests.h"
#include "store/changes.h"
#include "store/units.h"

namespace pacery {

// One entry in progress: a new run, a change or an insertion, or a date alone, which no run
// follows.
// The log stays as it is until the run is saved: the run as it was (or the one the new run
// goes ahead of) is run q throughout, and what the fields accepted so far waits in the
// tables' working slot just past the last run.
struct Entry {
  Program& program;
  Mode mode;
  int q;
  // The distance exactly as typed in kilometres (or a race named), kept with the run's details.
  std::optional<std::int64_t> millimetres = std::nullopt;

  Log& log() { return program.log; }
  Console& console() { return program.console(); }
  bool ChangesOldRun() const { return mode == Mode::Change || mode == Mode::Insertion; }
  int WorkingSlot() const { return program.log.LastRun + 1; }
  Run Typed() const {
    const RunTable& runs = program.log.runs;
    const int w = WorkingSlot();
    return {runs.date[w], runs.distance[w], runs.time[w]};
  }
};

// What the race field found out.
struct RaceAnswer {
  std::string description;  // empty: the run is saved as an ordinary run
};

inline constexpr int kDateRow = 36;
inline constexpr int kYearRow = 37;
inline constexpr int kDistanceRow = 37;
inline constexpr int kTimeRow = 38;
inline constexpr int kRaceRow = 39;
inline constexpr int kTypedColumn = 70;
inline constexpr int kDescriptionColumn = 59;

// Each field returns true when its value was accepted and false when the entry was
// abandoned with Esc; the caller then stops.
bool DateField(Entry& entry);
bool YearField(Entry& entry);
bool DistanceField(Entry& entry);
bool TimeField(Entry& entry);
bool RaceField(Entry& entry, RaceAnswer& answer);

// Saves the typed run as the change its mode asks for, moves the window onto it and writes
// what changed.
void SaveRun(Entry& entry, const RaceAnswer& answer);

// The shared look of a field: the label in bright white at column 53, the default in grey
// right behind it, and what was typed so far in bright white at column 70.
void ShowPrompt(Console& console, int row, std::string_view label, std::string_view default_text);
void ShowTyped(Console& console, int row, std::string_view typed, int width);
// One key from the keyboard, with a..z made upper case; with a place, the cursor shows
// there while the program waits (the place where the runner's typing goes).
Key ReadUpperKey(Program& program);
Key ReadUpperKey(Program& program, int row, int column);
// The cursor's place in a field whose typed text stands from column 70: right behind it.
inline int BehindTyped(std::string_view typed) { return kTypedColumn + static_cast<int>(typed.size()); }
// Esc in a field: the marker of a change or insertion goes, and the entry is abandoned.
bool Abandon(Entry& entry);
// A blank where the edit screen's left arrow points at run q.
void EraseEditMarker(Program& program, int q);

}  // namespace pacery
