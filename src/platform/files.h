// Files in the program's directory, named without a directory. A File addresses bytes by
// offset; record and text access are built on top (records.h). Every operation reports
// failure with a short message instead of throwing, so callers can tell the runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pacery {

enum class OpenMode {
  ReadWrite,  // a missing file is created empty
  ReadOnly,   // a missing file is an error
  Replace,    // created or emptied, for writing
};

class File {
 public:
  virtual ~File() = default;
  // Reads up to `length` bytes at `offset`; fewer at the end of the file.
  virtual bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) = 0;
  virtual bool WriteAt(std::int64_t offset, std::string_view bytes) = 0;
  // Writes at the end of what was written so far.
  virtual bool Append(std::string_view bytes) = 0;
  // The data reaches the disk (or the device) before this returns true.
  virtual bool Sync() = 0;
  virtual bool Close() = 0;
  virtual std::int64_t Size() = 0;
  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Null on failure, with the reason in `error`.
  virtual std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) = 0;
  virtual bool Exists(std::string_view name) = 0;
  virtual bool Remove(std::string_view name, std::string& error) = 0;
  // The printer: text written to it goes to the system's print spooler.
  virtual std::unique_ptr<File> OpenPrinter(std::string& error) = 0;
  // The directory's list of names reaches the disk, so that a file just created survives a
  // power cut.
  virtual bool SyncDirectory(std::string& error) = 0;
};

// Copies `from` over `to`, replacing any older copy; a missing source is not an error.
bool CopyFile(FileSystem& files, std::string_view from, std::string_view to, std::string& error);

// Files of one directory of the real file system.
class DiskFileSystem : public FileSystem {
 public:
  explicit DiskFileSystem(std::string directory = ".");
  std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) override;
  bool Exists(std::string_view name) override;
  bool Remove(std::string_view name, std::string& error) override;
  std::unique_ptr<File> OpenPrinter(std::string& error) override;
  bool SyncDirectory(std::string& error) override;
  const std::string& Directory() const { return directory_; }

 private:
  std::string Path(std::string_view name) const;
  std::string directory_;
};

// Wraps a file system and makes chosen operations fail, to prove that failures are handled.
// Writes and syncs (of files and of the directory) are counted across all files; once the
// budget is spent every later write, sync and open for writing fails, the way a full disk
// refuses them (a file can still be removed); after a stop removals fail too, the way a
// crash stops everything after it.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Lets `count` more writes and syncs succeed, then fails the rest with `message`.
  void FailAfter(int count, std::string message = "disk full");
  // As FailAfter, as if the process died there: nothing is removed either, and the write that
  // meets the stop leaves its first half behind, the way a power cut in a write may.
  void StopAfter(int count);
  // Opening `name` for writing fails with `reason` from now on, the way it does for a
  // write-protected file, while every other file goes on as before.
  void RefuseWrites(std::string name, std::string reason);
  void Heal() { budget_ = -1; }
  int OperationsSoFar() const { return operations_; }
  // Called by the files: true when the next write or sync may go through.
  bool Allow(std::string& error);
  // Called by a file whose write was refused: true once after StopAfter, for a torn write.
  bool TearThisWrite();

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) override;
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  bool Remove(std::string_view name, std::string& error) override;
  std::unique_ptr<File> OpenPrinter(std::string& error) override { return inner_.OpenPrinter(error); }
  bool SyncDirectory(std::string& error) override { return Allow(error) && inner_.SyncDirectory(error); }

 private:
  FileSystem& inner_;
  int budget_ = -1;
  int operations_ = 0;
  bool stopped_ = false;   // removals fail with the rest once the budget is spent
  bool tear_ = false;      // the stop is still to come and will tear its write
  bool tear_now_ = false;  // the operation just refused was that stop
  std::string message_;
  std::string refused_name_;
  std::string refused_reason_;
};

}  // namespace pacery
