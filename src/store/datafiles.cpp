#include "store/datafiles.h"

#include <algorithm>

#include "store/bests.h"
#include "store/dates.h"

namespace pacery {

namespace {

constexpr int kRunsPerBlock = 100;
constexpr int kRunBlocks = kMaxRuns / kRunsPerBlock;

void PutInt16(std::string& bytes, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes.push_back(static_cast<char>(v & 0xFF));
  bytes.push_back(static_cast<char>(v >> 8));
}

std::uint16_t GetUint16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::int16_t GetInt16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(GetUint16(bytes, at));
}

bool IsBlankDescription(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

std::string TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace

std::string RunRecord(std::int32_t date_code, int distance, int time) {
  std::string bytes;
  PutInt16(bytes, EncodeFileDate(date_code));
  PutInt16(bytes, distance);
  PutInt16(bytes, time);
  return bytes;
}

std::string RaceRecord(int run_index, std::string_view description) {
  std::string bytes;
  PutInt16(bytes, run_index);
  std::string text(description.substr(0, kDescriptionLength));
  text.resize(kDescriptionLength, ' ');
  return bytes + text;
}

std::string EmptyRunRecord() { return std::string(kRunRecordSize, '\0'); }
std::string EmptyRaceRecord() { return RaceRecord(NO_RUN, ""); }

bool WriteRunRecord(RecordFile& file, int k, std::int32_t date_code, int distance, int time) {
  return file.WriteRecord(k, RunRecord(date_code, distance, time));
}

bool WriteRaceRecord(RecordFile& file, int k, int run_index, std::string_view description) {
  return file.WriteRecord(k, RaceRecord(run_index, description));
}

void LogChange::AddRuns(const Log& log, int first, int last) {
  for (int i = std::max(first, 0); i <= last && i < kMaxRuns; ++i) {
    std::string bytes = i <= log.LastRun ? RunRecord(log.runs.date[i], log.runs.distance[i], log.runs.time[i])
                                         : EmptyRunRecord();
    writes.push_back({DataFile::Runs, i + 1, std::move(bytes)});
  }
}

void LogChange::AddRaces(const Log& log, int first, int last) {
  for (int r = std::max(first, 0); r <= last && r < kMaxRaces; ++r) {
    std::string bytes =
        r <= log.LastRace ? RaceRecord(log.races.run[r], log.races.description[r]) : EmptyRaceRecord();
    writes.push_back({DataFile::Races, r + 1, std::move(bytes)});
  }
}

namespace {

std::string_view FileName(DataFile which) { return which == DataFile::Runs ? kRunFile : kRaceFile; }
int RecordSize(DataFile which) { return which == DataFile::Runs ? kRunRecordSize : kRaceRecordSize; }

// One file's share of a change: opened once, written in order, synced and closed. Unless
// `create` is set, a missing file is a failure: writing into a fresh empty file would leave
// zero records ahead of the written ones, and the next start-up would stop reading there.
std::string WriteGroup(FileSystem& files, const LogChange& change, DataFile which, bool create) {
  const bool any = std::any_of(change.writes.begin(), change.writes.end(),
                               [which](const RecordWrite& w) { return w.file == which; });
  if (!any) return {};
  const std::string_view name = FileName(which);
  if (!create && !files.Exists(name)) return std::string(name) + " is missing";
  RecordFile file;
  if (!file.Open(files, name, RecordSize(which))) return file.Error();
  for (const RecordWrite& write : change.writes) {
    if (write.file == which && !file.WriteRecord(write.record, write.bytes)) break;
  }
  file.Close();
  return file.Error();
}

std::string WriteChange(FileSystem& files, const LogChange& change, bool create) {
  std::string error = WriteGroup(files, change, DataFile::Runs, create);
  if (error.empty()) error = WriteGroup(files, change, DataFile::Races, create);
  return error;
}

// Backs one data file up, then writes it again from nothing with every record empty, so a
// longer foreign file leaves no bytes behind its 2000 or 200 records.
std::string RenewFile(FileSystem& files, DataFile which, std::string_view backup) {
  std::string error;
  const std::string_view name = FileName(which);
  if (!CopyFile(files, name, backup, error) || !files.Remove(name, error)) return error;
  const Log empty;
  LogChange change;
  if (which == DataFile::Runs) {
    change.AddRuns(empty, 0, kMaxRuns - 1);
  } else {
    change.AddRaces(empty, 0, kMaxRaces - 1);
  }
  return WriteChange(files, change, true);
}

}  // namespace

std::string ApplyChange(FileSystem& files, const LogChange& change) {
  return WriteChange(files, change, false);
}

std::string LoadLog(Log& log, FileSystem& files) {
  log = Log{};
  log.LastRun = kMaxRuns;
  RecordFile run_file;
  std::string error;
  if (!run_file.Open(files, kRunFile, kRunsPerBlock * kRunRecordSize)) error = run_file.Error();
  for (int b = 0; b < kRunBlocks && log.LastRun == kMaxRuns; ++b) {
    const std::string block = run_file.ReadRecord(b + 1);
    for (int j = 0; j < kRunsPerBlock; ++j) {
      const int i = kRunsPerBlock * b + j;
      const std::size_t at = static_cast<std::size_t>(kRunRecordSize) * static_cast<std::size_t>(j);
      log.runs.date[i] = DecodeFileDate(GetUint16(block, at));
      if (log.runs.date[i] == 0) {
        log.LastRun = i - 1;
        break;
      }
      log.runs.distance[i] = GetInt16(block, at + 2);
      log.TotalMiles += static_cast<float>(log.runs.distance[i]) / 100.0f;
      log.runs.time[i] = GetInt16(block, at + 4);
      UpdateBests(log, 'E', i);
    }
  }
  if (!run_file.Close() && error.empty()) error = run_file.Error();
  if (log.LastRun == kMaxRuns) log.LastRun = kMaxRuns - 1;
  log.YearMiles = TrailingYearMiles(log);

  RecordFile race_file;
  if (!race_file.Open(files, kRaceFile, kMaxRaces * kRaceRecordSize) && error.empty()) {
    error = race_file.Error();
  }
  const std::string races = race_file.ReadRecord(1);
  log.LastRace = kMaxRaces;
  for (int r = kMaxRaces - 1; r >= 0; --r) {
    const std::size_t at = static_cast<std::size_t>(kRaceRecordSize) * static_cast<std::size_t>(r);
    const std::string_view text = std::string_view(races).substr(at + 2, kDescriptionLength);
    log.races.run[r] = GetInt16(races, at);
    log.races.description[r] = IsBlankDescription(text) ? std::string() : TrimTrailingBlanks(text);
    if (log.races.description[r].empty()) log.LastRace = r - 1;
  }
  if (!race_file.Close() && error.empty()) error = race_file.Error();
  if (log.LastRace == kMaxRaces) log.LastRace = kMaxRaces - 1;
  return error;
}

std::string StartNewLog(FileSystem& files) {
  std::string error = RenewFile(files, DataFile::Runs, kRunBackup);
  if (error.empty()) error = RenewFile(files, DataFile::Races, kRaceBackup);
  return error;
}

}  // namespace pacery
