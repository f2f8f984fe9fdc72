#include "mainscreen/save_edit.h"

#include <utility>

#include "platform/host.h"

namespace pacery {

bool SaveEdit(Program& program, LogEdit edit) {
  CommitResult result = CommitEdit(program.log, program.io.files, std::move(edit));
  if (result.Clean()) return true;
  ShowNewest(program.ListWindow, program.log.LastRun);
  program.notice = std::move(result.notice);
  return result.Saved();
}

ChangeStamp StampNow() { return {UtcSeconds(), HostName()}; }

}  // namespace pacery
