// The edit screen: a left arrow in column 9 of the run list marks the chosen run; the arrow
// and page keys move it (the list follows when it leaves the window), Enter asks what to do
// with the run: delete it, change it, or insert a new run ahead of it. One operation at most.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "display/cp437.h"
#include "entry/entry.h"
#include "entry/entry_fields.h"
#include "entry/run_card.h"
#include "screens/run_list.h"
#include "screens/save_edit.h"
#include "screens/status_box.h"
#include "store/changes.h"
#include "store/format.h"

namespace pacery {

namespace {

constexpr int kPromptWidth = 25;
constexpr TextColour kKeyColour{kLightGreen};   // the keys to press
constexpr TextColour kActionColour{kLightRed};  // what they do
constexpr std::string_view kStatusWords = "STATUS/INFO BOX";
constexpr int kPageRuns = 30;

struct Piece {
  std::string_view text;
  TextColour colour;
};

void WritePieces(Console& console, int row, std::initializer_list<Piece> pieces) {
  console.MoveCursor(row, kStatusTextColumn);
  for (const Piece& piece : pieces) {
    console.SetColour(piece.colour);
    console.WriteText(piece.text);
  }
}

void BlankPrompt(Console& console, TextColour colour) {
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) {
    console.WriteAt(row, kStatusTextColumn, colour, std::string(kPromptWidth, ' '));
  }
}

void ShowMarker(Program& program, int cursor) {
  program.console().WriteAt(ListRowOf(program.ListWindow, cursor), kEditMarkerColumn, kBrightColour,
                            std::string(1, cp437::kArrowLeft));
}

// Moves the marker by one movement key; the window follows by the same step when the marker
// leaves it, and the list is drawn again.
void MoveCursor(Program& program, int& cursor, int step) {
  const int last_run = program.log.LastRun;
  if (step < 0 ? cursor <= 0 : cursor >= last_run) return;
  EraseEditMarker(program, cursor);
  cursor = std::clamp(cursor + step, 0, last_run);
  Window& window = program.ListWindow;
  if (cursor >= window.top && cursor <= window.bottom) return;
  if (step < 0) {
    MoveBack(window, last_run, -step);
  } else {
    MoveForward(window, last_run, step);
  }
  DrawRunList(program);
}

// The run under the marker while the runner picks one.
struct Selection {
  Program& program;
  int& cursor;
};

template <int step>
KeyResult Step(Selection& s) {
  MoveCursor(s.program, s.cursor, step);
  return KeyResult::Stay;
}
KeyResult Choose(Selection&) { return KeyResult::Accept; }
KeyResult StopSelecting(Selection& s) {
  EraseEditMarker(s.program, s.cursor);
  return KeyResult::Leave;
}

constexpr std::array<KeyBinding<Selection>, 6> kSelectionKeys = {{
    {keys::kUp, Always, Step<-1>},
    {keys::kDown, Always, Step<1>},
    {keys::kPgUp, Always, Step<-kPageRuns>},
    {keys::kPgDn, Always, Step<kPageRuns>},
    {keys::kEnter, Always, Choose},
    {keys::kEsc, Always, StopSelecting},
}};

// True when Enter chose the run under the marker, false on Esc.
bool SelectRun(Program& program, int& cursor) {
  Selection selection{program, cursor};
  for (;;) {
    ShowMarker(program, cursor);
    const KeyResult result =
        ActOnKey(kSelectionKeys, selection, UpperCase(program.keyboard().WaitKey()), KeyResult::Stay);
    if (result == KeyResult::Accept) return true;
    if (result == KeyResult::Leave) return false;
  }
}

// Run q leaves the log; a window that reached the last run stays on the last run.
void DeleteChosenRun(Program& program, int q) {
  LogEdit edit = DeleteRun(program.log, q);
  RememberDeletion(edit, program.log, q, StampNow(program));
  EraseEditMarker(program, q);
  Window& window = program.ListWindow;
  if (edit.log.LastRun < window.bottom) {
    --window.bottom;
    window.top = std::max(window.bottom - (kListRows - 1), 0);
  }
  SaveEdit(program, edit);
}

// Redraw when the run was deleted.
KeyResult ConfirmDeletion(Program& program, int cursor) {
  Console& console = program.console();
  BlankPrompt(console, kBrightColour);
  WritePieces(console, 36, {{"ARE YOU SURE YOU WANT TO", kBrightColour}});
  WritePieces(console, 37, {{"DELETE THIS RUN?  PRESS", kBrightColour}});
  WritePieces(console, 38, {{"Y", kKeyColour}, {" TO CONFIRM, ANY OTHER", kBrightColour}});
  WritePieces(console, 39, {{"KEY TO ABORT.", kBrightColour}});
  // A whole key, so an extended key refuses as one key and leaves nothing behind for the
  // main screen to take as a letter. The cursor waits right behind the question.
  const Key key = UpperCase(program.keyboard().WaitKeyAt(39, console.CursorColumn()));
  if (key == 'Y') {
    DeleteChosenRun(program, cursor);
    return KeyResult::Redraw;
  }
  EraseEditMarker(program, cursor);
  return KeyResult::Stay;
}

// The entry the key letters of the action prompt start.
Mode EntryModeOf(char c) { return c == 'C' ? Mode::Change : Mode::Insertion; }

void ShowActionPrompt(Program& program, int cursor) {
  Console& console = program.console();
  BlankPrompt(console, kBrightColour);
  const std::string date = LongDate(program.log.runs.date[cursor]);
  WritePieces(console, 36,
              {{"HIT ", kBrightColour},
               {"D", kKeyColour},
               {", ", kBrightColour},
               {"C", kKeyColour},
               {", OR ", kBrightColour},
               {"I", kKeyColour},
               {" TO ", kBrightColour},
               {"DELETE", kActionColour}});
  WritePieces(console, 37,
              {{"OR ", kBrightColour}, {"CHANGE", kActionColour}, {" THE DATA FOR ", kBrightColour}});
  WritePieces(console, 38, {{date, kKeyColour}, {", OR TO ", kBrightColour}});
  WritePieces(console, 39, {{"INSERT", kActionColour}, {" NEW DATA.", kBrightColour}});
}

// Redraw when the log changed.
KeyResult ActOnRun(Program& program, int cursor) {
  ShowActionPrompt(program, cursor);
  for (;;) {
    const char c = TypedCharacter(ReadUpperKey(program));
    const bool may_insert = !program.log.RunsFull();
    if (c == keys::kEsc) {
      EraseEditMarker(program, cursor);
      return KeyResult::Stay;
    }
    if (c == 'D') return ConfirmDeletion(program, cursor);
    // The card of the run chosen; the main screen is drawn again behind it.
    if (c == 'V') {
      RunCard(program, cursor);
      return KeyResult::Redraw;
    }
    if (c == 'I' && !may_insert) ShowRefusal(program, kStatusLastLine, kLogFull);
    if (c == 'C' || (c == 'I' && may_insert)) {
      BlankPrompt(program.console(), kBrightColour);
      return RunEntry(program, EntryModeOf(c), cursor);
    }
  }
}

}  // namespace

KeyResult EditScreen(Program& program) {
  Console& console = program.console();
  ShowStatusTitle(console, " EDIT OLD DATA ");
  console.WriteAt(36, kStatusTextColumn, kBrightColour, "USE THE ARROW KEYS TO");
  console.WriteAt(37, kStatusTextColumn, kBrightColour, "FIND THE RUN YOU WANT TO");
  console.WriteAt(38, kStatusTextColumn, kBrightColour, "CHANGE, THEN HIT <ENTER>.");
  int cursor = program.ListWindow.bottom;
  const KeyResult result = SelectRun(program, cursor) ? ActOnRun(program, cursor) : KeyResult::Stay;
  console.WriteAt(kStatusTitleRow, kStatusFunctionTitleColumn, kNormalColour, kStatusWords);
  BlankPrompt(console, kBrightColour);
  return result;
}

}  // namespace pacery
