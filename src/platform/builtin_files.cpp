/*
 * Puts the compiled-in files behind another file system. A name that one lacks, opened for reading
 * only, gets a File over the built-in bytes, which refuses writes; every other open goes to the
 * inner file system.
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
  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    if (offset < 0) return Result<std::string>::Failure("a built-in file has nothing before its start");
    // An offset past the end is brought back to it, because substr throws beyond the size: with 10
    // bytes, offset 12 starts at 10 and reads nothing.
    const auto start =
        static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(bytes_.size())));
    return std::string(bytes_.substr(start, length));
  }
  Status WriteAt(std::int64_t, std::string_view) override { return ReadOnly(); }
  Status Append(std::string_view) override { return ReadOnly(); }
  Status Sync() override { return {}; }
  Status Close() override { return {}; }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  static Status ReadOnly() { return Status::Failure("a built-in file cannot be written"); }
  std::string_view bytes_;
};

}  // namespace

std::optional<std::string_view> BuiltinCopy(std::string_view name) {
  for (const BuiltinFile& file : BuiltinFiles()) {
    if (file.name == name) return file.bytes;
  }
  return std::nullopt;
}

Result<std::unique_ptr<File>> WithBuiltinFiles::Open(std::string_view name, OpenMode mode) {
  // Asks whether the file exists rather than whether it opens, so a file that is there but cannot
  // be opened reports its failure instead of being hidden by the copy.
  if (mode == OpenMode::ReadOnly && !inner_.Exists(name)) {
    if (const auto copy = BuiltinCopy(name))
      return std::unique_ptr<File>(std::make_unique<BuiltinCopyFile>(*copy));
  }
  return inner_.Open(name, mode);
}

bool WithBuiltinFiles::Exists(std::string_view name) {
  return inner_.Exists(name) || BuiltinCopy(name).has_value();
}

}  // namespace pacery
