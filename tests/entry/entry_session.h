// A Pacery run for the entry tests that also records every write to the two data files,
// as (file, record number, bytes), so a test can name exactly which records a change
// rewrote. Record numbers count from 1 in the record size of each file (6 and 21 bytes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/session.h"

namespace pacery::testing {

struct RecordedWrite {
  std::string file;
  int record = 0;
  std::string bytes;
  bool operator==(const RecordedWrite&) const = default;
};

class RecordingFileSystem : public FileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) override;
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  bool Remove(std::string_view name, std::string& error) override { return inner_.Remove(name, error); }
  std::unique_ptr<File> OpenPrinter(std::string& error) override { return inner_.OpenPrinter(error); }
  bool SyncDirectory(std::string& error) override { return inner_.SyncDirectory(error); }

  // The writes to PACERY.RUN and RACES.RUN so far, in order.
  std::vector<RecordedWrite> writes;
  // How often a data file was opened while something was written to it.
  int write_openings = 0;

 private:
  FileSystem& inner_;
};

// Five runs of 1994, two of them races: run 1 "10K CLASSIC" (race 0) and run 3 "HALF"
// (race 1). Date codes 4110, 4205, 4301, 4409, 4501.
inline std::vector<TestRun> RaceLog() {
  return {{1994, 1, 10, 300, 1500, ""},
          {1994, 2, 5, 620, 2400, "10K CLASSIC"},
          {1994, 3, 1, 500, 2000, ""},
          {1994, 4, 9, 1311, 5400, "HALF"},
          {1994, 5, 1, 800, 3600, ""}};
}
// `count` ordinary runs in date order from 1 January 1994, one a day on days 1 to 28.
std::vector<TestRun> DailyRuns(int count);

// The bytes of one run record and one race record, laid out by hand.
std::string RunBytes(int date_code, int hundredths, int seconds);
std::string RaceBytes(int run, std::string_view description);
inline std::string EmptyRunBytes() { return std::string(6, '\0'); }
inline std::string EmptyRaceBytes() { return RaceBytes(2000, ""); }

class EntrySession;
// A fresh session on these data files after the keys: the way to look at a screen midway,
// since every Run starts the program anew.
std::unique_ptr<EntrySession> After(const std::vector<TestRun>& runs, std::string_view script);

class EntrySession {
 public:
  EntrySession() : EntrySession(std::make_shared<TempDir>()) {}
  explicit EntrySession(std::shared_ptr<TempDir> shared_dir);

  // Starts Pacery afresh (loading the files) and feeds it the keys; false when it waits
  // for a key after the last.
  bool Run(std::string_view script);
  // Writes the data files for these runs, then runs the keys.
  bool Start(const std::vector<TestRun>& runs, std::string_view script);

  std::string Text(int row, int column, int length) const {
    return platform.display.console.TextAt(row, column, length);
  }
  int ColourAt(int row, int column) const { return platform.display.console.At(row, column).colour; }
  std::string File(std::string_view name) const { return dir->Read(name); }
  // Record k (from 1) of a data file as it is on disk.
  std::string RunRecordOnDisk(int k) const { return File("PACERY.RUN").substr((k - 1) * 6, 6); }
  std::string RaceRecordOnDisk(int k) const { return File("RACES.RUN").substr((k - 1) * 21, 21); }
  // The record numbers written to one file, in order.
  std::vector<int> Written(std::string_view file) const;

  std::shared_ptr<TempDir> dir;
  HeadlessDevice device;
  DiskFileSystem disk;
  FaultyFileSystem faulty;
  RecordingFileSystem files;
  Platform platform;
  Program program;
};

}  // namespace pacery::testing
