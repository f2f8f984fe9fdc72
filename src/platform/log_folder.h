// The folder that holds the log and every file Pacery keeps beside it. A runner who starts
// Pacery from anywhere reaches the same log: the folder is the one the command line names,
// else the one the environment names, else the current folder when a log is already kept
// there, else the runner's own data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pacery {

inline constexpr std::string_view kLogFolderVariable = "PACERY_DIR";

// Which of the rules chose the folder, in the order they are tried.
enum class LogFolderRule { DirOption, Environment, CurrentFolder, DataHome };

struct LogFolder {
  std::string path;
  LogFolderRule rule = LogFolderRule::DataHome;
  std::string error;  // no folder could be named at all (no data home, no home)
};

// What the rules look at, gathered from the process so the choice itself depends on nothing
// else. An empty variable counts as unset.
struct LogFolderPlaces {
  std::optional<std::string> dir_option;
  std::string pacery_dir;
  std::string current_folder;  // the current folder's full path
  bool current_folder_has_log = false;
  std::string data_home;  // XDG_DATA_HOME
  std::string home;
};

LogFolder ChooseLogFolder(const LogFolderPlaces& places);

// The places of this process: its environment and its current folder, where a log is kept
// when `log_file` is there. Changes nothing.
LogFolderPlaces ReadLogFolderPlaces(const std::optional<std::string>& dir_option, std::string_view log_file);

// Makes the folder, and each missing folder above it, readable by the runner alone (0700)
// when it is not there yet; one that is there keeps its permissions. With `for_changes`, a
// folder the program could not write its files in is refused too. False with a line saying
// what is wrong.
bool PrepareLogFolder(const LogFolder& folder, bool for_changes, std::string& error);

// The path as the runner would type it, with "~" for the home folder.
std::string ShownPath(const std::string& path);

}  // namespace pacery
