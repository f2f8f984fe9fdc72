/*
 * Keeps the folders to import from and a record of the files already judged, and uses that record
 * to read only what is new or changed. Remembered folders and the activity folders found on drives
 * become one list of sources, which LookAtSources walks, stamps and reads. Once an ImportPlan has
 * been made of the result, RecordJudged brings the record up to date for WriteJudgedFiles. In a
 * SourceLook, read, stamps and source_of run side by side, one entry a file, and must be changed
 * together.
 */
#include "import/import_sources.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <sstream>

#include "import/values.h"
#include "store/csv_details.h"
#include "store/csv_export.h"
#include "store/format.h"
#include "store/journal.h"

namespace pacery {

namespace {

constexpr std::string_view kJudgedHeading = "PACERY JUDGED FILES 1";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole text must be one number: an empty field, 12x, a leading plus sign and a value past 64
// bits all give none.
std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Join(const std::string& folder, std::string_view name) {
  return (folder.ends_with('/') ? folder : folder + "/") + std::string(name);
}

// The entry of `folder` named `name` in any case, as a folder; none when there is none.
std::optional<std::string> FolderInAnyCase(FileSystem& outside, const std::string& folder,
                                           std::string_view name) {
  Result<std::vector<std::string>> listed = outside.ListFolder(folder);
  if (!listed.ok()) return std::nullopt;
  std::vector<std::string>& names = *listed;
  // Sorted so that the choice does not hang on the order of the listing: of ACTIVITY and Activity,
  // the upper-case one comes first. A plain file of the name is passed by and the search goes on.
  std::sort(names.begin(), names.end());
  for (const std::string& entry : names) {
    const std::string path = Join(folder, entry);
    if (EqualsNoCase(entry, name) && IsPathOfKind(outside, path, PathKind::Folder)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> ActivityFolder(FileSystem& outside, const std::string& drive) {
  for (const std::string_view layout : kWatchActivityFolders) {
    std::optional<std::string> path = drive;
    std::string_view rest = layout;
    // One step of the layout a turn: for A/B the first looks up A in the drive and leaves B, the
    // second finds no slash, takes B whole and leaves nothing. A step not found empties path, and
    // the next layout is tried.
    while (path && !rest.empty()) {
      const std::size_t slash = rest.find('/');
      path = FolderInAnyCase(outside, *path, rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (path) return path;
  }
  return std::nullopt;
}

// For a member of a zip this is the size and time of the zip itself, so a changed zip has all its
// members read again. The digest is left for LookAtSources to fill in after the reading.
bool StampOf(FileSystem& outside, const FoundFile& found, FileStamp& stamp) {
  const Result<PathStatus> status = outside.Stat(found.path);
  if (!status.ok() || status->kind != PathKind::File) return false;
  stamp.size = status->size;
  stamp.modified_ns = status->modified_ns;
  return true;
}

bool Unchanged(const JudgedFiles& judged, const std::string& name, const FileStamp& now) {
  const auto known = judged.find(name);
  return known != judged.end() && known->second.size == now.size &&
         known->second.modified_ns == now.modified_ns;
}

}  // namespace

Result<std::vector<std::string>> ReadSources(FileSystem& log_files) {
  const Result<std::optional<std::string>> text = WholeFile(log_files, kSourcesFile);
  if (!text.ok()) return text.status();
  std::vector<std::string> folders;
  for (std::string& line : Lines(text->value_or(std::string()))) {
    if (!line.empty()) folders.push_back(std::move(line));
  }
  return folders;
}

Status WriteSources(FileSystem& log_files, const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) text += folder + "\n";
  return WriteReplacement(log_files, kSourcesFile, text);
}

// A failure gives an empty record and no error: without a record nothing counts as unchanged, so
// the files are read again. ReadSources, by contrast, passes its failure on.
JudgedFiles ReadJudgedFiles(FileSystem& log_files) {
  JudgedFiles judged;
  const Result<std::optional<std::string>> text = WholeFile(log_files, kJudgedFile);
  if (!text.ok()) return judged;
  const std::vector<std::string> lines = Lines(text->value_or(std::string()));
  if (lines.empty() || lines.front() != kJudgedHeading) return judged;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // size, time of writing, digest, name: tab-separated, the name last (as the runner is
    // shown it, with control characters escaped, so that it holds no tab nor line break).
    std::string_view line = lines[i];
    std::array<std::string_view, 3> fields;
    bool whole = true;
    // Each turn cuts one field off the front, so what remains at the end is the name: of 1200, 55,
    // ab and run.fit the first three go to fields and run.fit stays in line. With a tab missing,
    // the fields not reached stay empty and the line is dropped below.
    for (std::string_view& field : fields) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) whole = false;
      if (!whole) break;
      field = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    const auto size = Number(fields[0]);
    const auto modified = Number(fields[1]);
    if (!whole || !size || !modified || line.empty()) continue;
    judged[std::string(line)] = {*size, *modified, BytesOfHex(fields[2])};
  }
  return judged;
}

Status WriteJudgedFiles(FileSystem& log_files, const JudgedFiles& judged) {
  // In order of name, so that the same record is the same bytes.
  const std::set<std::string> names = [&judged] {
    std::set<std::string> sorted;
    for (const auto& entry : judged) sorted.insert(entry.first);
    return sorted;
  }();
  std::string text = std::string(kJudgedHeading) + "\n";
  for (const std::string& name : names) {
    const FileStamp& stamp = judged.at(name);
    text += std::to_string(stamp.size) + "\t" + std::to_string(stamp.modified_ns) + "\t" +
            HexOf(stamp.digest) + "\t" + name + "\n";
  }
  return WriteReplacement(log_files, kJudgedFile, text);
}

std::vector<ImportSource> FindWatches(FileSystem& outside, const std::vector<std::string>& places) {
  std::vector<ImportSource> watches;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  for (const std::string& place : places) {
    Result<std::vector<std::string>> drives = outside.ListFolder(place);
    if (!drives.ok()) continue;
    std::sort(drives->begin(), drives->end());
    for (const std::string& drive : *drives) {
      const std::optional<std::string> folder = ActivityFolder(outside, Join(place, drive));
      if (!folder) continue;
      const Result<PathStatus> status = outside.Stat(*folder);
      if (!status.ok()) continue;
      // The same folder reached through two places is one watch, known by its device and node.
      if (seen.insert({status->device, status->node}).second) watches.push_back({*folder, true});
    }
  }
  return watches;
}

// The order matters later: PlanImport judges a file against the files before it, so a run held
// both in a remembered folder and on a watch is added from the folder, and the watch's copy is the
// duplicate.
std::vector<ImportSource> AllSources(const std::vector<std::string>& remembered,
                                     std::vector<ImportSource> watches) {
  std::vector<ImportSource> sources;
  sources.reserve(remembered.size() + watches.size());
  for (const std::string& folder : remembered) sources.push_back({folder, false});
  for (ImportSource& watch : watches) sources.push_back(std::move(watch));
  return sources;
}

SourceLook LookAtSources(FileSystem& outside, std::vector<ImportSource> sources, const JudgedFiles& judged,
                         const ReadProgress& progress) {
  SourceLook look;
  look.sources = std::move(sources);
  look.passed_over.assign(look.sources.size(), 0);
  look.reached.assign(look.sources.size(), {});
  // Found and stamped first, so that the reading is told how many files there are.
  std::vector<FoundFile> to_read;
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    const std::string& path = look.sources[s].path;
    const Result<PathStatus> status = outside.Stat(path);
    if (!status.ok() || status->kind != PathKind::Folder) {
      look.reached[s] =
          Status::Failure(status.ok() ? "not a folder" : std::string(ReasonOf(status.Reason())));
      continue;
    }
    for (FoundFile& found : FindImportFiles(outside, {path}, &look.folders)) {
      FileStamp stamp;
      // The order of the tests counts, since StampOf fills the stamp that Unchanged compares. An
      // entry found unreadable is not stamped, so it goes on with its reason and RecordJudged
      // leaves it out.
      if (found.readable.ok() && StampOf(outside, found, stamp) && Unchanged(judged, found.Shown(), stamp)) {
        ++look.passed_over[s];
        continue;
      }
      to_read.push_back(std::move(found));
      look.stamps.push_back(std::move(stamp));
      look.source_of.push_back(s);
    }
  }
  look.read = ReadFoundFiles(outside, to_read, progress);
  // A source gone by the end of its reading: what could not be read of it is left for later.
  for (std::size_t s = 0; s < look.sources.size(); ++s) {
    if (!look.reached[s].ok() || IsPathOfKind(outside, look.sources[s].path, PathKind::Folder)) continue;
    look.reached[s] = Status::Failure("gone while it was read");
    // From the back, because an erasure moves the later entries down: with entry 2 gone, the old 3
    // sits at 2 and has been looked at already. Files read before the source went are kept.
    for (std::size_t i = look.read.size(); i-- > 0;) {
      if (look.source_of[i] != s || look.read[i].result.ok()) continue;
      look.read.erase(look.read.begin() + static_cast<std::ptrdiff_t>(i));
      look.stamps.erase(look.stamps.begin() + static_cast<std::ptrdiff_t>(i));
      look.source_of.erase(look.source_of.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < look.read.size(); ++i) look.stamps[i].digest = look.read[i].digest;
  return look;
}

std::vector<int> NewRunsBySource(const SourceLook& look, const ImportPlan& plan) {
  std::vector<int> runs(look.sources.size(), 0);
  for (const JudgedActivity& judged : plan.activities) {
    // The plan must have been made from look.read, as judged.file is looked up there. After Refuse
    // no verdict is Added, and the counts are all zero.
    if (judged.verdict == Verdict::Added) ++runs[look.source_of[look.IndexOf(judged.file)]];
  }
  return runs;
}

void RecordJudged(JudgedFiles& judged, const SourceLook& look, const ImportPlan& plan, bool imported) {
  std::vector<bool> adds(look.read.size(), false);
  for (const JudgedActivity& activity : plan.activities) {
    if (activity.verdict == Verdict::Added) adds[look.IndexOf(activity.file)] = true;
  }
  // A file with runs judged Added but not imported stays out of the record, so it is offered
  // again. One that adds nothing is recorded either way, and so is one whose reading failed after
  // it was stamped: it is passed over until its size or time changes.
  for (std::size_t i = 0; i < look.read.size(); ++i) {
    const std::string& name = look.read[i].name;
    // A file without a stamp could not be looked at: it is looked at again next time.
    if ((adds[i] && !imported) || look.stamps[i].modified_ns == 0) continue;
    judged[name] = look.stamps[i];
  }
}

// For the source /media/w the file /media/w/a.fit becomes a.fit. /media/w2/a.fit also starts with
// the source, but has a 2 where the slash must be and is given back whole. The view returned
// points into the text of file.
std::string_view NameInSource(std::string_view file, std::string_view source) {
  if (!file.starts_with(source) || file.size() <= source.size() + 1 || file[source.size()] != '/')
    return file;
  return file.substr(source.size() + 1);
}

std::string ImportLine(const JudgedActivity& judged, Units units, std::string_view name) {
  const FoundActivity& found = *judged.activity;
  const std::string date = found.date == CalendarDate{}
                               ? "----------"
                               : IsoDate(found.date.year, found.date.month, found.date.day);
  std::string distance = HundredthsText(found.hundredths, units);
  std::string time = HoursMinutesSeconds(judged.seconds);
  // The length is tested first because the subtraction is unsigned: a text of 7 characters would
  // make 6 - 7 a huge count of blanks.
  distance.insert(0, distance.size() < 6 ? 6 - distance.size() : 0, ' ');
  distance += units == Units::Kilometres ? " km" : " mi";
  time.insert(0, time.size() < 8 ? 8 - time.size() : 0, ' ');
  std::string verdict = judged.verdict == Verdict::Added       ? "added"
                        : judged.verdict != Verdict::Duplicate ? "skipped: " + judged.Reason()
                        : judged.duplicate_of == nullptr       ? "duplicate"
                                                               : "duplicate of " + judged.duplicate_of->name;
  return date + " " + distance + " " + time + "  " + verdict + "  " +
         (name.empty() ? judged.file->name : std::string(name)) + "\n";
}

}  // namespace pacery
