// The list of what an import of the runs new in the sources would do, a line an activity as
// `pacery import --dry-run` says it, and the one key that brings them in.
#include <string>
#include <vector>

#include "app/arriving_runs.h"
#include "display/screen_modes.h"
#include "mainscreen/run_list.h"
#include "mainscreen/save_edit.h"

namespace pacery {

namespace {

constexpr int kTitleRow = 1;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 40;
constexpr int kKeysRow = 42;
constexpr std::string_view kTitle = "RUNS NEW IN THE IMPORT SOURCES";
constexpr std::string_view kKeys = "ENTER IMPORTS THE NEW RUNS     ESC LEAVES THEM FOR LATER";

// Each source that has something to say: its name, then its files' lines by their names in
// it; a source gone is its one line.
std::vector<std::string> ListLines(const ArrivingRuns& arriving) {
  std::vector<std::string> lines;
  const SourceLook& look = arriving.look;
  auto judged = arriving.plan.activities.begin();
  std::size_t shown_source = look.sources.size();
  for (std::size_t i = 0; i < look.read.size(); ++i) {
    const ReadFile& file = look.read[i];
    const ImportSource& source = look.sources[look.source_of[i]];
    if (look.source_of[i] != shown_source) {
      shown_source = look.source_of[i];
      lines.push_back((source.watch ? "ON THE WATCH " : "IN ") + source.path);
    }
    const std::string name(NameInSource(file.name, source.path));
    if (!file.result.readable) lines.push_back("unreadable: " + name + ": " + file.result.unreadable);
    for (; judged != arriving.plan.activities.end() && judged->file == &file; ++judged) {
      std::string line = ImportLine(*judged, name);
      line.pop_back();
      lines.push_back(std::move(line));
    }
  }
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    if (!look.gone[s].empty()) lines.push_back("GONE " + look.sources[s].path + ": " + look.gone[s]);
  }
  return lines;
}

void DrawList(Program& program, const std::vector<std::string>& lines) {
  EnterTextMode(program.io.display, kMaxScreenRows);
  Console& console = program.console();
  console.ClearScreen();
  console.WriteAt(kTitleRow, (kScreenColumns - static_cast<int>(kTitle.size())) / 2 + 1, kBrightColour,
                  kTitle);
  constexpr int kRows = kLastListRow - kFirstListRow + 1;
  const int shown = static_cast<int>(lines.size()) <= kRows ? static_cast<int>(lines.size()) : kRows - 1;
  for (int i = 0; i < shown; ++i) {
    console.WriteField(kFirstListRow + i, 1, kNormalColour, lines[static_cast<std::size_t>(i)],
                       kScreenColumns);
  }
  if (shown < static_cast<int>(lines.size())) {
    console.WriteAt(
        kFirstListRow + shown, 1, kNormalColour,
        "... and " + std::to_string(lines.size() - static_cast<std::size_t>(shown)) + " more lines");
  }
  console.WriteAt(kKeysRow, (kScreenColumns - static_cast<int>(kKeys.size())) / 2 + 1, kBrightColour, kKeys);
}

// The plan's runs go into the log as one change; once saved, their files join the record
// of those judged and the list shows the newest runs, which they may be among.
void ImportNewRuns(Program& program, ArrivingRuns& arriving) {
  if (!arriving.plan.edit) return;
  if (!SaveEdit(program, std::move(*arriving.plan.edit))) return;
  RecordJudged(arriving.judged, arriving.look, arriving.plan, true);
  std::string error;
  if (!WriteJudgedFiles(program.io.files, arriving.judged, error) && program.notice.empty()) {
    program.notice = error;
  }
  arriving.look = {};
  arriving.plan = {};
  arriving.new_runs = 0;
  ShowNewest(program.ListWindow, program.log.LastRun);
}

}  // namespace

KeyResult ImportScreen(Program& program) {
  ArrivingRuns& arriving = *program.arriving;
  // Judged against the log as it stands, with the runs typed in since the look.
  arriving.plan = PlanImport(program.log, arriving.look.read);
  DrawList(program, ListLines(arriving));
  for (;;) {
    const Key key = program.keyboard().WaitKey();
    if (key == Key(keys::kEsc)) return KeyResult::Redraw;
    if (key == Key(keys::kEnter)) {
      ImportNewRuns(program, arriving);
      return KeyResult::Redraw;
    }
  }
}

}  // namespace pacery
