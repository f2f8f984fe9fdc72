// The main loop and the hot keys of the main screen. A key is judged by the code of its
// last character and its length, so an extended key never acts as the letter that shares
// its scan code (Right is 77 like M, PgDn 81 like Q).
#include <array>

#include "entry/entry.h"
#include "extras/extras.h"
#include "mainscreen/run_list.h"
#include "app/startup.h"
#include "mainscreen/status_box.h"
#include "reports/reports.h"

namespace pacery {

namespace {

constexpr int kPageRuns = 30;

bool Always(const Program&) { return true; }
bool HasRuns(const Program& p) { return p.log.LastRun >= 0; }
bool HasRaces(const Program& p) { return p.log.LastRace >= 0; }
bool HasRoom(const Program& p) { return p.log.LastRun < kMaxRuns - 1; }

void PageBack(Program& p) { MoveBack(p.ListWindow, p.log.LastRun, kPageRuns); }
void PageForward(Program& p) { MoveForward(p.ListWindow, p.log.LastRun, kPageRuns); }
void RunBack(Program& p) { MoveBack(p.ListWindow, p.log.LastRun, 1); }
void RunForward(Program& p) { MoveForward(p.ListWindow, p.log.LastRun, 1); }
void Quit(Program& p) { p.QuitFlag = 1; }
void NewRun(Program& p) { RunEntry(p, 'E', p.log.LastRun + 1); }

struct HotKey {
  int code;
  int length;
  bool (*allowed)(const Program&);
  void (*action)(Program&);
  bool redraw;  // the key itself asks for the list to be drawn again
};

constexpr std::array<HotKey, 13> kHotKeys = {{
    {73, 2, Always, PageBack, true},
    {81, 2, Always, PageForward, true},
    {72, 2, Always, RunBack, true},
    {80, 2, Always, RunForward, true},
    {'P', 1, Always, PaceChart, false},
    {' ', 1, HasRoom, NewRun, false},
    {27, 1, Always, Quit, true},
    {'E', 1, HasRuns, EditScreen, false},
    {'M', 1, HasRuns, MonthlyChart, false},
    {'R', 1, HasRaces, RaceStatistics, false},
    {59, 2, Always, HelpViewer, false},
    {68, 2, HasRuns, StatsPrintout, false},
    {'T', 1, HasRuns, TrainingStatistics, false},
}};

}  // namespace

void HandleMainKey(Program& program) {
  const std::string key = UpperCase(program.keyboard().WaitKey());
  if (key.empty()) return;
  if (!program.notice.empty()) {
    program.notice.clear();
    for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(program.console(), row);
  }
  const int code = static_cast<unsigned char>(key.back());
  const int length = static_cast<int>(key.size());
  for (const HotKey& hot : kHotKeys) {
    if (hot.code != code || hot.length != length) continue;
    if (!hot.allowed(program)) return;
    hot.action(program);
    if (hot.redraw) program.RedrawFlag = 1;
    return;
  }
}

void MainLoop(Program& program) {
  for (;;) {
    DrawRunList(program);
    if (!program.notice.empty()) ShowNotice(program.console(), program.notice);
    while (program.RedrawFlag != 1) HandleMainKey(program);
    program.RedrawFlag = 0;
    if (program.QuitFlag == 1) return;
  }
}

}  // namespace pacery
