// Noticing that folders changed while the program waits for the runner: a file written or
// moved in, an entry removed, the folder itself gone, a drive mounted or unmounted. The
// kernel tells where it can (inotify, and the mount table's poll); elsewhere the folders are
// looked at each time they are asked about. Asking never waits, so the caller chooses when
// to ask, between two waits for a key of at most LookSeconds().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pacery {

struct FolderChanges {
  std::vector<std::string> folders;  // the watched folders whose entries changed
  bool mounts = false;               // a drive was mounted or unmounted somewhere
  bool Any() const { return mounts || !folders.empty(); }
};

// One watch serves every part of the program that waits on folders: each names its folders
// under a purpose of its own, and the one that asks what changed tells each the folders of
// its purpose.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // From now on these folders are watched for `purpose`, in place of those watched for it
  // before; the folders of the other purposes stay watched. A folder that does not exist is
  // watched for its coming.
  void Watch(const std::string& purpose, const std::vector<std::string>& folders);
  // What changed since the last call, for every purpose; nothing when nothing did.
  virtual FolderChanges Changed() = 0;
  // The longest wait between two calls for a change to be noticed in time.
  virtual double LookSeconds() const = 0;

 protected:
  // The folders of all the purposes, each once.
  virtual void WatchFolders(const std::vector<std::string>& folders) = 0;

 private:
  std::map<std::string, std::vector<std::string>> purposes_;
};

// How often a change is looked for without the kernel's word; within 5 s of it, with the
// time the look takes to spare.
inline constexpr double kPollingLookSeconds = 3.0;
// With the kernel's word a look costs a read that finds nothing: the wait between two only
// bounds how late a change is seen.
inline constexpr double kNotifiedLookSeconds = 2.0;

// inotify where the kernel gives it, else looking at the folders' times and the mount table.
std::unique_ptr<FolderWatch> OpenFolderWatch();
// Looking alone, as on a kernel without inotify.
std::unique_ptr<FolderWatch> OpenPollingFolderWatch();

// The folders under which a drive is mounted: the environment's PACERY_MOUNT_PLACES (folders
// separated by ':') when it is set, else /media/USER, /run/media/USER and /mnt.
inline constexpr const char* kMountPlacesVariable = "PACERY_MOUNT_PLACES";
std::vector<std::string> MountPlaces();

}  // namespace pacery
