// The frame of an entry: the title over the status box, the fields in order, and the save;
// an abandoned entry leaves the log as it was, for nothing of it reaches the log before.
#include <string>

#include "entry/entry.h"
#include "entry/entry_fields.h"
#include "screens/run_list.h"
#include "screens/status_box.h"

namespace pacery {

namespace {

std::string_view TitleOf(Mode mode) {
  switch (mode) {
    case Mode::Change:
      return "CHANGE OLD DATA";
    case Mode::Insertion:
      return "INSERT NEW DATA";
    default:
      return "ENTER NEW DATA ";
  }
}

// The fields in their order; there is no way back, so the first refusal ends the entry.
// True when the run was saved.
bool RunFields(Entry& entry) {
  RaceAnswer answer;
  if (DateField(entry) && YearField(entry) && DistanceField(entry) && TimeField(entry) &&
      RaceField(entry, answer)) {
    SaveRun(entry, answer);
    return true;
  }
  return false;
}

}  // namespace

void ShowPrompt(Console& console, int row, std::string_view label, std::string_view default_text) {
  console.WriteAt(row, kStatusTextColumn, kBrightColour, label);
  console.SetColour(kNormalColour);
  console.WriteText(default_text);
  console.SetColour(kBrightColour);
}

void ShowTyped(Console& console, int row, std::string_view typed, int width) {
  std::string text(typed);
  text.resize(static_cast<std::size_t>(width), ' ');
  console.WriteAt(row, kTypedColumn, kBrightColour, text);
}

Key ReadUpperKey(Program& program) { return UpperCase(program.keyboard().WaitKey()); }

Key ReadUpperKey(Program& program, int row, int column) {
  return UpperCase(program.keyboard().WaitKeyAt(row, column));
}

void EraseEditMarker(Program& program, int q) {
  const int row = ListRowOf(program.ListWindow, q);
  if (row < kFirstListRow || row >= kFirstListRow + kListRows) return;
  program.console().WriteAt(row, kEditMarkerColumn, kNormalColour, " ");
}

bool Abandon(Entry& entry) {
  if (entry.ChangesOldRun()) EraseEditMarker(entry.program, entry.q);
  return false;
}

KeyResult RunEntry(Program& program, Mode mode, int q) {
  Entry entry{program, mode, q};
  ShowStatusTitle(program.console(), TitleOf(mode));
  const bool saved = RunFields(entry);
  RestoreStatusBox(program.console());
  return saved ? KeyResult::Redraw : KeyResult::Stay;
}

}  // namespace pacery
