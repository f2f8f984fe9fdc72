#include "screens/save_edit.h"

#include <utility>

#include "platform/host.h"
#include "screens/status_box.h"
#include "store/shoes.h"

namespace pacery {

namespace {
// True for Enter, false for Esc; every other key is passed over.
bool EnterOrEsc(Program& program) {
  for (;;) {
    const Key key = program.keyboard().WaitKey();
    if (key.Character() == keys::kEnter) return true;
    if (key.Character() == keys::kEsc) return false;
  }
}
}  // namespace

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

bool AskOnRows(Program& program, std::string_view held_by, int message_row, int keys_row, int column,
               int width) {
  Console& console = program.console();
  console.WriteField(message_row, column, kBrightColour, std::string(held_by) + ": NOT SAVED", width);
  console.WriteField(keys_row, column, kBrightColour,
                     std::string(kSaveAgainKey) + "   " + std::string(kDropChangeKey), width);
  const bool again = EnterOrEsc(program);
  for (const int row : {message_row, keys_row}) console.WriteField(row, column, kNormalColour, "", width);
  return again;
}

bool SaveEdit(Program& program, const LogEdit& edit, SaveAgainQuestion ask) {
  std::string wear = WearNotice(program.log, edit.log, program.units);
  CommitResult result;
  // Each try takes a copy: a held log wrote nothing, so the same change is tried whole again.
  do {
    result = CommitEdit(program.log, program.io.files, edit);
  } while (result.Held() && ask(program, result.held_by));
  if (result.Clean()) {
    if (!wear.empty()) program.notice = std::move(wear);
    return true;
  }
  ShowNewest(program.ListWindow, program.log.LastRun);
  if (!result.Held()) program.notice = result.status.Reason();
  return result.Saved();
}

ChangeStamp StampNow(Program& program) { return {program.io.device.UtcSeconds(), HostName()}; }

}  // namespace pacery
