/*
 * Commits an edit of the log and leaves its outcome as a notice.
 */
#include "mainscreen/save_edit.h"

#include <utility>

#include "platform/host.h"
#include "store/shoes.h"

namespace pacery {

bool SaveEdit(Program& program, LogEdit edit) {
  // Worked out first, while program.log still holds the old tables and `edit` has not been moved
  // away.
  std::string wear = WearNotice(program.log, edit.log, program.units);
  CommitResult result = CommitEdit(program.log, program.io.files, std::move(edit));
  if (result.Clean()) {
    if (!wear.empty()) program.notice = std::move(wear);
    return true;
  }
  ShowNewest(program.ListWindow, program.log.LastRun);
  program.notice = std::move(result.notice);
  return result.Saved();
}

ChangeStamp StampNow() { return {UtcSeconds(), HostName()}; }

}  // namespace pacery
