/*
 * Serves reads from memory when the directory lacks a file. WithBuiltinFiles asks the inner file
 * system first, then looks the name up by exact match and wraps the bytes in a read-only File.
 */
#include "platform/builtin_files.h"

#include <algorithm>
#include <string>

namespace pacery {

namespace {

// A built-in copy opened for reading.
class BuiltinCopyFile : public File {
 public:
  explicit BuiltinCopyFile(std::string_view bytes) : bytes_(bytes) {}
  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    out.clear();
    if (offset < 0) return false;
    // The start is held at the end of the bytes, since substr throws beyond it: with 10 bytes,
    // offset 8 and length 5 give 2 bytes, and offset 20 gives none.
    const auto start =
        static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(bytes_.size())));
    out = std::string(bytes_.substr(start, length));
    return true;
  }
  bool WriteAt(std::int64_t, std::string_view) override { return ReadOnly(); }
  bool Append(std::string_view) override { return ReadOnly(); }
  bool Sync() override { return true; }
  bool Close() override { return true; }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  bool ReadOnly() {
    error_ = "a built-in file cannot be written";
    return false;
  }
  // A view, so the bytes must outlive this file.
  std::string_view bytes_;
};

}  // namespace

std::optional<std::string_view> BuiltinCopy(std::string_view name) {
  for (const BuiltinFile& file : BuiltinFiles()) {
    if (file.name == name) return file.bytes;
  }
  return std::nullopt;
}

std::unique_ptr<File> WithBuiltinFiles::Open(std::string_view name, OpenMode mode, std::string& error) {
  if (mode == OpenMode::ReadOnly && !inner_.Exists(name)) {
    if (const auto copy = BuiltinCopy(name)) return std::make_unique<BuiltinCopyFile>(*copy);
  }
  return inner_.Open(name, mode, error);
}

bool WithBuiltinFiles::Exists(std::string_view name) {
  return inner_.Exists(name) || BuiltinCopy(name).has_value();
}

}  // namespace pacery
