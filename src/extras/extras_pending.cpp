// Placeholders until the help viewer and the title screen are written.
#include "extras/extras.h"

#include "mainscreen/command_line.h"
#include "store/datafiles.h"

namespace pacery {
void HelpViewer(Program&) {}
void ShowLogo(Program& program) {
  if (WantsNewLog(program.io.CommandTail())) program.notice = StartNewLog(program.io.files);
  const std::string error = LoadLog(program.log, program.io.files);
  if (program.notice.empty()) program.notice = error;
}
}  // namespace pacery
