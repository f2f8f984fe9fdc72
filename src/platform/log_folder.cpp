/*
 * Settles where the log lives and makes that folder ready. ReadLogFolderPlaces gathers the option,
 * the environment and the current folder; ChooseLogFolder picks from these alone, without touching
 * the disk; PrepareLogFolder then checks the choice and makes what is missing. When no folder can
 * be named, the reason travels in the LogFolder itself and is reported once the folder is
 * prepared.
 */
#include "platform/log_folder.h"

#include <sys/stat.h>
#include <unistd.h>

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
  if (::getcwd(path.data(), path.size()) == nullptr) return ".";
  // getcwd ends the path with a zero character; without the cut the string would stay 4096
  // characters long.
  path.resize(std::strlen(path.c_str()));
  return path;
}

// The folder and every folder above it that is missing, from the top down.
bool MakeFolders(const std::string& path, std::string& error) {
  // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b", where find
  // gives npos and the loop ends.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    // EEXIST also comes back for a plain file of that name, so success here does not prove there
    // is a folder; PrepareLogFolder looks again afterwards.
    if (!part.empty() && ::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// A path as it stands, or one relative to the current folder, followed through its links.
bool IsOfKind(const std::string& path, PathKind kind) {
  DiskFileSystem files(".");
  return IsPathOfKind(files, path, kind);
}

}  // namespace

LogFolder ChooseLogFolder(const LogFolderPlaces& places) {
  // An option that was given wins even when its text is empty; the variables below count only when
  // they hold something.
  if (places.dir_option) return {*places.dir_option, LogFolderRule::DirOption, {}};
  if (!places.pacery_dir.empty()) return {places.pacery_dir, LogFolderRule::Environment, {}};
  if (places.current_folder_has_log) return {places.current_folder, LogFolderRule::CurrentFolder, {}};
  // A data home that is not a full path is no data home.
  if (places.data_home.starts_with('/')) {
    return {places.data_home + std::string(kFolderInDataHome), LogFolderRule::DataHome, {}};
  }
  if (places.home.empty()) {
    return {{}, LogFolderRule::DataHome, "neither " + std::string(kDataHomeVariable) + " nor HOME is set"};
  }
  return {places.home + std::string(kDataHomeUnderHome) + std::string(kFolderInDataHome),
          LogFolderRule::DataHome,
          {}};
}

LogFolderPlaces ReadLogFolderPlaces(const std::optional<std::string>& dir_option, std::string_view log_file) {
  LogFolderPlaces places;
  places.dir_option = dir_option;
  places.pacery_dir = Variable(kLogFolderVariable);
  places.current_folder = CurrentFolder();
  places.current_folder_has_log = IsOfKind(std::string(log_file), PathKind::File);
  places.data_home = Variable(kDataHomeVariable);
  places.home = Variable("HOME");
  return places;
}

bool PrepareLogFolder(const LogFolder& folder, bool for_changes, std::string& error) {
  const std::string shown = ShownPath(folder.path);
  if (!folder.error.empty()) {
    error = "no folder for the log: " + folder.error;
    return false;
  }
  std::string reason;
  if (!IsOfKind(folder.path, PathKind::Folder) && !MakeFolders(folder.path, reason)) {
    error = "cannot make the log folder " + shown + ": " + reason;
    return false;
  }
  if (!IsOfKind(folder.path, PathKind::Folder)) {
    error = "the log folder " + shown + " is not a folder";
    return false;
  }
  // Making a file in a folder takes both the write and the search permission.
  if (for_changes && ::access(folder.path.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in the log folder " + shown + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string ShownPath(const std::string& path) {
  const std::string home = Variable("HOME");
  if (home.empty() || home == "/" || !path.starts_with(home)) return path;
  // The match must end at a slash or at the end of the path: with home "/home/u", "/home/u2/log"
  // stays whole, while "/home/u/log" becomes "~/log".
  if (path.size() != home.size() && path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
}

}  // namespace pacery
