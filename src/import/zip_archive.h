// A zip file, as Strava sends a bulk export, read through libzip from a platform File: the
// names of its members and each member's bytes unpacked on the way. As with gzip, a member
// that unpacks to more than kMostUnpackedBytes is refused, so a small file cannot unpack
// without end; a zip inside the zip is a member like any other and is never opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/byte_source.h"
#include "platform/status.h"

namespace pacery {

class File;

class ZipArchive {
 public:
  static constexpr std::uint64_t kMostUnpackedBytes = 64ull << 20;

  // A failure when `file` is not a zip that reads. The file must outlive the archive.
  static Result<std::unique_ptr<ZipArchive>> Open(File& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The members that are files, not folders, by their full names inside the zip.
  const std::vector<std::string>& Names() const { return names_; }
  // The bytes of the member of that name; a failure when it cannot be opened.
  Result<std::unique_ptr<ByteSource>> Member(std::string_view name,
                                             std::uint64_t most_unpacked = kMostUnpackedBytes);

  struct Handle;  // libzip's archive and the File behind it, kept out of this header

 private:
  explicit ZipArchive(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
  std::vector<std::string> names_;
};

}  // namespace pacery
