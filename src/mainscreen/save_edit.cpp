#include "mainscreen/save_edit.h"

#include <utility>

#include "mainscreen/status_box.h"

namespace pacery {

bool EnterOrEsc(Program& program) {
  for (;;) {
    const Key key = program.keyboard().WaitKey();
    if (key.Character() == keys::kEnter) return true;
    if (key.Character() == keys::kEsc) return false;
  }
}

bool AskInStatusBox(Program& program, std::string_view held_by) {
  Console& console = program.console();
  // The holder takes the first two lines (a process id of seven digits still fits).
  ShowNotice(console, held_by);
  console.WriteAt(kStatusLastLine - 1, kStatusTextColumn, kBrightColour, kSaveAgainKey);
  console.WriteAt(kStatusLastLine, kStatusTextColumn, kBrightColour, kDropChangeKey);
  const bool again = EnterOrEsc(program);
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(console, row);
  return again;
}

bool SaveEdit(Program& program, LogEdit edit, SaveAgainQuestion ask) {
  CommitResult result;
  // Each try takes a copy: a held log wrote nothing, so the same change is tried whole again.
  do {
    result = CommitEdit(program.log, program.io.files, edit);
  } while (result.Held() && ask(program, result.held_by));
  if (result.Clean()) return true;
  ShowNewest(program.ListWindow, program.log.LastRun);
  if (!result.Held()) program.notice = std::move(result.notice);
  return result.Saved();
}

}  // namespace pacery
