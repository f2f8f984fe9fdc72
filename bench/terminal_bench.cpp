// The terminal frontend's costs on a full 80 x 43 main screen: one scroll key handled and
// mirrored, in a log at the old limit of 2000 runs and in a full one of 9,999, and the bytes
// a frame sends for 1, 10, 100 and all 3440 changed cells against a full repaint. The
// terminal is ncurses writing into a file, as xterm-256color. Last, the bytes of one kitty
// image of the monthly chart of a 2000-run running life.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "app/startup.h"
#include "display/keyboard.h"
#include "display/terminal/curses_screen.h"
#include "display/terminal/pixel_image.h"
#include "platform/files.h"
#include "reports/monthly_chart.h"
#include "running_life.h"
#include "screens/run_list.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Session;
using testing::TestRun;

constexpr int kLoggedRuns = 100;

std::vector<TestRun> DailyRuns() {
  std::vector<TestRun> runs;
  runs.reserve(kLoggedRuns);
  for (int i = 0; i < kLoggedRuns; ++i) {
    runs.push_back(
        {2025, 1 + i / 28, 1 + i % 28, 300 + 37 * i % 1500, 1500 + 11 * i, i % 9 == 0 ? "PARK RUN" : ""});
  }
  return runs;
}

// ncurses on a file of its own; the file's length is what has been sent.
class FileTerminal {
 public:
  FileTerminal() {
    std::setlocale(LC_ALL, "C.UTF-8");
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    if (out_ == nullptr || in_ == nullptr) throw std::runtime_error("cannot open the terminal's files");
    screen_ = std::make_unique<CursesScreen>(out_, in_, "xterm-256color");
    screen_->Resize(kMaxScreenRows, kScreenColumns);
  }
  ~FileTerminal() {
    screen_.reset();
    std::fclose(in_);
    std::fclose(out_);
  }
  CursesScreen& Screen() { return *screen_; }
  double BytesSent() const { return static_cast<double>(::lseek(fileno(out_), 0, SEEK_END)); }

 private:
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::unique_ptr<CursesScreen> screen_;
};

// The main screen of a 100-run log, a page back from the newest runs so that Up and Down
// both scroll.
void OpenMainScreen(Session& session) {
  WriteLogFiles(*session.dir, DailyRuns());
  session.Run("{PgUp}");
}

void BM_ScrollKeyMirrored(benchmark::State& state) {
  Session session(RunningLifeFiles(static_cast<int>(state.range(0))));
  session.Run("{PgUp}");
  FileTerminal terminal;
  terminal.Screen().Show(session.surroundings.display);
  const double start_bytes = terminal.BytesSent();
  bool up = true;
  for (auto _ : state) {
    session.device.AddKey(up ? keys::kUp : keys::kDown);
    up = !up;
    HandleMainKey(session.program);
    DrawRunList(session.program);
    terminal.Screen().Show(session.surroundings.display);
  }
  state.counters["bytes_per_key"] =
      benchmark::Counter((terminal.BytesSent() - start_bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScrollKeyMirrored)->PACERY_LOG_SIZES;

void BM_FrameBytes(benchmark::State& state) {
  const int changed = static_cast<int>(state.range(0));
  Session session;
  OpenMainScreen(session);
  Console& console = session.surroundings.display.console;
  FileTerminal terminal;
  CursesScreen& screen = terminal.Screen();
  screen.Show(session.surroundings.display);

  screen.Repaint();
  double before = terminal.BytesSent();
  screen.Show(session.surroundings.display);
  const double full_repaint = terminal.BytesSent() - before;

  // Cells spread evenly over the screen, each turned to the next character every frame.
  const int step = kScreenCells / changed;
  before = terminal.BytesSent();
  for (auto _ : state) {
    for (int i = 0; i < changed; ++i) {
      const int cell = i * step;
      const int row = cell / kScreenColumns + 1;
      const int column = cell % kScreenColumns + 1;
      const Cell old = console.At(row, column);
      console.WriteAt(row, column, TextColour{old.colour},
                      std::string(1, static_cast<char>(old.code == 'x' ? 'y' : 'x')));
    }
    screen.Show(session.surroundings.display);
  }
  const double per_frame = (terminal.BytesSent() - before) / static_cast<double>(state.iterations());
  state.counters["changed_cells"] = changed;
  state.counters["bytes_per_frame"] = per_frame;
  state.counters["full_repaint_bytes"] = full_repaint;
  state.counters["share_of_full"] = per_frame / full_repaint;
}
BENCHMARK(BM_FrameBytes)->Arg(1)->Arg(10)->Arg(100)->Arg(kScreenCells);

void BM_KittyFrameBytes(benchmark::State& state) {
  DiskFileSystem files("/nonexistent-pacery-bench");  // the built-in glyphs
  Graphics graphics;
  graphics.SetTextRows(kMaxScreenRows);
  DrawMonthlyChart(RunningLifeLog(kOldLimitRuns), files, graphics);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string image = KittyImage(graphics, kScreenColumns, kMaxScreenRows);
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
  state.counters["share_of_rgb"] = static_cast<double>(bytes) / (kGraphicsWidth * kGraphicsHeight * 3);
}
BENCHMARK(BM_KittyFrameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pacery
