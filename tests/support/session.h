// A whole Pacery run for a test: a fresh directory for the data files, the headless
// frontend with a key script and a fixed date, and the program state to look at after. The
// files are reached through a file system that can be made to fail and one that records
// every record written to the data files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/headless.h"
#include "display/surroundings.h"
#include "platform/files.h"
#include "screens/program.h"
#include "support/file_doubles.h"

namespace pacery::testing {

// A directory of its own under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  // Under `base` instead, say a memory file system, where syncing costs nothing.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Read(std::string_view name) const;
  void Write(std::string_view name, std::string_view bytes) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

// One run of a log entry for building data files.
struct TestRun {
  int year;
  int month;
  int day;
  int hundredths;
  int seconds;
  std::string race;  // empty for an ordinary run
};

// The bytes of the two data files holding these runs (races numbered in order).
std::string RunFileBytes(const std::vector<TestRun>& runs);
std::string RaceFileBytes(const std::vector<TestRun>& runs);
void WriteLogFiles(const TempDir& dir, const std::vector<TestRun>& runs);
// Writes a file at an absolute path, making the folders it is in.
void PutFile(const std::string& path, std::string_view bytes);

// From now on no file of this process grows past `bytes`: a write beyond fails part way,
// as on a disk with that little room left. For the child process of a death test.
void LimitFileSizes(std::size_t bytes);

// The log as text: counters, totals, bests, every run 0..LastRun and race 0..LastRace, so
// two logs compare with a readable difference.
std::string Describe(const Log& log);
// The log the data files in `dir` hold, read the way start-up reads them.
Log LogOnDisk(const TempDir& dir);

class Session {
 public:
  // A session in a directory of its own, or in one shared with an earlier session.
  explicit Session(std::string command_tail = {});
  explicit Session(std::shared_ptr<TempDir> dir, std::string command_tail = {});

  // Starts Pacery afresh (loading the files) and feeds it the script; returns when the
  // program ends or waits for a key after the last one. True when the program ended by itself.
  bool Run(std::string_view script);
  // Writes the data files for these runs, then runs the keys.
  bool Start(const std::vector<TestRun>& runs, std::string_view script);

  const Console& Screen() const { return surroundings.display.console; }
  const Graphics& Surface() const { return surroundings.display.graphics; }
  // The codes of one screen row from a column, as text.
  std::string Text(int row, int column, int length) const { return Screen().TextAt(row, column, length); }
  int ColourAt(int row, int column) const { return Screen().At(row, column).colour; }
  std::string File(std::string_view name) const { return dir->Read(name); }
  // Record k (from 1) of a data file as it is on disk.
  std::string RunRecordOnDisk(int k) const { return File("PACERY.RUN").substr((k - 1) * 6, 6); }
  std::string RaceRecordOnDisk(int k) const { return File("RACES.RUN").substr((k - 1) * 21, 21); }
  // The record numbers written to one data file, in order.
  std::vector<int> Written(std::string_view file) const;

  std::shared_ptr<TempDir> dir;
  HeadlessDevice device;
  DiskFileSystem disk;
  FaultyFileSystem files;
  RecordingFileSystem recorded;
  Surroundings surroundings;
  Program program;
};

// A fresh session on these data files after the keys: the way to look at a screen midway,
// since every Run starts the program anew.
std::unique_ptr<Session> After(const std::vector<TestRun>& runs, std::string_view script);

}  // namespace pacery::testing
