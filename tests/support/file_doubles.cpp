#include "support/file_doubles.h"

namespace pacery::testing {

namespace {

int RecordSize(std::string_view name) { return name == "RACES.RUN" ? 21 : 6; }
bool IsDataFile(std::string_view name) { return name == "PACERY.RUN" || name == "RACES.RUN"; }

class RecordingFile : public PassingFile {
 public:
  RecordingFile(std::unique_ptr<File> inner, RecordingFileSystem& owner, std::string name)
      : PassingFile(std::move(inner)), owner_(owner), name_(std::move(name)) {}
  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    owner_.reads.push_back({name_, offset, length});
    return PassingFile::ReadAt(offset, length, out);
  }
  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    if (IsDataFile(name_)) Record(offset, bytes);
    return PassingFile::WriteAt(offset, bytes);
  }

 private:
  void Record(std::int64_t offset, std::string_view bytes) {
    if (!wrote_) ++owner_.write_openings;
    wrote_ = true;
    // Records that follow one another may go out in one write: each is recorded alone.
    const std::size_t size = static_cast<std::size_t>(RecordSize(name_));
    const int first = static_cast<int>(offset / RecordSize(name_)) + 1;
    for (std::size_t at = 0; at < bytes.size(); at += size) {
      owner_.writes.push_back({name_, first + static_cast<int>(at / size), std::string(bytes.substr(at, size))});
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
  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    if (owner_.Allow(error_)) return PassingFile::WriteAt(offset, bytes);
    if (owner_.TearThisWrite()) inner_->WriteAt(offset, bytes.substr(0, bytes.size() / 2));
    return false;
  }
  bool Append(std::string_view bytes) override { return owner_.Allow(error_) && PassingFile::Append(bytes); }
  bool Sync() override { return owner_.Allow(error_) && PassingFile::Sync(); }
  // Refused, a replacement is never closed, so never put in place.
  bool Close() override { return (!close_commits_ || owner_.Allow(error_)) && PassingFile::Close(); }

 private:
  FaultyFileSystem& owner_;
  bool close_commits_;
};

}  // namespace

std::unique_ptr<File> RecordingFileSystem::Open(std::string_view name, OpenMode mode, std::string& error) {
  auto file = inner_.Open(name, mode, error);
  if (!file) return nullptr;
  return std::make_unique<RecordingFile>(std::move(file), *this, std::string(name));
}

std::unique_ptr<File> ReadOnlyFileSystem::Open(std::string_view name, OpenMode mode, std::string& error) {
  if (mode != OpenMode::ReadOnly) {
    error = "cannot open " + std::string(name) + ": Permission denied";
    return nullptr;
  }
  return inner_.Open(name, mode, error);
}

std::unique_ptr<File> ReadOnlyFileSystem::OpenReplacement(std::string_view name, std::string& error) {
  error = "cannot open " + std::string(name) + ": Permission denied";
  return nullptr;
}

bool ReadOnlyFileSystem::Remove(std::string_view name, std::string& error) {
  error = "cannot remove " + std::string(name) + ": Permission denied";
  return false;
}

void FaultyFileSystem::FailAfter(int count, std::string message) {
  budget_ = count;
  stopped_ = false;
  tear_ = false;
  message_ = std::move(message);
}

void FaultyFileSystem::StopAfter(int count) {
  FailAfter(count, "stopped");
  stopped_ = true;
  tear_ = true;
}

bool FaultyFileSystem::TearThisWrite() {
  const bool tear = tear_now_;
  tear_now_ = false;
  return tear;
}

bool FaultyFileSystem::Allow(std::string& error) {
  ++operations_;
  tear_now_ = false;
  if (budget_ < 0) return true;
  if (budget_ > 0) {
    --budget_;
    return true;
  }
  // Only the operation that meets the stop may tear; nothing after it reaches the disk.
  tear_now_ = tear_;
  tear_ = false;
  error = message_;
  return false;
}

void FaultyFileSystem::RefuseWrites(std::string name, std::string reason) {
  refused_name_ = std::move(name);
  refused_reason_ = std::move(reason);
}

std::unique_ptr<File> FaultyFileSystem::Open(std::string_view name, OpenMode mode, std::string& error) {
  if (mode != OpenMode::ReadOnly && (budget_ == 0 || name == refused_name_)) {
    error = "cannot open " + std::string(name) + ": " + (budget_ == 0 ? message_ : refused_reason_);
    return nullptr;
  }
  auto file = inner_.Open(name, mode, error);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this);
}

std::unique_ptr<File> FaultyFileSystem::OpenReplacement(std::string_view name, std::string& error) {
  if (budget_ == 0 || name == refused_name_) {
    error = "cannot open " + std::string(name) + ": " + (budget_ == 0 ? message_ : refused_reason_);
    return nullptr;
  }
  auto file = inner_.OpenReplacement(name, error);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this, true);
}

bool FaultyFileSystem::Remove(std::string_view name, std::string& error) {
  if (stopped_ && budget_ == 0) {
    error = "cannot remove " + std::string(name) + ": " + message_;
    return false;
  }
  return inner_.Remove(name, error);
}

}  // namespace pacery::testing
