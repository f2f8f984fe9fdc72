// The main loop and the hot keys of the main screen. A key acts as the whole key, so an
// extended key never acts as the letter that shares its scan code (Right like M, PgDn like Q).
#include <algorithm>
#include <array>

#include "app/arriving_runs.h"
#include "app/startup.h"
#include "display/screen_modes.h"
#include "entry/entry.h"
#include "entry/run_card.h"
#include "entry/shoes_screen.h"
#include "extras/extras.h"
#include "reports/reports.h"
#include "screens/main_frame.h"
#include "screens/run_list.h"
#include "screens/run_search.h"
#include "screens/status_box.h"

namespace pacery {

// A hot key that cannot act now says why on the status box's last row.
void SayRefusal(Program& program, std::string_view refusal) {
  ShowRefusal(program, kStatusLastLine, refusal);
}

namespace {

constexpr int kPageRuns = 30;

constexpr std::string_view kNoRunsYet = "NO RUNS YET";
constexpr std::string_view kNoRacesYet = "NO RACES YET";

bool HasRuns(const Program& p) { return p.log.LastRun >= 0; }
bool HasRaces(const Program& p) { return p.log.LastRace >= 0; }
bool HasRoom(const Program& p) { return !p.log.RunsFull(); }

KeyResult PageBack(Program& p) {
  MoveBack(p.ListWindow, p.log.LastRun, kPageRuns);
  return KeyResult::Redraw;
}
KeyResult PageForward(Program& p) {
  MoveForward(p.ListWindow, p.log.LastRun, kPageRuns);
  return KeyResult::Redraw;
}
KeyResult RunBack(Program& p) {
  MoveBack(p.ListWindow, p.log.LastRun, 1);
  return KeyResult::Redraw;
}
KeyResult RunForward(Program& p) {
  MoveForward(p.ListWindow, p.log.LastRun, 1);
  return KeyResult::Redraw;
}
KeyResult ShowFirstRuns(Program& p) {
  MoveBack(p.ListWindow, p.log.LastRun, p.log.RunCount());
  return KeyResult::Redraw;
}
KeyResult ShowLastRuns(Program& p) {
  ShowNewest(p.ListWindow, p.log.LastRun);
  return KeyResult::Redraw;
}
// The list starts with the first run on or after the date typed; Esc leaves it where it was.
KeyResult GoToDate(Program& p) {
  std::int32_t code = 0;
  if (!AskDate(p, code)) return KeyResult::Stay;
  const auto dates = p.log.runs.date.begin();
  const auto from = std::lower_bound(dates, dates + p.log.RunCount(), code);
  ShowFrom(p.ListWindow, p.log.LastRun, static_cast<int>(from - dates));
  return KeyResult::Redraw;
}
// Leaving the main screen ends the program.
KeyResult Quit(Program&) { return KeyResult::Leave; }
KeyResult NewRun(Program& p) { return RunEntry(p, Mode::NewRun, p.log.LastRun + 1); }
// Drawn again after the card, so that a name or note that could not be saved says so.
KeyResult Card(Program& p) {
  RunCard(p, CardRun(p));
  return KeyResult::Redraw;
}

// A screen of its own: the main screen is drawn again once it is done.
template <void (*screen)(Program&)>
KeyResult Open(Program& p) {
  screen(p);
  return KeyResult::Redraw;
}

constexpr std::array<KeyBinding<Program>, 24> kHotKeys = {{
    {keys::kPgUp, Always, PageBack},
    {keys::kPgDn, Always, PageForward},
    {keys::kUp, Always, RunBack},
    {keys::kDown, Always, RunForward},
    {'P', Always, Open<PaceChart>},
    {keys::kSpace, HasRoom, NewRun, kLogFull},
    {keys::kEsc, Always, Quit},
    {'E', HasRuns, EditScreen, kNoRunsYet},
    {'M', HasRuns, Open<MonthlyChart>, kNoRunsYet},
    {'R', HasRaces, Open<RaceStatistics>, kNoRacesYet},
    {keys::kF1, Always, Open<HelpViewer>},
    {keys::kF10, HasRuns, Open<StatsPrintout>, kNoRunsYet},
    {'T', HasRuns, Open<TrainingStatistics>, kNoRunsYet},
    {keys::kHome, Always, ShowFirstRuns},
    {keys::kEnd, Always, ShowLastRuns},
    {'G', HasRuns, GoToDate, kNoRunsYet},
    {'W', HasRuns, Open<Weeks>, kNoRunsYet},
    {'B', HasRuns, Open<DistanceBests>, kNoRunsYet},
    {'Y', HasRuns, Open<YearChart>, kNoRunsYet},
    {'S', Always, Open<ShoesScreen>},
    {'C', HasRuns, Card, kNoRunsYet},
    {'/', HasRuns, FindRun, kNoRunsYet},
    {'N', HasRuns, FindNextRun, kNoRunsYet},
    {kImportKey, HasNewRuns, ImportScreen, kNoNewRuns},
}};

// The whole main screen, as after start-up and after any screen of its own.
void DrawMainScreen(Program& program) {
  EnterTextMode(program.io.display, kMaxScreenRows);
  DrawMainFrame(program.console(), program.units);
  DrawRunList(program);
  if (!program.notice.empty()) ShowNotice(program.console(), program.notice);
  ShowArrivingRuns(program);
}

}  // namespace

KeyResult HandleMainKey(Program& program) {
  const Key key = UpperCase(WaitMainKey(program));
  // Copies a sync tool made while the screen waited are merged as they appear.
  if (key.IsNone()) return MergeCopiesFromOtherComputers(program) ? KeyResult::Redraw : KeyResult::Stay;
  if (!program.notice.empty()) {
    program.notice.clear();
    for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(program.console(), row);
    ShowArrivingRuns(program);
  }
  return ActOnKey(kHotKeys, program, key, KeyResult::Stay);
}

void MainLoop(Program& program) {
  // The two flags keep the old program's names, by which its description of this loop reads.
  bool QuitFlag = false;    // NOLINT(readability-identifier-naming)
  bool RedrawFlag = false;  // NOLINT(readability-identifier-naming)
  for (;;) {
    DrawMainScreen(program);
    try {
      while (!RedrawFlag) {
        const KeyResult result = HandleMainKey(program);
        QuitFlag = result == KeyResult::Leave;
        RedrawFlag = result != KeyResult::Stay;
      }
    } catch (const RunnerGone&) {
      // A screen kept waiting after the way to the runner closed: nothing is left to show.
      return;
    }
    RedrawFlag = false;
    if (QuitFlag) return;
  }
}

}  // namespace pacery
