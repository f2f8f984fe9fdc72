// The files an import reads: the paths the runner named, each folder walked by its entries'
// names through symbolic links, every file and folder once however often it is reached (a
// link loop, a path named twice), and a Strava bulk export read by its activity list alone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"
#include "platform/files.h"

namespace pacery {

// A folder holding both of these is a Strava bulk export: its activities.csv lists every
// activity, so the files under activities/ are the same runs again and are not read.
inline constexpr std::string_view kStravaActivityList = "activities.csv";
inline constexpr std::string_view kStravaActivityFolder = "activities";

// A file found under the paths, or a path that cannot be read, with the reason.
struct FoundFile {
  std::string path;
  std::string unreadable;  // empty for a file to read
  friend bool operator==(const FoundFile&, const FoundFile&) = default;
};

// One file's activities, under the name the runner is shown.
struct ReadFile {
  std::string name;
  FileResult result;
};

// Told after each file read, with how many there are in all.
using ReadProgress = std::function<void(std::size_t read, std::size_t total)>;

// The files under `paths` in order, each folder's entries by name.
std::vector<FoundFile> FindImportFiles(FileSystem& files, const std::vector<std::string>& paths);

// Every file under `paths` read, in the order found; `progress` may be empty.
std::vector<ReadFile> ReadImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                      const ReadProgress& progress,
                                      const LocalDateOf& local_date = MachineLocalDate);

}  // namespace pacery
