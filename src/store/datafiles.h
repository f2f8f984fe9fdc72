// The two data files, the image of the log: "PACERY.RUN", 2000 records of 6 bytes (date,
// distance, time; little-endian 16-bit), and "RACES.RUN", 200 records of 21 bytes (run
// index, then the description filled with spaces to 19). Record k holds element k - 1.
// Every change of the log is a LogChange: the records it rewrites, applied in one go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "store/tables.h"

namespace pacery {

inline constexpr std::string_view kRunFile = "PACERY.RUN";
inline constexpr std::string_view kRaceFile = "RACES.RUN";
inline constexpr std::string_view kRunBackup = "PACERY.BAK";
inline constexpr std::string_view kRaceBackup = "RACES.BAK";
inline constexpr int kRunRecordSize = 6;
inline constexpr int kRaceRecordSize = 21;

// The bytes of one record. A run record with date 0 is empty (six zero bytes).
std::string RunRecord(std::int32_t date_code, int distance, int time);
std::string RaceRecord(int run_index, std::string_view description);
std::string EmptyRunRecord();
std::string EmptyRaceRecord();

enum class DataFile { Runs, Races };

struct RecordWrite {
  DataFile file = DataFile::Runs;
  int record = 0;  // from 1
  std::string bytes;
};

// The records one change of the log writes, in order.
struct LogChange {
  std::vector<RecordWrite> writes;

  // Records first+1..last+1 of the run file, each from its own index; indices beyond
  // LastRun are written as empty records.
  void AddRuns(const Log& log, int first, int last);
  // Records first+1..last+1 of the race file; indices beyond LastRace as empty slots.
  void AddRaces(const Log& log, int first, int last);
  bool Empty() const { return writes.empty(); }
};

// Writes a change: each file opened once, its records written in order, synced and closed;
// the run file first, and the race file only when the run file took its share. A data file
// that has gone is not created again. Returns an empty text, else a short message.
std::string ApplyChange(FileSystem& files, const LogChange& change);

// WriteRunRecord and WriteRaceRecord: one record into a record file opened by the caller.
bool WriteRunRecord(RecordFile& file, int k, std::int32_t date_code, int distance, int time);
bool WriteRaceRecord(RecordFile& file, int k, int run_index, std::string_view description);

// Reads both files into a fresh log, with day numbers, bests and totals. Missing files or
// records beyond a short file's end read as empty. Returns an empty text or a message.
std::string LoadLog(Log& log, FileSystem& files);

// Backs both files up (plain copies that replace older backups; a missing file is no
// error), then writes them again at exactly full size with no runs and no races. A backup
// that fails leaves its data file as it was.
std::string StartNewLog(FileSystem& files);

}  // namespace pacery
