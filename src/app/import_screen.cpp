// The list of what an import of the runs new in the sources would do, a line an activity as
// `pacery import --dry-run` says it, and the one key that brings them in.
#include <string>
#include <vector>

#include "app/arriving_runs.h"
#include "display/screen_modes.h"
#include "screens/run_list.h"
#include "screens/save_edit.h"

namespace pacery {

namespace {

constexpr int kTitleRow = 1;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 40;
constexpr int kKeysRow = 43;
constexpr std::string_view kTitle = "RUNS NEW IN THE IMPORT SOURCES";
constexpr std::string_view kKeys = "ENTER IMPORTS THE NEW RUNS     ESC LEAVES THEM FOR LATER";

// Each source that has something to say: its name, then its files' lines by their names in
// it; a source gone is its one line.
std::vector<std::string> ListLines(const ArrivingRuns& arriving, Units units) {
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
    if (!file.result.ok()) lines.push_back("unreadable: " + name + ": " + file.result.Reason());
    for (; judged != arriving.plan.activities.end() && judged->file == &file; ++judged) {
      std::string line = ImportLine(*judged, units, name);
      line.pop_back();
      lines.push_back(std::move(line));
    }
  }
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    if (!look.reached[s].ok())
      lines.push_back("GONE " + look.sources[s].path + ": " + look.reached[s].Reason());
  }
  return lines;
}

constexpr int kImportListRows = kLastListRow - kFirstListRow + 1;

// The lines of the window, and where they stand among all of them when they are more.
void DrawList(Program& program, const std::vector<std::string>& lines, const Window& window) {
  EnterTextMode(program.io.display, kMaxScreenRows);
  Console& console = program.console();
  console.ClearScreen();
  console.WriteAt(kTitleRow, (kScreenColumns - static_cast<int>(kTitle.size())) / 2 + 1, kBrightColour,
                  kTitle);
  for (int line = window.top; line <= window.bottom; ++line) {
    console.WriteField(kFirstListRow + line - window.top, 1, kNormalColour,
                       lines[static_cast<std::size_t>(line)], kScreenColumns);
  }
  if (static_cast<int>(lines.size()) > kImportListRows) {
    const std::string where = "LINES " + std::to_string(window.top + 1) + "-" +
                              std::to_string(window.bottom + 1) + " OF " + std::to_string(lines.size()) +
                              "  PgUp PgDn";
    console.WriteAt(kKeysRow - 1, kScreenColumns - static_cast<int>(where.size()) + 1, kNormalColour, where);
  }
  console.WriteAt(kKeysRow, (kScreenColumns - static_cast<int>(kKeys.size())) / 2 + 1, kBrightColour, kKeys);
}

// Moves the window for a scroll key; false for any other key.
bool Scroll(Window& window, int last, Key key) {
  if (key == keys::kUp) {
    MoveBack(window, last, 1, kImportListRows);
  } else if (key == keys::kDown) {
    MoveForward(window, last, 1, kImportListRows);
  } else if (key == keys::kPgUp) {
    MoveBack(window, last, kImportListRows, kImportListRows);
  } else if (key == keys::kPgDn) {
    MoveForward(window, last, kImportListRows, kImportListRows);
  } else if (key == keys::kHome) {
    ShowFrom(window, last, 0, kImportListRows);
  } else if (key == keys::kEnd) {
    ShowNewest(window, last, kImportListRows);
  } else {
    return false;
  }
  return true;
}

// While another program holds the log, the question whether to save again stands below the
// list, on the rows of where it stands and of its keys.
bool AskBelowTheList(Program& program, std::string_view held_by) {
  return AskOnRows(program, held_by, kKeysRow - 1, kKeysRow, 1, kScreenColumns);
}

// The plan's runs go into the log as one change; once saved, their files join the record
// of those judged and the list shows the newest runs, which they may be among.
void ImportNewRuns(Program& program, ArrivingRuns& arriving) {
  if (!arriving.plan.edit) return;
  if (!SaveEdit(program, *arriving.plan.edit, AskBelowTheList)) return;
  RecordJudged(arriving.judged, arriving.look, arriving.plan, true);
  if (const Status saved = WriteJudgedFiles(program.io.files, arriving.judged);
      !saved.ok() && program.notice.empty()) {
    program.notice = saved.Reason();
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
  arriving.plan = PlanImport(program.log, arriving.look.read, TimeChoice::Elapsed, program.units);
  const std::vector<std::string> lines = ListLines(arriving, program.units);
  const int last = static_cast<int>(lines.size()) - 1;
  Window window;
  ShowFrom(window, last, 0, kImportListRows);
  DrawList(program, lines, window);
  for (;;) {
    const Key key = program.keyboard().WaitKey();
    if (Scroll(window, last, key)) DrawList(program, lines, window);
    if (key == Key(keys::kEsc)) return KeyResult::Redraw;
    if (key == Key(keys::kEnter)) {
      ImportNewRuns(program, arriving);
      return KeyResult::Redraw;
    }
  }
}

}  // namespace pacery
