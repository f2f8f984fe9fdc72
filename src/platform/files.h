// Files and folders by name: a bare name or a relative path from the program's directory,
// an absolute path as it stands. A File addresses bytes by offset; record and text access are
// built on top (records.h). Every operation that can fail hands back a Status or a Result whose
// reason is a short message ("cannot open NAME: REASON"), so callers can tell the runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log_lock.h"
#include "platform/status.h"

namespace pacery {

enum class OpenMode {
  ReadWrite,  // a missing file is created empty
  ReadOnly,   // a missing file is an error
  Replace,    // created or emptied, for writing
};

class File {
 public:
  virtual ~File() = default;
  // Up to `length` bytes at `offset`; fewer at the end of the file.
  virtual Result<std::string> ReadAt(std::int64_t offset, std::size_t length) = 0;
  virtual Status WriteAt(std::int64_t offset, std::string_view bytes) = 0;
  // Writes at the end of what was written so far.
  virtual Status Append(std::string_view bytes) = 0;
  // The data reaches the disk (or the device) before this succeeds.
  virtual Status Sync() = 0;
  virtual Status Close() = 0;
  virtual std::int64_t Size() = 0;
};

// What a name leads to, through any symbolic links.
enum class PathKind { File, Folder, Other };

struct PathStatus {
  PathKind kind = PathKind::Other;
  // One file or folder has one identity under every name that leads to it (a link, a loop).
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  // A file's size and when it was last written (nanoseconds since 1970), which tell an
  // import whether it may have changed since it was read.
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) = 0;
  virtual bool Exists(std::string_view name) = 0;
  virtual Status Remove(std::string_view name) = 0;
  // What `name` leads to; a failure when it leads nowhere or cannot be looked at.
  virtual Result<PathStatus> Stat(std::string_view name) = 0;
  // The names in the folder `name`, without "." and "..", in no particular order.
  virtual Result<std::vector<std::string>> ListFolder(std::string_view name) = 0;
  // A file that takes the place of `name` only when it is closed whole: it is written to a
  // temporary file beside the older one, synced, renamed over it, and the directory synced.
  // Until then, and for good when anything fails, the older file stays as it was.
  virtual Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) = 0;
  // The printer: text written to it goes to the system's print spooler.
  virtual Result<std::unique_ptr<File>> OpenPrinter() = 0;
  // The directory's list of names reaches the disk, so that a file just created survives a
  // power cut.
  virtual Status SyncDirectory() = 0;
  // Moves the file `name` into the folder `folder` beside it, made first when it is not there;
  // a file of that name already in the folder is kept, and this one takes the next free name
  // ("NAME.1", ...). The move reaches the disk before this succeeds.
  virtual Status MoveInto(std::string_view name, std::string_view folder) {
    return Status::Failure("cannot move " + std::string(name) + " into " + std::string(folder));
  }
  // Keeps the log in these files still while the hold lives (log_lock.h): exclusive around a
  // change, shared around a reading. A failure when the hold cannot be had; no hold at all
  // (null) where no other process reaches the files.
  virtual Result<std::unique_ptr<LogHold>> HoldLog(LockKind) { return std::unique_ptr<LogHold>(); }
};

// Passes every call to an inner file system: a file system that changes a few of them is
// built on it.
class PassingFileSystem : public FileSystem {
 public:
  explicit PassingFileSystem(FileSystem& inner) : inner_(inner) {}
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override {
    return inner_.Open(name, mode);
  }
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  Status Remove(std::string_view name) override { return inner_.Remove(name); }
  Result<PathStatus> Stat(std::string_view name) override { return inner_.Stat(name); }
  Result<std::vector<std::string>> ListFolder(std::string_view name) override {
    return inner_.ListFolder(name);
  }
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override {
    return inner_.OpenReplacement(name);
  }
  Result<std::unique_ptr<File>> OpenPrinter() override { return inner_.OpenPrinter(); }
  Status SyncDirectory() override { return inner_.SyncDirectory(); }
  Status MoveInto(std::string_view name, std::string_view folder) override {
    return inner_.MoveInto(name, folder);
  }
  Result<std::unique_ptr<LogHold>> HoldLog(LockKind kind) override { return inner_.HoldLog(kind); }

 protected:
  FileSystem& inner_;
};

// Copies `from` over `to`, replacing any older copy only once the new one is whole on the
// disk; a missing source is not an error.
Status CopyFile(FileSystem& files, std::string_view from, std::string_view to);

// Up to `length` bytes at `offset` of the file `name`, opened for reading and closed again.
Result<std::string> ReadFromFile(FileSystem& files, std::string_view name, std::int64_t offset,
                                 std::size_t length);

// Writes `bytes` as the whole of the file `name`, replacing any older one only once it is
// whole on the disk.
Status WriteReplacement(FileSystem& files, std::string_view name, std::string_view bytes);

// Closes the file whatever the steps before went like: their failure if they failed (a
// replacement then keeps the older file), else the close's.
Status CloseAfter(File& file, const Status& before);

// The reason alone in a message of the file layer, for a caller that names the file itself:
// "Permission denied" from "cannot open a.fit: Permission denied".
std::string_view ReasonOf(std::string_view error);

// Whether writing `path`, through its links, would write the entry `name` of `folder`: the
// same file under another name or through another link, or that name in that folder.
bool LeadsTo(const std::string& path, const std::string& folder, std::string_view name);

// The real file system, relative names taken from one directory.
// Whether `name` leads (through its links) to a thing of that kind; false when it leads nowhere.
bool IsPathOfKind(FileSystem& files, std::string_view name, PathKind kind);

// What a temporary file of a replacement holds in its name, after a dot and the name of the
// file it replaces: ".runs.csv.pacery-Xq3b9Z".
inline constexpr std::string_view kTemporaryMark = ".pacery-";

class DiskFileSystem : public FileSystem {
 public:
  // Whether a name without a slash may be reached through a link. The log's own folder is
  // read by name alone, and a link, pipe or device there is refused in place of a file: one
  // that others could write in might hold one put there to make Pacery write a file of the
  // runner's. The runner's own files (under any other path) are reached as the runner made them.
  enum class Links { RefusedByName, Followed };
  explicit DiskFileSystem(std::string directory = ".", Links links = Links::RefusedByName);
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;
  bool Exists(std::string_view name) override;
  Status Remove(std::string_view name) override;
  Result<PathStatus> Stat(std::string_view name) override;
  Result<std::vector<std::string>> ListFolder(std::string_view name) override;
  // Through a symbolic link, the file it leads to is replaced and the link stays (but for a
  // file of the log, see Links).
  Result<std::unique_ptr<File>> OpenReplacement(std::string_view name) override;
  Result<std::unique_ptr<File>> OpenPrinter() override;
  Status SyncDirectory() override;
  Status MoveInto(std::string_view name, std::string_view folder) override;
  // Through the lock file in the directory, which a reader does not make.
  Result<std::unique_ptr<LogHold>> HoldLog(LockKind kind) override;
  const std::string& Directory() const { return directory_; }
  // How long the print spooler has to take a report and finish before it is ended.
  void SetPrinterWait(double seconds) { printer_wait_ = seconds; }

 private:
  std::string Path(std::string_view name) const;
  bool KeptForTheLog(std::string_view name) const;
  std::string directory_;
  bool follow_links_ = false;
  double printer_wait_ = 5.0;
};

}  // namespace pacery
