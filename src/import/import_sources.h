// Where runs come in from by themselves: the folders the log remembers (a sync folder, the
// folder a phone app writes its files to) and the watches mounted as drives, found by their
// activity folder. What is new there is what the log has not seen: a file judged once (its
// runs added, or found duplicates, skipped or unreadable) is passed over unread until its
// size or time of writing changes, by the record kept beside the log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/import_files.h"
#include "import/import_runs.h"
#include "platform/files.h"
#include "platform/status.h"

namespace pacery {

// The log's list of import sources, one absolute path a line, and its record of the files
// judged, in the log's folder so that both travel with the log.
inline constexpr std::string_view kSourcesFile = "SOURCES.RUN";
inline constexpr std::string_view kJudgedFile = "JUDGED.RUN";

// The activity folders of the watches that mount as a drive, from the drive's top; letters
// match in any case, as the drives' FAT does.
inline constexpr std::array<std::string_view, 2> kWatchActivityFolders = {"GARMIN/Activity",
                                                                          "Garmin/Activities"};

struct ImportSource {
  std::string path;
  bool watch = false;  // found on a mounted drive, not remembered
};

// The remembered folders; none when the log has no list. A failure, with why, for a list
// that cannot be read.
Result<std::vector<std::string>> ReadSources(FileSystem& log_files);
Status WriteSources(FileSystem& log_files, const std::vector<std::string>& folders);

// A file as it stood when it was judged.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::string digest;  // of its bytes, when it could be read
};
// By the name the runner is shown (a zip's member after the zip's path).
using JudgedFiles = std::unordered_map<std::string, FileStamp>;

// The record; an empty one when there is none or it cannot be read (every file is then
// read again, which loses nothing).
JudgedFiles ReadJudgedFiles(FileSystem& log_files);
Status WriteJudgedFiles(FileSystem& log_files, const JudgedFiles& judged);

// The activity folders of the drives mounted under `places`, each drive once.
std::vector<ImportSource> FindWatches(FileSystem& outside, const std::vector<std::string>& places);
// The remembered folders, then the watches.
std::vector<ImportSource> AllSources(const std::vector<std::string>& remembered,
                                     std::vector<ImportSource> watches);

// What a look at the sources found: the files not judged before, read; the others passed over.
struct SourceLook {
  std::vector<ImportSource> sources;
  std::vector<ReadFile> read;          // the files to judge, in the order found
  std::vector<FileStamp> stamps;       // each read file as it stood before it was read
  std::vector<std::size_t> source_of;  // each read file's source
  std::vector<int> passed_over;        // for each source, the files judged before and left unread
  std::vector<Status> reached;         // for each source, a failure, with why, when it could not be read
  std::vector<std::string> folders;    // every folder walked, the ones to watch

  // The index of a file of `read` from the plan's pointer to it.
  std::size_t IndexOf(const ReadFile* file) const { return static_cast<std::size_t>(file - read.data()); }
};

// Looks at every source: a file that changed since it was judged, or was never judged, is
// read. A source that went away while it was read (a watch unplugged) keeps the files read
// whole before it went; the rest of it is left for its next look, as if never found.
SourceLook LookAtSources(FileSystem& outside, std::vector<ImportSource> sources, const JudgedFiles& judged,
                         const ReadProgress& progress = {});

// The runs a plan of the look adds, for each source.
std::vector<int> NewRunsBySource(const SourceLook& look, const ImportPlan& plan);

// The look's files join the record: all of them once `imported`, else those that give no
// run to add (so that a file judged a duplicate, skipped or unreadable is not read again).
void RecordJudged(JudgedFiles& judged, const SourceLook& look, const ImportPlan& plan, bool imported);

// One line of what became of an activity, as an import reports it: date, distance in
// `units`, time, verdict and file (shown by its name, or by `name` when given).
std::string ImportLine(const JudgedActivity& judged, Units units, std::string_view name = {});

// A file's name from its source's folder: "2026/run.fit" of "/home/me/runs/2026/run.fit".
std::string_view NameInSource(std::string_view file, std::string_view source);

}  // namespace pacery
