// The pieces of one entry: the fields in their fixed order (date, year, distance, time,
// race), each working on the working slot q of RunTable, and the two operations that change
// the log (saving an entry, deleting a run). Rows are those of the status box, 36 to 39.
#pragma once

#include <string>
#include <string_view>

#include "mainscreen/program.h"
#include "mainscreen/status_box.h"

namespace pacery {

// One entry in progress. The mode letter is 'E' (new run), 'C' (change) or 'I' (insertion).
struct Entry {
  Program& program;
  char mode;
  int q;
  // Set once SaveRun has run; the shift of a change or insertion is then not undone.
  bool saved = false;

  Log& log() { return program.log; }
  Console& console() { return program.console(); }
  bool ChangesOldRun() const { return mode == 'C' || mode == 'I'; }
};

// What the race field found out: the race of the changed run (or -1) and the description.
struct RaceAnswer {
  int race_slot = -1;
  std::string description;  // empty: the run is saved as an ordinary run
};

inline constexpr int kDateRow = 36;
inline constexpr int kYearRow = 37;
inline constexpr int kDistanceRow = 37;
inline constexpr int kTimeRow = 38;
inline constexpr int kRaceRow = 39;
inline constexpr int kTypedColumn = 70;
inline constexpr int kDescriptionColumn = 59;

// Distances go into the mileage totals as miles, in single precision.
inline float MilesOf(int hundredths) { return static_cast<float>(hundredths) / 100.0f; }

// Each field returns true when its value was accepted and false when the entry was
// abandoned with Esc; the caller then stops.
bool DateField(Entry& entry);
bool YearField(Entry& entry);
bool DistanceField(Entry& entry);
bool TimeField(Entry& entry);
bool RaceField(Entry& entry, RaceAnswer& answer);

// Turns the working slot into a run of the log, writes what changed and asks for a redraw.
void SaveRun(Entry& entry, const RaceAnswer& answer);

// The first race whose run index is `run` or later; LastRace + 1 when there is none.
int FirstRaceFrom(const Log& log, int run);
// Takes race r out of the table: the later races move down one slot and the slot the last
// race held becomes empty.
void RemoveRace(Log& log, int r);

// Removes run q from the tables and both files and asks for a redraw.
void DeleteRun(Program& program, int q);

// The shared look of a field: the label in bright white at column 53, the default in grey
// right behind it, and what was typed so far in bright white at column 70.
void ShowPrompt(Console& console, int row, std::string_view label, std::string_view default_text);
void ShowTyped(Console& console, int row, std::string_view typed, int width);
// One character from the keyboard, with a..z made upper case; with a place, the cursor
// shows there while the program waits (the place where the runner's typing goes).
char ReadUpperChar(Program& program);
char ReadUpperChar(Program& program, int row, int column);
// The cursor's place in a field whose typed text stands from column 70: right behind it.
inline int BehindTyped(std::string_view typed) { return kTypedColumn + static_cast<int>(typed.size()); }
// Esc in a field: the marker of a change or insertion goes, and the entry is abandoned.
bool Abandon(Entry& entry);
// A blank where the edit screen's left arrow points at run q.
void EraseEditMarker(Program& program, int q);

}  // namespace pacery
