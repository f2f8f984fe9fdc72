// Writes zip files for the tests through libzip, members stored or deflated as Strava's are;
// writes crafted zips by hand, far more unpacked than packed; opens a zip to read it.
#pragma once

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import/zip_archive.h"
#include "platform/files.h"

namespace pacery {

using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// The zip of `members` (name, bytes) at `path`; false when libzip could not write it.
inline bool WriteZip(const std::string& path, const ZipMembers& members) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) return false;
  bool written = true;
  for (const auto& [name, bytes] : members) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      if (source != nullptr) zip_source_free(source);
      written = false;
    }
  }
  // The buffers are read only now, at closing.
  return zip_close(zip) == 0 && written;
}

// A member made of `pattern` said `times` over, as a crafted zip holds one: far more bytes
// unpacked than the zip's own size.
struct RepeatedMember {
  std::string name;
  std::string pattern;
  std::uint64_t times = 0;
  std::string head = {};  // the bytes before the first pattern (a CSV's header)
};

namespace zip_detail {

inline void Little(std::string& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Raw deflate of the pattern repeated: one block of many patterns, flushed whole so that it
// stands on its own, written again and again, then an empty last block. Writing it costs
// what the packed bytes cost, not what they unpack to.
struct Deflated {
  std::string bytes;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

inline Deflated DeflateRepeated(const std::string& head, const std::string& pattern, std::uint64_t times) {
  constexpr std::uint64_t kBlockBytes = 1 << 20;
  const std::uint64_t kPatternsPerBlock =
      std::max<std::uint64_t>(1, kBlockBytes / std::max<std::size_t>(1, pattern.size()));
  Deflated out;
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const auto squeeze = [&z](std::string input, int flush) {
    std::string packed(deflateBound(&z, input.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, flush);
    packed.resize(packed.size() - z.avail_out);
    return packed;
  };
  out.bytes = squeeze(head, Z_FULL_FLUSH);
  out.crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
  out.size = head.size();
  std::string block_text;
  for (std::uint64_t i = 0; i < std::min(times, kPatternsPerBlock); ++i) block_text += pattern;
  const std::string block = squeeze(block_text, Z_FULL_FLUSH);
  const std::uint32_t block_crc =
      crc32(0, reinterpret_cast<const Bytef*>(block_text.data()), static_cast<uInt>(block_text.size()));
  std::uint64_t left = times;
  for (; left >= kPatternsPerBlock; left -= kPatternsPerBlock) {
    out.bytes += block;
    out.crc = crc32_combine(out.crc, block_crc, static_cast<z_off_t>(block_text.size()));
    out.size += block_text.size();
  }
  std::string tail;
  for (std::uint64_t i = 0; i < left; ++i) tail += pattern;
  out.bytes += squeeze(tail, Z_FINISH);
  out.crc = crc32_combine(
      out.crc, crc32(0, reinterpret_cast<const Bytef*>(tail.data()), static_cast<uInt>(tail.size())),
      static_cast<z_off_t>(tail.size()));
  out.size += tail.size();
  deflateEnd(&z);
  return out;
}

}  // namespace zip_detail

// The zip of `members` at `path`, written by hand (local headers, central directory, end
// record) around deflate streams made as above; each must unpack to less than 4 GB.
inline bool WriteRepeatedZip(const std::string& path, const std::vector<RepeatedMember>& members) {
  using zip_detail::Little;
  std::string zip;
  std::string directory;
  for (const RepeatedMember& member : members) {
    const zip_detail::Deflated data = zip_detail::DeflateRepeated(member.head, member.pattern, member.times);
    if (data.size >= (1ull << 32) || data.bytes.size() >= (1ull << 32)) return false;
    const std::uint64_t offset = zip.size();
    std::string common;
    Little(common, 20, 2);    // version needed
    Little(common, 0, 2);     // flags
    Little(common, 8, 2);     // deflate
    Little(common, 0, 2);     // time
    Little(common, 0x21, 2);  // 1980-01-01
    Little(common, data.crc, 4);
    Little(common, data.bytes.size(), 4);
    Little(common, data.size, 4);
    Little(common, member.name.size(), 2);
    Little(common, 0, 2);  // extra field
    Little(zip, 0x04034b50, 4);
    zip += common + member.name + data.bytes;
    Little(directory, 0x02014b50, 4);
    Little(directory, 20, 2);  // made by
    directory += common;
    Little(directory, 0, 2);  // comment
    Little(directory, 0, 2);  // disk
    Little(directory, 0, 2);  // internal attributes
    Little(directory, 0, 4);  // external attributes
    Little(directory, offset, 4);
    directory += member.name;
  }
  const std::uint64_t directory_at = zip.size();
  zip += directory;
  Little(zip, 0x06054b50, 4);
  Little(zip, 0, 4);
  Little(zip, members.size(), 2);
  Little(zip, members.size(), 2);
  Little(zip, directory.size(), 4);
  Little(zip, directory_at, 4);
  Little(zip, 0, 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(zip.data(), static_cast<std::streamsize>(zip.size()));
  return static_cast<bool>(out.flush());
}

// A zip on disk opened for reading, with the file it reads from; `zip` null when it did not
// open, with why in `error`.
struct OpenedZip {
  std::unique_ptr<File> file;
  std::unique_ptr<ZipArchive> zip;
  std::string error;
};

inline OpenedZip OpenZip(const std::string& folder, const std::string& name) {
  DiskFileSystem files(folder);
  OpenedZip opened;
  Result<std::unique_ptr<File>> file = files.Open(name, OpenMode::ReadOnly);
  opened.error = file.Reason();
  if (file.ok()) {
    opened.file = std::move(*file);
    Result<std::unique_ptr<ZipArchive>> zip = ZipArchive::Open(*opened.file);
    if (zip.ok()) opened.zip = std::move(*zip);
    opened.error = zip.Reason();
  }
  return opened;
}

}  // namespace pacery
