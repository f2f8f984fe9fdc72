#include "import/import_files.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace pacery {

namespace {

std::string JoinPath(const std::string& folder, std::string_view name) {
  return (folder.ends_with('/') ? folder : folder + "/") + std::string(name);
}

bool IsKind(FileSystem& files, const std::string& path, PathKind kind) {
  PathStatus status;
  std::string ignored;
  return files.Stat(path, status, ignored) && status.kind == kind;
}

bool IsStravaExport(FileSystem& files, const std::string& folder) {
  return IsKind(files, JoinPath(folder, kStravaActivityList), PathKind::File) &&
         IsKind(files, JoinPath(folder, kStravaActivityFolder), PathKind::Folder);
}

class Walk {
 public:
  explicit Walk(FileSystem& files) : files_(files) {}

  void Visit(const std::string& path) {
    PathStatus status;
    std::string error;
    if (!files_.Stat(path, status, error)) return Unreadable(path, ReasonOf(error));
    if (!seen_.insert({status.device, status.node}).second) return;
    switch (status.kind) {
      case PathKind::File:
        return found_.push_back({path, {}});
      case PathKind::Folder:
        if (IsStravaExport(files_, path)) return found_.push_back({JoinPath(path, kStravaActivityList), {}});
        return VisitFolder(path);
      case PathKind::Other:
        return Unreadable(path, "not a file or a folder");
    }
  }

  std::vector<FoundFile> Found() && { return std::move(found_); }

 private:
  void VisitFolder(const std::string& path) {
    std::vector<std::string> names;
    std::string error;
    if (!files_.ListFolder(path, names, error)) return Unreadable(path, ReasonOf(error));
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) Visit(JoinPath(path, name));
  }

  void Unreadable(const std::string& path, std::string_view reason) {
    found_.push_back({path, std::string(reason)});
  }

  FileSystem& files_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
  std::vector<FoundFile> found_;
};

ReadFile Read(FileSystem& files, const FoundFile& found, const LocalDateOf& local_date) {
  if (!found.unreadable.empty()) return {found.path, {false, found.unreadable, {}}};
  std::string error;
  const std::unique_ptr<File> file = files.Open(found.path, OpenMode::ReadOnly, error);
  if (!file) return {found.path, {false, std::string(ReasonOf(error)), {}}};
  return {found.path, ReadActivityFile(found.path, *file, local_date)};
}

}  // namespace

std::vector<FoundFile> FindImportFiles(FileSystem& files, const std::vector<std::string>& paths) {
  Walk walk(files);
  for (const std::string& path : paths) walk.Visit(path);
  return std::move(walk).Found();
}

std::vector<ReadFile> ReadImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                      const ReadProgress& progress, const LocalDateOf& local_date) {
  const std::vector<FoundFile> found = FindImportFiles(files, paths);
  std::vector<ReadFile> read;
  read.reserve(found.size());
  for (const FoundFile& file : found) {
    read.push_back(Read(files, file, local_date));
    if (progress) progress(read.size(), found.size());
  }
  return read;
}

}  // namespace pacery
