// The files an import reads: the paths the runner named, each folder walked by its entries'
// names through symbolic links (a file there whose name is no activity's, a README or a
// photo, passed over with a line), every file and folder once however often it is reached (a
// link loop, a path named twice), a zip read as if unpacked into a folder, and a Strava bulk
// export (a folder or its zip) read by its activity list alone, or, when the list is in a
// language the reader does not know, by its activity files and the list's rows without one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/activity.h"
#include "platform/files.h"
#include "platform/status.h"

namespace pacery {

// A folder holding both of these is a Strava bulk export: its activities.csv lists every
// activity, so the files under activities/ are the same runs again and are not read.
inline constexpr std::string_view kStravaActivityList = "activities.csv";
inline constexpr std::string_view kStravaActivityFolder = "activities";
// The line of a file of a folder or zip whose name says it holds no activity.
inline constexpr std::string_view kNotAnActivityFile = "not an activity file";

// A file found under the paths, or a path that cannot be read, with the reason.
struct FoundFile {
  FoundFile(std::string path_found, Status readable_found = {}, std::string member_name = {},
            bool only_rows_without_files = false, bool not_an_activity = false)
      : path(std::move(path_found)),
        readable(std::move(readable_found)),
        member(std::move(member_name)),
        rows_without_files(only_rows_without_files),
        passed_over(not_an_activity) {}

  std::string path;
  Status readable;                  // a failure, with why, for a path that cannot be read
  std::string member;               // the file's name inside the zip at `path`; empty for a file of its own
  bool rows_without_files = false;  // a Strava list in another language: only its rows without a file
  bool passed_over = false;         // found in a folder or zip, named as no activity is: not read
  friend bool operator==(const FoundFile&, const FoundFile&) = default;

  // The name the runner is shown: the path, and inside a zip the member after it, each
  // control character escaped.
  std::string Shown() const;
};

// One file's activities, under the name the runner is shown.
struct ReadFile {
  ReadFile(std::string name_in = {}, FileResult result_in = {}, std::string digest_in = {})
      : name(std::move(name_in)), result(std::move(result_in)), digest(std::move(digest_in)) {}
  std::string name;
  FileResult result;
  std::string digest;  // SHA-256 of its bytes as stored (digest.h); empty when it could not be read
};

// Told after each file read, with how many there are in all.
using ReadProgress = std::function<void(std::size_t read, std::size_t total)>;

// The files under `paths` in order, each folder's entries by name; `folders`, when given,
// gains every folder walked.
std::vector<FoundFile> FindImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                       std::vector<std::string>* folders = nullptr);

// The files found read, in their order; `progress` may be empty.
std::vector<ReadFile> ReadFoundFiles(FileSystem& files, const std::vector<FoundFile>& found,
                                     const ReadProgress& progress,
                                     const LocalDateOf& local_date = MachineLocalDate);

// Every file under `paths` read, in the order found; `progress` may be empty.
std::vector<ReadFile> ReadImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                      const ReadProgress& progress,
                                      const LocalDateOf& local_date = MachineLocalDate);

}  // namespace pacery
