/*
 * Lets a test watch, refuse or break file access, or read from a tree held in memory. The
 * recording and faulty file systems wrap the files they open in objects that report back to them,
 * so the file system must outlive its open files. Faulty files put each write, append and sync to
 * their owner's Allow, which spends one budget shared by all of them, while reads go through
 * unasked. The read-only one refuses at the open, before the inner file system is reached. The
 * tree in memory is a map from full path to node, and its lookups go through Find, which follows
 * links.
 */
#include "support/file_doubles.h"

#include <algorithm>

namespace pacery::testing {

namespace {

constexpr const char* kReadOnly = "Read-only file system";

// The names along an absolute path, the empty ones of "//" and a last "/" left out.
std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  // A missing slash makes find return npos, which min turns into the path's end, so the last name
  // is taken and the step past it ends the loop. "/a//b" has slashes at 0, 2 and 3: the empty
  // stretches at 0 and 3 are skipped, leaving "a" and "b".
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at) parts.emplace_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

Status Failure(std::string_view what, std::string_view name, std::string_view reason) {
  return Status::Failure(std::string(what) + " " + std::string(name) + ": " + std::string(reason));
}

// Reads straight from the node's content by reference, so the file must not outlive the file
// system that opened it. Paths added later do not disturb it, as a std::map never moves its
// elements.
class MemoryFile : public File {
 public:
  MemoryFile(const std::string& bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}
  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    // An offset at or past the end gives an empty string and not an error; without the test,
    // substr would throw for an offset beyond the end. A length that runs over the end is cut
    // there.
    return offset < Size() ? bytes_.substr(static_cast<std::size_t>(offset), length) : std::string();
  }
  Status WriteAt(std::int64_t, std::string_view) override { return Refuse(); }
  Status Append(std::string_view) override { return Refuse(); }
  Status Sync() override { return {}; }
  Status Close() override { return {}; }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  Status Refuse() const { return Failure("cannot write", name_, kReadOnly); }
  const std::string& bytes_;
  std::string name_;
};

// Every name but RACES.RUN gets 6, so the answer means something only for names that IsDataFile
// accepts.
int RecordSize(std::string_view name) { return name == "RACES.RUN" ? 21 : 6; }
bool IsDataFile(std::string_view name) { return name == "PACERY.RUN" || name == "RACES.RUN"; }

class RecordingFile : public PassingFile {
 public:
  RecordingFile(std::unique_ptr<File> inner, RecordingFileSystem& owner, std::string name)
      : PassingFile(std::move(inner)), owner_(owner), name_(std::move(name)) {}
  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    // Noted before the read is made and for files of any name, with the length asked for, which
    // may be more than the read returns.
    owner_.reads.push_back({name_, offset, length});
    return PassingFile::ReadAt(offset, length);
  }
  Status WriteAt(std::int64_t offset, std::string_view bytes) override {
    // Recorded before the inner write, so a write that then fails is listed too. Append is not
    // overridden here, so appended bytes do not appear among the writes.
    if (IsDataFile(name_)) Record(offset, bytes);
    return PassingFile::WriteAt(offset, bytes);
  }

 private:
  void Record(std::int64_t offset, std::string_view bytes) {
    // Counts this opening at its first recorded write only; a data file opened and merely read
    // adds nothing.
    if (!wrote_) ++owner_.write_openings;
    wrote_ = true;
    // Records that follow one another may go out in one write: each is recorded alone.
    const std::size_t size = static_cast<std::size_t>(RecordSize(name_));
    // Record numbers start at 1: a write of 42 bytes at offset 42 of RACES.RUN starts at 42 / 21 +
    // 1 = 3 and is listed as records 3 and 4. A last piece shorter than a record is listed as it
    // is.
    const int first = static_cast<int>(offset / RecordSize(name_)) + 1;
    for (std::size_t at = 0; at < bytes.size(); at += size) {
      owner_.writes.push_back(
          {name_, first + static_cast<int>(at / size), std::string(bytes.substr(at, size))});
    }
  }
  RecordingFileSystem& owner_;
  std::string name_;
  bool wrote_ = false;
};

class FaultyFile : public PassingFile {
 public:
  // A file whose close puts it in place (a replacement) counts that close as a write.
  FaultyFile(std::unique_ptr<File> inner, FaultyFileSystem& owner, bool close_commits = false)
      : PassingFile(std::move(inner)), owner_(owner), close_commits_(close_commits) {}
  Status WriteAt(std::int64_t offset, std::string_view bytes) override {
    const Status allowed = owner_.Allow();
    if (allowed.ok()) return PassingFile::WriteAt(offset, bytes);
    // A 6-byte record leaves its first 3 bytes behind. The result of this half write is dropped,
    // as the caller must see the refusal either way. TearThisWrite has to follow Allow, which sets
    // its answer.
    if (owner_.TearThisWrite()) (void)inner_->WriteAt(offset, bytes.substr(0, bytes.size() / 2));
    return allowed;
  }
  Status Append(std::string_view bytes) override {
    // A refused append leaves nothing behind, even when it is the operation that meets the stop;
    // only WriteAt tears.
    const Status allowed = owner_.Allow();
    return allowed.ok() ? PassingFile::Append(bytes) : allowed;
  }
  Status Sync() override {
    const Status allowed = owner_.Allow();
    return allowed.ok() ? PassingFile::Sync() : allowed;
  }
  // Refused, a replacement is never closed, so never put in place.
  Status Close() override {
    // An ordinary file's close is neither counted nor refused, so it still succeeds once the
    // budget is spent.
    const Status allowed = close_commits_ ? owner_.Allow() : Status();
    return allowed.ok() ? PassingFile::Close() : allowed;
  }

 private:
  FaultyFileSystem& owner_;
  bool close_commits_;
};

}  // namespace

Result<std::unique_ptr<File>> RecordingFileSystem::Open(std::string_view name, OpenMode mode) {
  auto file = inner_.Open(name, mode);
  if (!file.ok()) return file;
  return std::unique_ptr<File>(std::make_unique<RecordingFile>(std::move(*file), *this, std::string(name)));
}

Result<std::unique_ptr<File>> ReadOnlyFileSystem::Open(std::string_view name, OpenMode mode) {
  // Refused before the inner file system is asked, so an open that would create the file leaves no
  // trace.
  if (mode != OpenMode::ReadOnly) return Failure("cannot open", name, "Permission denied");
  return inner_.Open(name, mode);
}

Result<std::unique_ptr<File>> ReadOnlyFileSystem::OpenReplacement(std::string_view name) {
  return Failure("cannot open", name, "Permission denied");
}

Status ReadOnlyFileSystem::Remove(std::string_view name) {
  return Failure("cannot remove", name, "Permission denied");
}

void FaultyFileSystem::FailAfter(int count, std::string message) {
  // Starts a new budget and undoes an earlier StopAfter, so removals work again. The count of
  // operations so far and the name given to RefuseWrites are kept.
  budget_ = count;
  stopped_ = false;
  tear_ = false;
  message_ = std::move(message);
}

void FaultyFileSystem::StopAfter(int count) {
  FailAfter(count, "stopped");
  // Set after FailAfter, which clears both flags; the other way round the stop would neither block
  // removals nor tear a write.
  stopped_ = true;
  tear_ = true;
}

bool FaultyFileSystem::TearThisWrite() {
  const bool tear = tear_now_;
  tear_now_ = false;
  return tear;
}

Status FaultyFileSystem::Allow() {
  // Refused operations are counted as well. With FailAfter(2) the budget goes 2, 1, 0 over two
  // successes, the third call fails, and the budget then stays at 0 until it is set anew; a
  // negative budget is no limit.
  ++operations_;
  // Drops a tear left unclaimed when a sync or an append met the stop, so that a later write is
  // not torn in its place.
  tear_now_ = false;
  if (budget_ < 0) return {};
  if (budget_ > 0) {
    --budget_;
    return {};
  }
  // Only the operation that meets the stop may tear; nothing after it reaches the disk.
  tear_now_ = tear_;
  tear_ = false;
  return Status::Failure(message_);
}

Status FaultyFileSystem::SyncDirectory() {
  const Status allowed = Allow();
  return allowed.ok() ? inner_.SyncDirectory() : allowed;
}

Status FaultyFileSystem::MoveInto(std::string_view name, std::string_view folder) {
  const Status allowed = Allow();
  return allowed.ok() ? inner_.MoveInto(name, folder) : allowed;
}

void FaultyFileSystem::RefuseWrites(std::string name, std::string reason) {
  // Holds one name at a time: a second call replaces the first. Heal does not lift this refusal,
  // since it resets only the budget.
  refused_name_ = std::move(name);
  refused_reason_ = std::move(reason);
}

Result<std::unique_ptr<File>> FaultyFileSystem::Open(std::string_view name, OpenMode mode) {
  // An open spends nothing from the budget, but at 0 it is refused at once, even if no write has
  // failed yet. The budget's message then wins over the reason kept for the refused name.
  if (mode != OpenMode::ReadOnly && (budget_ == 0 || name == refused_name_)) {
    return Failure("cannot open", name, budget_ == 0 ? message_ : refused_reason_);
  }
  auto file = inner_.Open(name, mode);
  if (!file.ok()) return file;
  return std::unique_ptr<File>(std::make_unique<FaultyFile>(std::move(*file), *this));
}

Result<std::unique_ptr<File>> FaultyFileSystem::OpenReplacement(std::string_view name) {
  if (budget_ == 0 || name == refused_name_) {
    return Failure("cannot open", name, budget_ == 0 ? message_ : refused_reason_);
  }
  auto file = inner_.OpenReplacement(name);
  if (!file.ok()) return file;
  return std::unique_ptr<File>(std::make_unique<FaultyFile>(std::move(*file), *this, true));
}

void FaultyFileSystem::HoldElsewhere(int times, long pid) {
  held_times_ = times;
  holder_ = pid;
}

Result<std::unique_ptr<LogHold>> FaultyFileSystem::HoldLog(LockKind) {
  // Success with a null pointer means no hold was taken, so callers must accept an empty one.
  // After HoldElsewhere(2, 41) two calls fail naming process 41 and the third succeeds.
  if (held_times_ == 0) return std::unique_ptr<LogHold>();
  --held_times_;
  std::string held(kHeldNotice);
  if (holder_ > 0) held += " (PROCESS " + std::to_string(holder_) + ")";
  return Status::Failure(held);
}

Status FaultyFileSystem::Remove(std::string_view name) {
  // Needs both conditions: after FailAfter a removal still passes, and after Heal it passes again
  // although stopped_ stays set. Removals are never counted.
  if (stopped_ && budget_ == 0) return Failure("cannot remove", name, message_);
  return inner_.Remove(name);
}

// With the root stored under the empty path, a child's key is always its folder's key, "/" and its
// name, at the top level too.
MemoryFileSystem::MemoryFileSystem() { nodes_[""] = Node{Kind::Folder, {}, {}, next_id_++}; }

MemoryFileSystem::Node& MemoryFileSystem::Add(const std::string& path, Kind kind, std::string content) {
  std::string folder;
  const std::vector<std::string> parts = PathParts(path);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    folder += "/" + parts[i];
    if (!nodes_.contains(folder)) nodes_[folder] = Node{Kind::Folder, {}, {}, next_id_++};
  }
  // Adding a path again replaces its node, which clears a denial and gives it a new id. The path
  // must name something below the root, as the last part is taken without a test.
  Node& node = nodes_[folder + "/" + parts.back()];
  node = Node{kind, std::move(content), {}, next_id_++};
  return node;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes) {
  Add(path, Kind::File, std::move(bytes));
}
void MemoryFileSystem::AddFolder(const std::string& path) { Add(path, Kind::Folder, {}); }
void MemoryFileSystem::AddLink(const std::string& path, std::string target) {
  Add(path, Kind::Link, std::move(target));
}
void MemoryFileSystem::Deny(const std::string& path, std::string reason) {
  // The path must already have been added, spelled as its key, or at() throws. A link is not
  // followed here, and a denial set on the link itself has no effect, because Find passes on to
  // its target.
  nodes_.at(path).denied = std::move(reason);
}

MemoryFileSystem::Nodes::const_iterator MemoryFileSystem::Find(std::string_view name,
                                                               std::string& reason) const {
  constexpr int kMostLinks = 40;  // as many as Linux follows
  std::vector<std::string> ahead = PathParts(name);
  // Reversed, the names still to walk form a stack with the next one at the back. For "/x/l/f"
  // with l a link to "/d/e", the stack after l is f, e, d, so the walk goes on from the root to
  // "/d/e/f".
  std::reverse(ahead.begin(), ahead.end());
  auto at = nodes_.find("");
  int links = 0;
  while (!ahead.empty()) {
    // Tested only while names remain, so a path may end at a file but not pass through one.
    if (at->second.kind != Kind::Folder) {
      reason = "Not a directory";
      return nodes_.end();
    }
    const auto next = nodes_.find(at->first + "/" + ahead.back());
    ahead.pop_back();
    if (next == nodes_.end()) {
      reason = "No such file or directory";
      return nodes_.end();
    }
    if (next->second.kind != Kind::Link) {
      at = next;
      continue;
    }
    // The 40th link is still followed and the 41st ends the walk, which is what stops links that
    // lead to each other from looping forever.
    if (++links > kMostLinks) {
      reason = "Too many levels of symbolic links";
      return nodes_.end();
    }
    // The rest of the path goes on from where the link leads.
    std::vector<std::string> target = PathParts(next->second.content);
    ahead.insert(ahead.end(), target.rbegin(), target.rend());
    at = nodes_.find("");
  }
  return at;
}

Result<std::unique_ptr<File>> MemoryFileSystem::Open(std::string_view name, OpenMode mode) {
  if (mode != OpenMode::ReadOnly) return Failure("cannot open", name, kReadOnly);
  std::string reason;
  const auto found = Find(name, reason);
  // Find leaves the reason empty when it succeeds, so a reason set from here on is this method's
  // own. Being a folder is reported ahead of a denial.
  if (found != nodes_.end() && found->second.kind == Kind::Folder) reason = "Is a directory";
  if (found != nodes_.end() && reason.empty()) reason = found->second.denied;
  if (!reason.empty()) return Failure("cannot open", name, reason);
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(found->second.content, std::string(name)));
}

bool MemoryFileSystem::Exists(std::string_view name) {
  std::string ignored;
  // A link whose target is missing does not exist by this test, while a denied file does.
  return Find(name, ignored) != nodes_.end();
}

Status MemoryFileSystem::Remove(std::string_view name) { return Failure("cannot remove", name, kReadOnly); }

Result<PathStatus> MemoryFileSystem::Stat(std::string_view name) {
  std::string reason;
  const auto found = Find(name, reason);
  if (found == nodes_.end()) return Failure("cannot read", name, reason);
  PathStatus status;
  // Find never ends on a link, so whatever is not a file here is a folder. Two links to one file
  // report the same node, and a denial is not looked at.
  status.kind = found->second.kind == Kind::File ? PathKind::File : PathKind::Folder;
  status.device = 1;
  status.node = found->second.id;
  return status;
}

Result<std::vector<std::string>> MemoryFileSystem::ListFolder(std::string_view name) {
  std::string reason;
  const auto found = Find(name, reason);
  if (found != nodes_.end() && found->second.kind != Kind::Folder) reason = "Not a directory";
  if (found != nodes_.end() && reason.empty()) reason = found->second.denied;
  if (!reason.empty()) return Failure("cannot read", name, reason);
  std::vector<std::string> names;
  // The entries are the paths one name below the folder's, in the map's order.
  const std::string prefix = found->first + "/";
  // Keys that share the prefix stand together in the map, so the first one without it ends the
  // list. For "/a", the keys "/a/b", "/a/b/c" and "/a/d" give b and d. The prefix comes from the
  // node found, so a folder reached through a link lists its target's entries.
  for (auto it = nodes_.upper_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
    const std::string_view rest = std::string_view(it->first).substr(prefix.size());
    if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

Result<std::unique_ptr<File>> MemoryFileSystem::OpenReplacement(std::string_view name) {
  return Failure("cannot open", name, kReadOnly);
}

Result<std::unique_ptr<File>> MemoryFileSystem::OpenPrinter() { return Status::Failure("no printer"); }

}  // namespace pacery::testing
