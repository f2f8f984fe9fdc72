#include "platform/log_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace pacery {

namespace {

// Private to the runner, as the data folders of the desktop's programs are.
constexpr mode_t kFolderMode = 0700;
constexpr std::string_view kDataHomeVariable = "XDG_DATA_HOME";
constexpr std::string_view kDataHomeUnderHome = "/.local/share";
constexpr std::string_view kFolderInDataHome = "/pacery";

std::string Variable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

std::string CurrentFolder() {
  std::string path(4096, '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) return "/";
  path.resize(std::strlen(path.c_str()));
  return path;
}

std::string AccountHome() {
  const passwd* account = ::getpwuid(::getuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

// The path without empty and "." parts or a slash at its end: "/a//b/./c/" is "/a/b/c".
// ".." stays, as a link above it may lead anywhere.
std::string Tidied(std::string_view path) {
  std::string tidy;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") tidy += "/" + std::string(part);
    start = end + 1;
  }
  return tidy.empty() ? "/" : tidy;
}

// A relative path from `folder`, which has no links in it (as getcwd gives it): the ".." at
// the path's start climb it exactly; any later ".." stays, as what is above a link is not
// known here.
std::string FromFolder(const std::string& folder, std::string_view path) {
  if (path.starts_with('/')) return Tidied(path);
  std::string base = Tidied(folder);
  while (true) {
    while (path.starts_with("./") || path.starts_with('/')) path.remove_prefix(1);
    if (path == "." || path.empty()) return base;
    if (path != ".." && !path.starts_with("../")) break;
    path.remove_prefix(2);
    base = base.substr(0, std::max<std::size_t>(base.find_last_of('/'), 1));
  }
  return Tidied(base + "/" + std::string(path));
}

// HOME when it is a full path, else the account's home when that is one.
std::string HomeOf(const LogFolderPlaces& places) {
  if (places.home.starts_with('/')) return Tidied(places.home);
  if (places.account_home.starts_with('/')) return Tidied(places.account_home);
  return {};
}

// The folder and every folder above it that is missing, from the top down.
Status MakeFolders(const std::string& path) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      return Status::Failure(std::strerror(errno));
    }
    if (end == std::string::npos) return {};
  }
}

// A path as it stands, or one relative to the current folder, followed through its links.
bool IsOfKind(const std::string& path, PathKind kind) {
  DiskFileSystem files(".");
  return IsPathOfKind(files, path, kind);
}

// Others may write in the folder: any of them could set a link where a file of the log
// stands. A sticky folder of the runner's own lets no one else touch the runner's files.
bool OthersMayWrite(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || (status.st_mode & (S_IWGRP | S_IWOTH)) == 0) return false;
  return (status.st_mode & S_ISVTX) == 0 || status.st_uid != ::geteuid();
}

}  // namespace

LogFolder ChooseLogFolder(const LogFolderPlaces& places) {
  // "~" is shown only for the HOME a shell reads it as.
  const std::string home = places.home.starts_with('/') ? Tidied(places.home) : std::string();
  if (places.dir_option) {
    return {FromFolder(places.current_folder, *places.dir_option), LogFolderRule::DirOption, {}, home};
  }
  if (!places.pacery_dir.empty()) {
    return {FromFolder(places.current_folder, places.pacery_dir), LogFolderRule::Environment, {}, home};
  }
  if (places.current_folder_has_log) {
    return {Tidied(places.current_folder), LogFolderRule::CurrentFolder, {}, home};
  }
  if (places.data_home.starts_with('/')) {
    return {Tidied(places.data_home + std::string(kFolderInDataHome)), LogFolderRule::DataHome, {}, home};
  }
  const std::string account_home = HomeOf(places);
  if (account_home.empty()) {
    return {{},
            LogFolderRule::DataHome,
            Status::Failure("neither " + std::string(kDataHomeVariable) + " nor a home folder is known"),
            {}};
  }
  return {Tidied(account_home + std::string(kDataHomeUnderHome) + std::string(kFolderInDataHome)),
          LogFolderRule::DataHome,
          {},
          home};
}

LogFolderPlaces ReadLogFolderPlaces(const std::optional<std::string>& dir_option, std::string_view log_file) {
  LogFolderPlaces places;
  places.dir_option = dir_option;
  places.pacery_dir = Variable(kLogFolderVariable);
  places.current_folder = CurrentFolder();
  places.current_folder_has_log = IsOfKind(std::string(log_file), PathKind::File);
  places.data_home = Variable(kDataHomeVariable);
  places.home = Variable("HOME");
  places.account_home = AccountHome();
  return places;
}

std::string FromCurrentFolder(std::string_view path) { return FromFolder(CurrentFolder(), path); }

Status PrepareLogFolder(const LogFolder& folder, bool for_changes) {
  const std::string shown = ShownPath(folder.path, folder.home);
  if (!folder.named.ok()) return Status::Failure("no folder for the log: " + folder.named.Reason());
  const bool there = IsOfKind(folder.path, PathKind::Folder);
  struct stat status {};
  if (!there && !for_changes && ::stat(folder.path.c_str(), &status) != 0)
    return Status::Failure("no log in " + shown);
  if (!there && for_changes) {
    if (const Status made = MakeFolders(folder.path); !made.ok())
      return Status::Failure("cannot make the log folder " + shown + ": " + made.Reason());
  }
  if (!IsOfKind(folder.path, PathKind::Folder))
    return Status::Failure("the log folder " + shown + " is not a folder");
  if (OthersMayWrite(folder.path)) {
    return Status::Failure("the log folder " + shown + " is open to other users' writing; chmod go-w " +
                           shown + " mends it");
  }
  if (for_changes && ::access(folder.path.c_str(), W_OK | X_OK) != 0)
    return Status::Failure("cannot write in the log folder " + shown + ": " + std::strerror(errno));
  return {};
}

std::string ShownPath(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/" || !path.starts_with(home)) return path;
  if (path.size() != home.size() && path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
}

}  // namespace pacery
