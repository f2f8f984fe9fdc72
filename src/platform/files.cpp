#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace pacery {

namespace {

// Reads errno, so it must run before another call can change it. The form "cannot open NAME:
// reason" is what ReasonOf takes apart.
std::string Reason(std::string_view what, std::string_view name) {
  return std::string(what) + " " + std::string(name) + ": " + std::strerror(errno);
}

Status Failure(std::string_view what, std::string_view name) { return Status::Failure(Reason(what, name)); }

class DiskFile : public File {
 public:
  DiskFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    std::string out(length, '\0');
    std::size_t got = 0;
    while (got < length) {
      ssize_t n = ::pread(fd_, out.data() + got, length - got, offset + static_cast<std::int64_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Failure("cannot read", name_);
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
  }

  Status WriteAt(std::int64_t offset, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Failure("cannot write", name_);
      done += static_cast<std::size_t>(n);
    }
    if (offset + static_cast<std::int64_t>(done) > end_) end_ = offset + static_cast<std::int64_t>(done);
    return {};
  }

  Status Append(std::string_view bytes) override { return WriteAt(end_, bytes); }

  Status Sync() override { return ::fsync(fd_) == 0 ? Status() : Failure("cannot save", name_); }

  Status Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? Status() : Failure("cannot close", name_);
  }

  std::int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return st.st_size;
  }

 private:
  int fd_;
  std::string name_;
  std::int64_t end_ = 0;
};

// The directory part of a path, "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A slash at index 0 is the root: "/A" gives "/", where cutting would give an empty path;
  // "x/y/A" gives "x/y".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a chain of symbolic links ends: the file that opening `path` would reach, which
// need not exist yet.
std::string FinalPath(std::string path) {
  constexpr int kMostLinks = 40;  // as many as the system itself follows
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) return path;
    const std::string link(target, static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : DirectoryOf(path).append("/").append(link);
  }
  return path;
}

// What a new file gets, as open(2) would give it: readable by all, less what the umask takes.
constexpr mode_t kNewFileMode = 0644;
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// The name after the last slash.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file's name kept for the log itself: none of the runner's files may stand in for it.
bool IsLogFileName(std::string_view name) { return name.find('/') == std::string_view::npos; }

// Why an entry of the log folder is not opened: a link, a pipe or a device in place of a file.
std::string NotAFile(std::string_view name, mode_t mode) {
  return "cannot open " + std::string(name) + ": " +
         (S_ISDIR(mode)   ? std::string(std::strerror(EISDIR))
          : S_ISLNK(mode) ? std::string("a link, not a file")
                          : std::string("not a file"));
}

Status SyncFolder(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open", directory);
  Status synced = ::fsync(fd) == 0 ? Status() : Failure("cannot save", directory);
  ::close(fd);
  return synced;
}

// A file written beside the one it replaces, under a temporary name; a close after which
// everything reached the disk renames it over the older one. Any failure, or no close at
// all, removes it and leaves the older file alone.
class ReplacementFile : public File {
 public:
  ReplacementFile(std::unique_ptr<DiskFile> temporary, std::string temporary_path, std::string path,
                  std::string name)
      : temporary_(std::move(temporary)),
        temporary_path_(std::move(temporary_path)),
        path_(std::move(path)),
        name_(std::move(name)) {}
  ~ReplacementFile() override { Discard(); }

  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    Result<std::string> bytes = temporary_->ReadAt(offset, length);
    (void)Keep(bytes.status());
    return bytes;
  }
  Status WriteAt(std::int64_t offset, std::string_view bytes) override {
    return Keep(temporary_->WriteAt(offset, bytes));
  }
  Status Append(std::string_view bytes) override { return Keep(temporary_->Append(bytes)); }
  Status Sync() override { return Keep(temporary_->Sync()); }
  std::int64_t Size() override { return temporary_->Size(); }

  Status Close() override {
    if (!temporary_) return failure_;
    if (failure_.ok()) failure_ = temporary_->Sync();
    if (failure_.ok()) failure_ = temporary_->Close();
    if (failure_.ok() && ::rename(temporary_path_.c_str(), path_.c_str()) != 0) {
      failure_ = Failure("cannot replace", name_);
    }
    if (!failure_.ok()) {
      Discard();
      return failure_;
    }
    temporary_.reset();
    return failure_ = SyncFolder(DirectoryOf(path_));
  }

 private:
  // The first failure stays, and the older file is never replaced after it.
  Status Keep(Status status) {
    if (!status.ok() && failure_.ok()) failure_ = status;
    return status;
  }
  void Discard() {
    if (!temporary_) return;
    temporary_.reset();
    ::unlink(temporary_path_.c_str());
  }
  std::unique_ptr<DiskFile> temporary_;
  std::string temporary_path_;
  std::string path_;
  std::string name_;
  Status failure_;
};

}  // namespace

Status CopyFile(FileSystem& files, std::string_view from, std::string_view to) {
  // In pieces, so that a source of any size is copied without holding it whole.
  constexpr std::size_t kPieceBytes = std::size_t{64} * 1024;
  if (!files.Exists(from)) return {};
  auto source = files.Open(from, OpenMode::ReadOnly);
  if (!source.ok()) return source.status();
  auto target = files.OpenReplacement(to);
  if (!target.ok()) return target.status();
  for (std::int64_t offset = 0;;) {
    const Result<std::string> piece = (*source)->ReadAt(offset, kPieceBytes);
    if (!piece.ok()) return piece.status();
    if (piece->empty()) break;
    if (Status written = (*target)->WriteAt(offset, *piece); !written.ok()) return written;
    offset += static_cast<std::int64_t>(piece->size());
  }
  // A source that does not close cleanly may not have been read whole either.
  if (Status closed = (*source)->Close(); !closed.ok()) return closed;
  if (Status synced = (*target)->Sync(); !synced.ok()) return synced;
  return (*target)->Close();
}

Result<std::string> ReadFromFile(FileSystem& files, std::string_view name, std::int64_t offset,
                                 std::size_t length) {
  const Result<std::unique_ptr<File>> file = files.Open(name, OpenMode::ReadOnly);
  if (!file.ok()) return file.status();
  Result<std::string> bytes = (*file)->ReadAt(offset, length);
  // A file only read has nothing to lose at its close.
  (void)(*file)->Close();
  return bytes;
}

Status WriteReplacement(FileSystem& files, std::string_view name, std::string_view bytes) {
  const Result<std::unique_ptr<File>> file = files.OpenReplacement(name);
  if (!file.ok()) return file.status();
  return CloseAfter(**file, (*file)->WriteAt(0, bytes));
}

Status CloseAfter(File& file, const Status& before) {
  const Status closed = file.Close();
  return before.ok() ? closed : before;
}

std::string_view ReasonOf(std::string_view error) {
  // The reasons come from the system and hold no ": " of their own; the name before may.
  const std::size_t colon = error.rfind(": ");
  // "cannot open A: B: Permission denied" gives "Permission denied"; text without a separator
  // comes back whole. The result points into the argument and must not outlive it.
  return colon == std::string_view::npos ? error : error.substr(colon + 2);
}

DiskFileSystem::DiskFileSystem(std::string directory, Links links)
    : directory_(std::move(directory)), follow_links_(links == Links::Followed) {}

std::string DiskFileSystem::Path(std::string_view name) const {
  // An absolute name bypasses the directory.
  return name.starts_with('/') ? std::string(name) : directory_ + "/" + std::string(name);
}

Result<std::unique_ptr<File>> DiskFileSystem::Open(std::string_view name, OpenMode mode) {
  // Not blocking, so that a pipe standing where a file should be is refused, not waited on.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case OpenMode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::Replace:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
  }
  const bool own = KeptForTheLog(name);
  if (own) flags |= O_NOFOLLOW;
  std::string path = Path(name);
  int fd = ::open(path.c_str(), flags, kNewFileMode);
  struct stat st {};
  if (fd < 0 && own && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return Status::Failure(NotAFile(name, st.st_mode));
  }
  if (fd < 0) return Failure("cannot open", name);
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Failure(NotAFile(name, st.st_mode));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<File>(std::make_unique<DiskFile>(fd, std::string(name)));
}

bool DiskFileSystem::Exists(std::string_view name) {
  struct stat st {};
  // A link of the log's folder is there, to be refused when it is opened, wherever it leads.
  if (KeptForTheLog(name)) return ::lstat(Path(name).c_str(), &st) == 0;
  return ::stat(Path(name).c_str(), &st) == 0;
}

bool DiskFileSystem::KeptForTheLog(std::string_view name) const {
  return !follow_links_ && IsLogFileName(name);
}

Status DiskFileSystem::Remove(std::string_view name) {
  if (::unlink(Path(name).c_str()) == 0 || errno == ENOENT) return {};
  return Failure("cannot remove", name);
}

Result<PathStatus> DiskFileSystem::Stat(std::string_view name) {
  struct stat st {};
  if (::stat(Path(name).c_str(), &st) != 0) return Failure("cannot read", name);
  PathStatus status;
  status.kind = S_ISREG(st.st_mode)   ? PathKind::File
                : S_ISDIR(st.st_mode) ? PathKind::Folder
                                      : PathKind::Other;
  status.device = st.st_dev;
  status.node = st.st_ino;
  status.size = st.st_size;
  status.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return status;
}

Result<std::vector<std::string>> DiskFileSystem::ListFolder(std::string_view name) {
  DIR* folder = ::opendir(Path(name).c_str());
  if (!folder) return Failure("cannot read", name);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names.emplace_back(entry_name);
  }
  Result<std::vector<std::string>> listed =
      errno == 0 ? Result<std::vector<std::string>>(std::move(names)) : Failure("cannot read", name);
  ::closedir(folder);
  return listed;
}

Status DiskFileSystem::SyncDirectory() { return SyncFolder(directory_); }

Result<std::unique_ptr<File>> DiskFileSystem::OpenReplacement(std::string_view name) {
  const bool own = KeptForTheLog(name);
  const std::string path = own ? Path(name) : FinalPath(Path(name));
  // The older file must be one that could be opened for writing, as replacing it in place
  // would need; the new one keeps its permissions.
  struct stat older {};
  const bool exists = (own ? ::lstat(path.c_str(), &older) : ::stat(path.c_str(), &older)) == 0;
  if (exists && !S_ISREG(older.st_mode)) return Status::Failure(NotAFile(name, older.st_mode));
  if (exists && ::access(path.c_str(), W_OK) != 0) return Failure("cannot open", name);
  // A name of its own, hidden, that no other writer of the same file takes and that no file
  // of the runner's has: two writers of one file each rename a whole one over it.
  std::string temporary_path =
      DirectoryOf(path) + "/." + BaseName(path) + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkostemp(temporary_path.data(), O_CLOEXEC);
  if (fd < 0) return Failure("cannot open", name);
  ::fchmod(fd, exists ? older.st_mode & 07777 : NewFileMode());
  return std::unique_ptr<File>(std::make_unique<ReplacementFile>(
      std::make_unique<DiskFile>(fd, std::string(name)), temporary_path, path, std::string(name)));
}

Status DiskFileSystem::MoveInto(std::string_view name, std::string_view folder) {
  // Far more than a folder of one day's conflict copies ever holds of one name.
  constexpr int kMostNames = 1000;
  const std::string folder_path = Path(folder);
  if (::mkdir(folder_path.c_str(), 0700) != 0 && errno != EEXIST) return Failure("cannot make", folder);
  for (int n = 0; n < kMostNames; ++n) {
    const std::string target =
        folder_path + "/" + std::string(name) + (n == 0 ? "" : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, Path(name).c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      const Status synced = SyncFolder(folder_path);
      return synced.ok() ? SyncFolder(directory_) : synced;
    }
    if (errno != EEXIST) break;
  }
  return Failure("cannot move", name);
}

Result<std::unique_ptr<LogHold>> DiskFileSystem::HoldLog(LockKind kind) {
  return LogHold::Take(directory_, kind);
}

bool LeadsTo(const std::string& path, const std::string& folder, std::string_view name) {
  const std::string final_path = FinalPath(path);
  struct stat target {};
  struct stat entry {};
  const auto same = [](const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  };
  const std::string entry_path = folder + "/" + std::string(name);
  if (::stat(final_path.c_str(), &target) == 0 && ::stat(entry_path.c_str(), &entry) == 0 &&
      same(target, entry)) {
    return true;
  }
  struct stat target_folder {};
  struct stat log_folder {};
  return BaseName(final_path) == name && ::stat(DirectoryOf(final_path).c_str(), &target_folder) == 0 &&
         ::stat(folder.c_str(), &log_folder) == 0 && same(target_folder, log_folder);
}

bool IsPathOfKind(FileSystem& files, std::string_view name, PathKind kind) {
  const Result<PathStatus> status = files.Stat(name);
  return status.ok() && status->kind == kind;
}

}  // namespace pacery
