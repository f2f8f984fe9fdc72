/*
 * Tells what changed in a set of folders and in the mount table, either by comparing looks taken
 * at each call or by draining inotify events. Watch merges the folders of the purposes and hands
 * the union to WatchFolders, which stores a look at each or sets a kernel watch on it. Changed
 * then compares or drains without waiting, and what it reports is used up, so the next call starts
 * from the new state. The inotify form moves a folder between its watched and its missing ones as
 * it goes and comes back.
 */
#include "platform/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace pacery {

namespace {

constexpr const char* kMountTable = "/proc/self/mounts";

std::string MountTableText() {
  // A table that cannot be opened gives an empty text, so two such readings compare equal.
  std::ifstream table(kMountTable);
  std::ostringstream text;
  text << table.rdbuf();
  return text.str();
}

// What a look without the kernel compares: whether the folder is there, and when its list
// of entries last changed.
struct FolderLook {
  bool exists = false;
  std::int64_t modified_ns = 0;
  // Tells apart a folder and another put in its place with the same time.
  std::uint64_t node = 0;
  friend bool operator==(const FolderLook&, const FolderLook&) = default;
};

FolderLook LookAt(const std::string& folder) {
  struct stat st {};
  // The default look stands for a missing folder and for a name that is no folder, so nothing is
  // reported while either lasts.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return {true, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, st.st_ino};
}

class PollingFolderWatch : public FolderWatch {
 public:
  PollingFolderWatch() : mounts_(MountTableText()) {}

  void WatchFolders(const std::vector<std::string>& folders) override {
    looks_.clear();
    for (const std::string& folder : folders) looks_[folder] = LookAt(folder);
  }

  FolderChanges Changed() override {
    FolderChanges changes;
    for (auto& [folder, look] : looks_) {
      const FolderLook now = LookAt(folder);
      if (now == look) continue;
      // The new look becomes the one to compare with, so one change is reported once.
      look = now;
      changes.folders.push_back(folder);
    }
    std::string mounts = MountTableText();
    if (mounts != mounts_) {
      mounts_ = std::move(mounts);
      changes.mounts = true;
    }
    return changes;
  }

  double LookSeconds() const override { return kPollingLookSeconds; }

 private:
  std::map<std::string, FolderLook> looks_;
  std::string mounts_;
};

// The kernel's word: an inotify descriptor with a watch on each folder that exists, and the
// mount table, which wakes a poll when a drive comes or goes. A folder missing when watched
// is looked at on each call until it appears.
class NotifiedFolderWatch : public FolderWatch {
 public:
  NotifiedFolderWatch(int inotify, int mounts) : inotify_(inotify), mounts_(mounts) {}
  ~NotifiedFolderWatch() override {
    ::close(inotify_);
    // Negative when the mount table could not be opened.
    if (mounts_ >= 0) ::close(mounts_);
  }
  NotifiedFolderWatch(const NotifiedFolderWatch&) = delete;
  NotifiedFolderWatch& operator=(const NotifiedFolderWatch&) = delete;

  // The folders watched already keep their watch, so that no event of theirs is lost and
  // none of a watch taken off is taken for theirs.
  void WatchFolders(const std::vector<std::string>& folders) override {
    const std::set<std::string> wanted(folders.begin(), folders.end());
    std::set<std::string> kept;
    for (auto watched = folders_.begin(); watched != folders_.end();) {
      if (wanted.count(watched->second) != 0) {
        kept.insert(watched->second);
        ++watched;
        continue;
      }
      ::inotify_rm_watch(inotify_, watched->first);
      watched = folders_.erase(watched);
    }
    // The kept folders all have a watch, so the list is rebuilt from the others alone, by Add.
    missing_.clear();
    for (const std::string& folder : wanted) {
      if (kept.count(folder) == 0) Add(folder);
    }
  }

  FolderChanges Changed() override {
    FolderChanges changes;
    // Events come first: a folder they show as gone joins the missing and is tried again in this
    // same call.
    ReadEvents(changes);
    for (auto missing = missing_.begin(); missing != missing_.end();) {
      // Without the false, Add would push onto the vector being walked and invalidate the
      // iterator.
      if (!Add(*missing, false)) {
        ++missing;
        continue;
      }
      changes.folders.push_back(*missing);
      missing = missing_.erase(missing);
    }
    changes.mounts = MountsChanged();
    return changes;
  }

  double LookSeconds() const override { return kNotifiedLookSeconds; }

 private:
  static constexpr std::uint32_t kEvents =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

  // True when the folder is watched; else it waits among the missing (once).
  bool Add(const std::string& folder, bool note_missing = true) {
    // IN_ONLYDIR makes this fail for a name that is not a folder, which then waits like a missing
    // one.
    const int descriptor = ::inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR);
    if (descriptor >= 0) {
      folders_[descriptor] = folder;
      return true;
    }
    if (note_missing) missing_.push_back(folder);
    return false;
  }

  void ReadEvents(FolderChanges& changes) {
    // Aligned because events are read in place through a cast pointer.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t length = ::read(inotify_, buffer.data(), buffer.size());
      // The descriptor does not block, so an empty queue ends the loop here with an error instead
      // of waiting.
      if (length <= 0) return;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        // Events vary in length: a 16-byte header with a len of 32 puts the next one 48 bytes on.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        Note(*event, changes);
      }
    }
  }

  void Note(const inotify_event& event, FolderChanges& changes) {
    const auto watched = folders_.find(event.wd);
    // Taking a watch off leaves its queued events and an IN_IGNORED behind; with the entry erased
    // they are dropped here.
    if (watched == folders_.end()) return;
    // A copy, since the erase below destroys the string in the map before it is pushed onto the
    // missing.
    const std::string folder = watched->second;
    if (std::find(changes.folders.begin(), changes.folders.end(), folder) == changes.folders.end())
      changes.folders.push_back(folder);
    // A folder gone (removed, unmounted) is watched again once it is back.
    if ((event.mask & IN_IGNORED) != 0) {
      folders_.erase(watched);
      missing_.push_back(folder);
    }
  }

  bool MountsChanged() const {
    if (mounts_ < 0) return false;
    pollfd table{mounts_, POLLPRI, 0};
    // The zero timeout makes poll answer at once.
    return ::poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR)) != 0;
  }

  int inotify_;
  int mounts_;
  std::map<int, std::string> folders_;
  std::vector<std::string> missing_;
};

std::string UserName() {
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? entry->pw_name : "";
}

}  // namespace

void FolderWatch::Watch(const std::string& purpose, const std::vector<std::string>& folders) {
  purposes_[purpose] = folders;
  std::set<std::string> all;
  // With A and B under one purpose and B and C under another, A, B and C are watched; emptying the
  // first still leaves B.
  for (const auto& [name, watched] : purposes_) all.insert(watched.begin(), watched.end());
  WatchFolders({all.begin(), all.end()});
}

std::unique_ptr<FolderWatch> OpenFolderWatch() {
  const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) return OpenPollingFolderWatch();
  // A failed open passes -1, and folders are then watched without word of mounts.
  return std::make_unique<NotifiedFolderWatch>(inotify, ::open(kMountTable, O_RDONLY | O_CLOEXEC));
}

std::unique_ptr<FolderWatch> OpenPollingFolderWatch() { return std::make_unique<PollingFolderWatch>(); }

std::vector<std::string> MountPlaces() {
  std::vector<std::string> places;
  // Set but empty counts as set and gives no places; "/a::/b" gives /a and /b.
  if (const char* named = std::getenv(kMountPlacesVariable); named != nullptr) {
    std::istringstream list(named);
    for (std::string place; std::getline(list, place, ':');) {
      if (!place.empty()) places.push_back(place);
    }
    return places;
  }
  const std::string user = UserName();
  // Without a user name only /mnt is left.
  if (!user.empty()) {
    places.push_back("/media/" + user);
    places.push_back("/run/media/" + user);
  }
  places.push_back("/mnt");
  return places;
}

}  // namespace pacery
