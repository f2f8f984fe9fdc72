// Stand-ins around a real file system for tests: one that records every read (to see how a
// file is read, block by block), and one whose files can only be read, the way a
// write-protected file behaves for a user who is not root.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pacery::testing {

// Passes every call to an inner file and lets a hook see each read.
class PassingFile : public File {
 public:
  explicit PassingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}
  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    return Pass(inner_->ReadAt(offset, length, out));
  }
  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    return Pass(inner_->WriteAt(offset, bytes));
  }
  bool Append(std::string_view bytes) override { return Pass(inner_->Append(bytes)); }
  bool Sync() override { return Pass(inner_->Sync()); }
  bool Close() override { return Pass(inner_->Close()); }
  std::int64_t Size() override { return inner_->Size(); }

 protected:
  bool Pass(bool ok) {
    if (!ok) error_ = inner_->Error();
    return ok;
  }
  std::unique_ptr<File> inner_;
};

struct FileRead {
  std::string name;
  std::int64_t offset = 0;
  std::size_t length = 0;
  bool operator==(const FileRead&) const = default;
};

class RecordingFileSystem : public FileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

  std::vector<FileRead> reads;

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) override {
    auto file = inner_.Open(name, mode, error);
    if (!file) return nullptr;
    return std::make_unique<RecordingFile>(std::move(file), *this, std::string(name));
  }
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  bool Remove(std::string_view name, std::string& error) override { return inner_.Remove(name, error); }
  std::unique_ptr<File> OpenPrinter(std::string& error) override { return inner_.OpenPrinter(error); }
  bool SyncDirectory(std::string& error) override { return inner_.SyncDirectory(error); }

 private:
  class RecordingFile : public PassingFile {
   public:
    RecordingFile(std::unique_ptr<File> inner, RecordingFileSystem& owner, std::string name)
        : PassingFile(std::move(inner)), owner_(owner), name_(std::move(name)) {}
    bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
      owner_.reads.push_back({name_, offset, length});
      return PassingFile::ReadAt(offset, length, out);
    }

   private:
    RecordingFileSystem& owner_;
    std::string name_;
  };
  FileSystem& inner_;
};

// Every file may be read, none written, created or removed.
class ReadOnlyFileSystem : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& inner) : inner_(inner) {}

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode, std::string& error) override {
    if (mode != OpenMode::ReadOnly) {
      error = "cannot open " + std::string(name) + ": Permission denied";
      return nullptr;
    }
    return inner_.Open(name, mode, error);
  }
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  bool Remove(std::string_view name, std::string& error) override {
    error = "cannot remove " + std::string(name) + ": Permission denied";
    return false;
  }
  std::unique_ptr<File> OpenPrinter(std::string& error) override { return inner_.OpenPrinter(error); }
  bool SyncDirectory(std::string& error) override { return inner_.SyncDirectory(error); }

 private:
  FileSystem& inner_;
};

}  // namespace pacery::testing
