// The folder that holds the log and every file Pacery keeps beside it. A runner who starts
// Pacery from anywhere reaches the same log: the folder is the one the command line names,
// else the one the environment names, else the current folder when a log is already kept
// there, else the runner's own data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pacery {

inline constexpr std::string_view kLogFolderVariable = "PACERY_DIR";

// Which of the rules chose the folder, in the order they are tried.
enum class LogFolderRule { DirOption, Environment, CurrentFolder, DataHome };

struct LogFolder {
  std::string path;  // always a full path
  LogFolderRule rule = LogFolderRule::DataHome;
  Status named;      // a failure when no folder could be named at all (no data home, no home)
  std::string home;  // HOME, shown as "~"; empty when it is not a full path
};

// What the rules look at, gathered from the process so the choice itself depends on nothing
// else. An empty variable counts as unset.
struct LogFolderPlaces {
  std::optional<std::string> dir_option;
  std::string pacery_dir;
  std::string current_folder;  // the current folder's full path
  bool current_folder_has_log = false;
  std::string data_home;     // XDG_DATA_HOME
  std::string home;          // HOME
  std::string account_home;  // the home the system's list of accounts gives the runner
};

// A relative --dir or PACERY_DIR is taken from the current folder; a data home or a HOME
// that is not a full path is none (another program's current folder must not choose the
// log), and the account's own home stands in for such a HOME.
LogFolder ChooseLogFolder(const LogFolderPlaces& places);

// The places of this process: its environment, its account and its current folder, where a
// log is kept when `log_file` is there. Changes nothing.
LogFolderPlaces ReadLogFolderPlaces(const std::optional<std::string>& dir_option, std::string_view log_file);

// A path as the runner typed it, taken from the current folder when it is relative.
std::string FromCurrentFolder(std::string_view path);

// For a Pacery that changes the log (`for_changes`), makes the folder, and each missing
// folder above it, readable by the runner alone (0700) when it is not there yet, and refuses
// a folder it could not write its files in; one that is there keeps its permissions. For
// one that only reads, a missing folder is no log. Either way a folder other users may
// write in is refused, unless it is the runner's own and sticky: any of them could put a
// link in place of a file of the log. A failure says what is wrong.
Status PrepareLogFolder(const LogFolder& folder, bool for_changes);

// The path as the runner would type it, with "~" for the home folder.
std::string ShownPath(const std::string& path, const std::string& home);

}  // namespace pacery
