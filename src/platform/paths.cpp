/*
 * Turns command-line paths into a flat list of files, puts a finished file in place of an older
 * one, opens a file for reading and writes the standard streams. FindFiles runs one Walk over its
 * paths in turn, so what an earlier path reached is not listed again under a later one. System
 * calls report through errno, which Reason turns into text, so a failure has to be worded before
 * another call can overwrite it.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "platform/descriptor.h"
#include "platform/files.h"

namespace pacery {

namespace {

std::string Reason() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

using FileId = std::pair<dev_t, ino_t>;

class Walk {
 public:
  explicit Walk(const std::function<bool(const std::string&)>& takes_whole) : takes_whole_(takes_whole) {}

  void Visit(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Unreadable(path, Reason());
    // Marked before a folder is entered, so a link back to it ends here. stat follows links, so a
    // file and a symbolic link to it count as one.
    if (!seen_.insert({st.st_dev, st.st_ino}).second) return;
    if (S_ISREG(st.st_mode)) {
      found_.push_back({FoundPath::Kind::File, path, {}});
    } else if (S_ISDIR(st.st_mode)) {
      if (takes_whole_ && takes_whole_(path)) {
        found_.push_back({FoundPath::Kind::Folder, path, {}});
      } else {
        VisitFolder(path);
      }
    } else {
      Unreadable(path, "not a file or a folder");
    }
  }

  std::vector<FoundPath> Found() && { return std::move(found_); }

 private:
  void VisitFolder(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return Unreadable(path, Reason());
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure; only errno, cleared first, tells them
    // apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    // Kept aside because closedir may change errno.
    const int read_error = errno;
    ::closedir(folder);
    if (read_error != 0) {
      errno = read_error;
      return Unreadable(path, Reason());
    }
    std::sort(names.begin(), names.end());
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    // The folder is closed by now, so a deep walk does not hold one descriptor open per level.
    for (const std::string& name : names) Visit(prefix + name);
  }

  void Unreadable(const std::string& path, std::string reason) {
    found_.push_back({FoundPath::Kind::Unreadable, path, std::move(reason)});
  }

  // A reference, so the caller's function must outlive the walk; with an empty one every folder is
  // entered.
  const std::function<bool(const std::string&)>& takes_whole_;
  std::set<FileId> seen_;
  std::vector<FoundPath> found_;
};

}  // namespace

std::unique_ptr<File> OpenFileAt(const std::string& path, std::string& error) {
  // The file layer names files from a directory; from the root an absolute path is a name too.
  DiskFileSystem files(path.starts_with('/') ? "" : ".");
  auto file = files.Open(path, OpenMode::ReadOnly, error);
  // Its message names the file again; the caller already does.
  if (!file) error = error.substr(error.rfind(": ") == std::string::npos ? 0 : error.rfind(": ") + 2);
  return file;
}

bool IsFileAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReplaceFileAt(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string folder = FolderOf(path);
  std::string temporary = path + ".XXXXXX";
  // Made beside the target because rename cannot cross file systems. mkostemp gives it mode 0600,
  // hence the fchmod below.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + Reason();
    return false;
  }
  // Synced before the rename, so that the name never moves to bytes still waiting to be written.
  bool written = ::fchmod(fd, CreationMode()) == 0 && WriteEveryByte(fd, bytes) && ::fsync(fd) == 0;
  if (!written) error = "cannot write " + path + ": " + Reason();
  // Closed after a failure too, but then the earlier reason stands.
  if (::close(fd) != 0 && written) {
    error = "cannot write " + path + ": " + Reason();
    written = false;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + Reason();
    written = false;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The new name reaches the disk too; a folder that cannot be synced has the file all the same.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
  if (WriteEveryByte(STDOUT_FILENO, bytes)) return true;
  error = "cannot write to standard output: " + Reason();
  return false;
}

void WriteStandardError(std::string_view bytes) { WriteEveryByte(STDERR_FILENO, bytes); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::vector<FoundPath> FindFiles(const std::vector<std::string>& paths,
                                 const std::function<bool(const std::string& folder)>& takes_whole) {
  Walk walk(takes_whole);
  for (const std::string& path : paths) walk.Visit(path);
  return std::move(walk).Found();
}

}  // namespace pacery
