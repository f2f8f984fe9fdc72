// Stand-ins for the file system in tests. On the base that passes every call through are
// built a file system that records reads and data-file writes, one whose files can only be
// read (a write-protected file for a user who is not root), and one that makes chosen writes
// and syncs fail (a full disk, a crash). Apart from them, a tree of folders, files and links
// held in memory, to walk and read without a disk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pacery::testing {

// Passes every call to an inner file.
class PassingFile : public File {
 public:
  explicit PassingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}
  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    return inner_->ReadAt(offset, length);
  }
  Status WriteAt(std::int64_t offset, std::string_view bytes) override {
    return inner_->WriteAt(offset, bytes);
  }
  Status Append(std::string_view bytes) override { return inner_->Append(bytes); }
  Status Sync() override { return inner_->Sync(); }
  Status Close() override { return inner_->Close(); }
  std::int64_t Size() override { return inner_->Size(); }

 protected:
  std::unique_ptr<File> inner_;
};

using pacery::PassingFileSystem;

struct FileRead {
  std::string name;
  std::int64_t offset = 0;
  std::size_t length = 0;
  bool operator==(const FileRead&) const = default;
};

// One record written to PACERY.RUN or RACES.RUN, numbered from 1 in the record size of its
// file (6 and 21 bytes).
struct RecordedWrite {
  std::string file;
  int record = 0;
  std::string bytes;
  bool operator==(const RecordedWrite&) const = default;
};

// Records every read (to see how a file is read, block by block) and every record written
// to the two data files (to name exactly which records a change rewrote).
class RecordingFileSystem : public PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;

  std::vector<FileRead> reads;
  // The writes to the data files so far, in order.
  std::vector<RecordedWrite> writes;
  // How often a data file was opened while something was written to it.
  int write_openings = 0;
};

// Every file may be read, none written, created or removed.
class ReadOnlyFileSystem : public PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;
  Status Remove(std::string_view name) override;
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override;
};

// Makes chosen operations fail, to prove that failures are handled. Writes and syncs (of
// files and of the directory) are counted across all files; once the budget is spent every
// later write, sync and open for writing fails, the way a full disk refuses them (a file can
// still be removed); after a stop removals fail too, the way a crash stops everything after it.
class FaultyFileSystem : public PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;

  // Lets `count` more writes and syncs succeed, then fails the rest with `message`.
  void FailAfter(int count, std::string message = "disk full");
  // As FailAfter, as if the process died there: nothing is removed either, and the write that
  // meets the stop leaves its first half behind, the way a power cut in a write may.
  void StopAfter(int count);
  // Opening `name` for writing fails with `reason` from now on, the way it does for a
  // write-protected file, while every other file goes on as before.
  void RefuseWrites(std::string name, std::string reason);
  void Heal() { budget_ = -1; }
  // The next `times` changes find the log held by another program past the wait, the process
  // `pid` (0: one the system does not name). Otherwise a change takes no hold, as no other
  // process reaches a test's files.
  void HoldElsewhere(int times, long pid = 0);
  Result<std::unique_ptr<LogHold>> HoldLog(LockKind kind) override;
  int OperationsSoFar() const { return operations_; }
  // Called by the files: whether the next write or sync may go through.
  Status Allow();
  // Called by a file whose write was refused: true once after StopAfter, for a torn write.
  bool TearThisWrite();

  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;
  Status Remove(std::string_view name) override;
  // Its writes and syncs are counted, and so is the rename at its close.
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override;
  Status SyncDirectory() override;
  Status MoveInto(std::string_view name, std::string_view folder) override;

 private:
  int budget_ = -1;
  int operations_ = 0;
  bool stopped_ = false;   // removals fail with the rest once the budget is spent
  bool tear_ = false;      // the stop is still to come and will tear its write
  bool tear_now_ = false;  // the operation just refused was that stop
  std::string message_;
  std::string refused_name_;
  std::string refused_reason_;
  int held_times_ = 0;
  long holder_ = 0;
};

// Folders, files and symbolic links in memory, named by absolute paths; a link's target is an
// absolute path too. Nothing can be written to it, as on a file system mounted read-only.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  // Each makes the folders above `path` that are missing.
  void AddFile(const std::string& path, std::string bytes);
  void AddFolder(const std::string& path);
  void AddLink(const std::string& path, std::string target);
  // `path` is still seen in its folder and by a stat, but cannot be opened or listed: the
  // way a file or folder is that the user may not read.
  void Deny(const std::string& path, std::string reason = "Permission denied");

  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;
  bool Exists(std::string_view name) override;
  Status Remove(std::string_view name) override;
  Result<PathStatus> Stat(std::string_view name) override;
  Result<std::vector<std::string>> ListFolder(std::string_view name) override;
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override;
  Result<std::unique_ptr<File>> OpenPrinter() override;
  Status SyncDirectory() override { return {}; }

 private:
  enum class Kind { File, Folder, Link };
  struct Node {
    Kind kind = Kind::Folder;
    std::string content;  // a file's bytes, a link's target
    std::string denied;   // why it cannot be read; empty when it can
    std::uint64_t id = 0;
  };
  using Nodes = std::map<std::string, Node>;

  Node& Add(const std::string& path, Kind kind, std::string content);
  // The file or folder `name` leads to through every link on the way, or the end with why not.
  Nodes::const_iterator Find(std::string_view name, std::string& reason) const;

  Nodes nodes_;  // by path; the root is ""
  std::uint64_t next_id_ = 1;
};

}  // namespace pacery::testing
