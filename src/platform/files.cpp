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

std::string Reason(std::string_view what, std::string_view name) {
  return std::string(what) + " " + std::string(name) + ": " + std::strerror(errno);
}

class DiskFile : public File {
 public:
  DiskFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    out.assign(length, '\0');
    std::size_t got = 0;
    while (got < length) {
      ssize_t n = ::pread(fd_, out.data() + got, length - got, offset + static_cast<std::int64_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail("cannot read");
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
  }

  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail("cannot write");
      done += static_cast<std::size_t>(n);
    }
    if (offset + static_cast<std::int64_t>(done) > end_) end_ = offset + static_cast<std::int64_t>(done);
    return true;
  }

  bool Append(std::string_view bytes) override { return WriteAt(end_, bytes); }

  bool Sync() override { return ::fsync(fd_) == 0 || Fail("cannot save"); }

  bool Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || Fail("cannot close");
  }

  std::int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return st.st_size;
  }

 private:
  bool Fail(std::string_view what) {
    error_ = Reason(what, name_);
    return false;
  }
  int fd_;
  std::string name_;
  std::int64_t end_ = 0;
};

// The directory part of a path, "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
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

bool SyncFolder(const std::string& directory, std::string& error) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open", directory);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  if (!synced) error = Reason("cannot save", directory);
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

  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    return Pass(temporary_->ReadAt(offset, length, out));
  }
  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    return Pass(temporary_->WriteAt(offset, bytes));
  }
  bool Append(std::string_view bytes) override { return Pass(temporary_->Append(bytes)); }
  bool Sync() override { return Pass(temporary_->Sync()); }
  std::int64_t Size() override { return temporary_->Size(); }

  bool Close() override {
    if (!temporary_) return error_.empty();
    if (!error_.empty() || !Pass(temporary_->Sync()) || !Pass(temporary_->Close())) {
      Discard();
      return false;
    }
    if (::rename(temporary_path_.c_str(), path_.c_str()) != 0) {
      error_ = Reason("cannot replace", name_);
      Discard();
      return false;
    }
    temporary_.reset();
    return SyncFolder(DirectoryOf(path_), error_);
  }

 private:
  bool Pass(bool ok) {
    if (!ok && error_.empty()) error_ = temporary_->Error();
    return ok;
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
};

}  // namespace

Status CopyFile(FileSystem& files, std::string_view from, std::string_view to) {
  std::string error;
  // In pieces, so that a source of any size is copied without holding it whole.
  constexpr std::size_t kPieceBytes = std::size_t{64} * 1024;
  if (!files.Exists(from)) return {};
  auto source = files.Open(from, OpenMode::ReadOnly, error);
  if (!source) return Status::Failure(error);
  auto target = files.OpenReplacement(to, error);
  if (!target) return Status::Failure(error);
  std::string piece;
  for (std::int64_t offset = 0;; offset += static_cast<std::int64_t>(piece.size())) {
    if (!source->ReadAt(offset, kPieceBytes, piece)) return Status::Failure(source->Error());
    if (piece.empty()) break;
    if (!target->WriteAt(offset, piece)) return Status::Failure(target->Error());
  }
  // A source that does not close cleanly may not have been read whole either.
  if (!source->Close()) return Status::Failure(source->Error());
  if (!target->Sync() || !target->Close()) return Status::Failure(target->Error());
  return {};
}

std::string_view ReasonOf(std::string_view error) {
  // The reasons come from the system and hold no ": " of their own; the name before may.
  const std::size_t colon = error.rfind(": ");
  return colon == std::string_view::npos ? error : error.substr(colon + 2);
}

DiskFileSystem::DiskFileSystem(std::string directory, Links links)
    : directory_(std::move(directory)), follow_links_(links == Links::Followed) {}

std::string DiskFileSystem::Path(std::string_view name) const {
  return name.starts_with('/') ? std::string(name) : directory_ + "/" + std::string(name);
}

std::unique_ptr<File> DiskFileSystem::Open(std::string_view name, OpenMode mode, std::string& error) {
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
    error = NotAFile(name, st.st_mode);
    return nullptr;
  }
  if (fd < 0) {
    error = Reason("cannot open", name);
    return nullptr;
  }
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = NotAFile(name, st.st_mode);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DiskFile>(fd, std::string(name));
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

bool DiskFileSystem::Remove(std::string_view name, std::string& error) {
  if (::unlink(Path(name).c_str()) == 0 || errno == ENOENT) return true;
  error = Reason("cannot remove", name);
  return false;
}

bool DiskFileSystem::Stat(std::string_view name, PathStatus& status, std::string& error) {
  struct stat st {};
  if (::stat(Path(name).c_str(), &st) != 0) {
    error = Reason("cannot read", name);
    return false;
  }
  status.kind = S_ISREG(st.st_mode)   ? PathKind::File
                : S_ISDIR(st.st_mode) ? PathKind::Folder
                                      : PathKind::Other;
  status.device = st.st_dev;
  status.node = st.st_ino;
  status.size = st.st_size;
  status.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

bool DiskFileSystem::ListFolder(std::string_view name, std::vector<std::string>& names, std::string& error) {
  names.clear();
  DIR* folder = ::opendir(Path(name).c_str());
  if (!folder) {
    error = Reason("cannot read", name);
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names.emplace_back(entry_name);
  }
  const bool listed = errno == 0;
  if (!listed) error = Reason("cannot read", name);
  ::closedir(folder);
  return listed;
}

bool DiskFileSystem::SyncDirectory(std::string& error) { return SyncFolder(directory_, error); }

std::unique_ptr<File> DiskFileSystem::OpenReplacement(std::string_view name, std::string& error) {
  const bool own = KeptForTheLog(name);
  const std::string path = own ? Path(name) : FinalPath(Path(name));
  // The older file must be one that could be opened for writing, as replacing it in place
  // would need; the new one keeps its permissions.
  struct stat older {};
  const bool exists = (own ? ::lstat(path.c_str(), &older) : ::stat(path.c_str(), &older)) == 0;
  if (exists && !S_ISREG(older.st_mode)) {
    error = NotAFile(name, older.st_mode);
    return nullptr;
  }
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    error = Reason("cannot open", name);
    return nullptr;
  }
  // A name of its own, hidden, that no other writer of the same file takes and that no file
  // of the runner's has: two writers of one file each rename a whole one over it.
  std::string temporary_path =
      DirectoryOf(path) + "/." + BaseName(path) + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkostemp(temporary_path.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open", name);
    return nullptr;
  }
  ::fchmod(fd, exists ? older.st_mode & 07777 : NewFileMode());
  return std::make_unique<ReplacementFile>(std::make_unique<DiskFile>(fd, std::string(name)), temporary_path,
                                           path, std::string(name));
}

bool DiskFileSystem::MoveInto(std::string_view name, std::string_view folder, std::string& error) {
  // Far more than a folder of one day's conflict copies ever holds of one name.
  constexpr int kMostNames = 1000;
  const std::string folder_path = Path(folder);
  if (::mkdir(folder_path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot make", folder);
    return false;
  }
  for (int n = 0; n < kMostNames; ++n) {
    const std::string target =
        folder_path + "/" + std::string(name) + (n == 0 ? "" : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, Path(name).c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      return SyncFolder(folder_path, error) && SyncFolder(directory_, error);
    }
    if (errno != EEXIST) break;
  }
  error = Reason("cannot move", name);
  return false;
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
  PathStatus status;
  std::string ignored;
  return files.Stat(name, status, ignored) && status.kind == kind;
}

}  // namespace pacery
