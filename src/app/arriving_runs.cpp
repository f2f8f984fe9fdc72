#include "app/arriving_runs.h"

#include <algorithm>
#include <utility>

#include "app/startup.h"
#include "screens/status_box.h"

namespace pacery {

namespace {

constexpr std::string_view kPressToSee = "PRESS I TO SEE THEM";
// What the folders of the import sources are watched for, beside any other purpose.
const std::string kSourcesPurpose = "import sources";

std::vector<ImportSource> CurrentSources(Program& program) {
  Surroundings& io = program.io;
  const Result<std::vector<std::string>> remembered = ReadSources(io.files);
  if (!remembered.ok()) return {};
  return AllSources(*remembered, FindWatches(*io.outside, io.mount_places));
}

// The plan of the runs looked at against the log as it stands now, since a run typed in
// meanwhile changes what is new and where the others go.
void Replan(Program& program, ArrivingRuns& arriving) {
  arriving.plan = PlanImport(program.log, arriving.look.read, TimeChoice::Elapsed, program.units);
  const std::vector<int> runs = NewRunsBySource(arriving.look, arriving.plan);
  arriving.new_runs = 0;
  arriving.on_watch = false;
  for (std::size_t s = 0; s < runs.size(); ++s) {
    arriving.new_runs += runs[s];
    arriving.on_watch = arriving.on_watch || (runs[s] > 0 && arriving.look.sources[s].watch);
  }
}

void WatchTheFolders(Program& program, const SourceLook& look) {
  std::vector<std::string> folders = look.folders;
  for (const ImportSource& source : look.sources) folders.push_back(source.path);
  folders.insert(folders.end(), program.io.mount_places.begin(), program.io.mount_places.end());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  program.io.folder_watch->Watch(kSourcesPurpose, folders);
}

// The files the look judged with no run to add join the record, so that they are not read
// at the next look. A list of sources that cannot be read leaves the watches to look at.
void Look(Program& program, ArrivingRuns& arriving) {
  const std::vector<ImportSource> sources = CurrentSources(program);
  arriving.look = LookAtSources(*program.io.outside, sources, arriving.judged);
  Replan(program, arriving);
  WatchTheFolders(program, arriving.look);
  if (arriving.look.read.empty()) return;
  RecordJudged(arriving.judged, arriving.look, arriving.plan, false);
  // A record not saved only means these files are read again at the next look.
  (void)WriteJudgedFiles(program.io.files, arriving.judged);
}

void ClearArrivalLines(Console& console) {
  BlankStatusLine(console, kStatusFirstLine);
  BlankStatusLine(console, kStatusFirstLine + 1);
}

// The status box's lines for the runs the plan in hand adds, when no notice stands there.
void DrawArrivingRuns(Program& program) {
  if (!program.notice.empty()) return;
  Console& console = program.console();
  ClearArrivalLines(console);
  if (program.arriving->new_runs == 0) return;
  console.WriteField(kStatusFirstLine, kStatusTextColumn, kBrightColour,
                     NewRunsLine(program.arriving->new_runs, program.arriving->on_watch), kRefusalWidth);
  console.WriteField(kStatusFirstLine + 1, kStatusTextColumn, kNormalColour, kPressToSee, kRefusalWidth);
}

}  // namespace

std::string NewRunsLine(int runs, bool on_watch) {
  return std::to_string(runs) + (runs == 1 ? " NEW RUN" : " NEW RUNS") +
         (on_watch ? " ON THE WATCH" : " TO IMPORT");
}

void StartWatchingSources(Program& program, ArrivingRuns& arriving) {
  arriving.judged = ReadJudgedFiles(program.io.files);
  program.arriving = &arriving;
  Look(program, arriving);
}

bool HasNewRuns(const Program& program) {
  return program.arriving != nullptr && program.arriving->new_runs > 0;
}

void ShowArrivingRuns(Program& program) {
  if (program.arriving == nullptr || !program.notice.empty()) return;
  Replan(program, *program.arriving);
  DrawArrivingRuns(program);
}

Key WaitMainKey(Program& program) {
  Surroundings& io = program.io;
  // Without a watch the wait still ends every few seconds without a key, for the main loop
  // to look at the log's folder (conflict copies a sync tool made meanwhile).
  if (program.arriving == nullptr || io.folder_watch == nullptr)
    return program.keyboard().WaitKeyOrIdle(kConflictLookSeconds);
  // The watch is asked between waits a few seconds long: a look that finds nothing changed
  // costs a read that returns at once. A wait that ends without a key gives none back, so
  // that the main loop looks at the log's folder too.
  const Key key = program.keyboard().WaitKeyBefore(io.SecondsClock() + io.folder_watch->LookSeconds());
  if (!key.IsNone() || io.device.Closed()) return key.IsNone() ? keys::kEsc : key;
  if (io.folder_watch->Changed().Any()) {
    // The look plans against the log as it stands, which the status box then tells.
    Look(program, *program.arriving);
    DrawArrivingRuns(program);
  }
  return Key();
}

}  // namespace pacery
