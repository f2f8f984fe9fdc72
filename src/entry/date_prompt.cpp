// A date asked for in the status box, typed as a run's date and year are and refused for the
// same reasons, though no run goes with it: it waits in the working slot past the last run
// while it is typed, as an entry's date does.
#include "entry/entry.h"
#include "entry/entry_fields.h"
#include "screens/status_box.h"

namespace pacery {

namespace {
constexpr std::string_view kGoToDateTitle = "GO TO A DATE   ";
}  // namespace

bool AskDate(Program& program, std::int32_t& code) {
  // From run 0 on, so the order of the log limits nothing.
  Entry entry{program, Mode::DateOnly, 0};
  ShowStatusTitle(program.console(), kGoToDateTitle);
  const bool given = DateField(entry) && YearField(entry);
  if (given) code = program.log.runs.date[entry.WorkingSlot()];
  RestoreStatusBox(program.console());
  return given;
}

}  // namespace pacery
