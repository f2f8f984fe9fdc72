#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

bool CopyFile(FileSystem& files, std::string_view from, std::string_view to, std::string& error) {
  // In pieces, so that a source of any size is copied without holding it whole.
  constexpr std::size_t kPieceBytes = 64 * 1024;
  if (!files.Exists(from)) return true;
  auto source = files.Open(from, OpenMode::ReadOnly, error);
  if (!source) return false;
  auto target = files.Open(to, OpenMode::Replace, error);
  if (!target) return false;
  std::string piece;
  for (std::int64_t offset = 0;; offset += static_cast<std::int64_t>(piece.size())) {
    if (!source->ReadAt(offset, kPieceBytes, piece)) {
      error = source->Error();
      return false;
    }
    if (piece.empty()) break;
    if (!target->WriteAt(offset, piece)) {
      error = target->Error();
      return false;
    }
  }
  // A source that does not close cleanly may not have been read whole either.
  if (!source->Close()) {
    error = source->Error();
    return false;
  }
  if (!target->Sync() || !target->Close()) {
    error = target->Error();
    return false;
  }
  return true;
}

DiskFileSystem::DiskFileSystem(std::string directory) : directory_(std::move(directory)) {}

std::string DiskFileSystem::Path(std::string_view name) const { return directory_ + "/" + std::string(name); }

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
  std::string path = Path(name);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = Reason("cannot open", name);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot open " + std::string(name) + ": " +
            (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a file");
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DiskFile>(fd, std::string(name));
}

bool DiskFileSystem::Exists(std::string_view name) {
  struct stat st {};
  return ::stat(Path(name).c_str(), &st) == 0;
}

bool DiskFileSystem::Remove(std::string_view name, std::string& error) {
  if (::unlink(Path(name).c_str()) == 0 || errno == ENOENT) return true;
  error = Reason("cannot remove", name);
  return false;
}

bool DiskFileSystem::SyncDirectory(std::string& error) {
  const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open", directory_);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  if (!synced) error = Reason("cannot save", directory_);
  ::close(fd);
  return synced;
}

}  // namespace pacery
