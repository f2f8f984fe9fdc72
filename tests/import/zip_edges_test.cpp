// The zip reader at its edges: the unpack limit exactly and one byte past it (and gzip's the
// same), and every kind of entry a zip can hold: folders, empty files, stored and deflated
// members, an encrypted one, a link, a zip inside, a name with a path and one no activity has.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <map>

#include "import/byte_source.h"
#include "import/import_files.h"
#include "import/zip_archive.h"
#include "platform/files.h"
#include "support/session.h"
#include "zip_builder.h"

namespace pacery {
namespace {

// A source's bytes up to its end, or up to its failure with why it stopped.
struct Drained {
  std::string bytes;
  Status read;
};
Drained Drain(ByteSource& source) {
  Drained drained;
  std::string_view piece;
  while ((drained.read = source.Next(piece)).ok() && !piece.empty()) drained.bytes += piece;
  return drained;
}

TEST(ZipEdges, AMemberUnpacksToItsLimitExactlyAndNotAByteMore) {
  constexpr std::uint64_t kLimit = 100'000;
  testing::TempDir dir;
  ASSERT_TRUE(WriteZip(dir.Path() + "/z.zip", {{"at.gpx", std::string(kLimit, 'a')},
                                               {"past.gpx", std::string(kLimit + 1, 'a')},
                                               {"under.gpx", std::string(kLimit - 1, 'a')}}));
  const OpenedZip opened = OpenZip(dir.Path(), "z.zip");
  const auto& zip = opened.zip;
  ASSERT_NE(zip, nullptr) << opened.error;
  for (const auto& [name, whole] : {std::pair{"under.gpx", true}, {"at.gpx", true}, {"past.gpx", false}}) {
    const auto member = zip->Member(name, kLimit);
    ASSERT_TRUE(member.ok()) << name << member.Reason();
    const Drained drained = Drain(**member);
    if (whole) {
      EXPECT_EQ(drained.read, Status()) << name << ": " << drained.read.Reason();
      EXPECT_EQ(drained.bytes.size(), std::string_view(name) == "at.gpx" ? kLimit : kLimit - 1) << name;
    } else {
      EXPECT_EQ(drained.read, Status::Failure("zip: unpacks to more than 0 MB")) << name;
      EXPECT_LE(drained.bytes.size(), kLimit) << name;
    }
  }
  EXPECT_EQ(ZipArchive::kMostUnpackedBytes, 64u << 20);
}

std::string Gzipped(const std::string& bytes) {
  std::string packed(compressBound(bytes.size()) + 64, '\0');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(packed.size() - z.avail_out);
  deflateEnd(&z);
  return packed;
}

TEST(ZipEdges, GzipUnpacksToItsLimitExactlyAndNotAByteMore) {
  constexpr std::uint64_t kLimit = 100'000;
  for (const auto& [size, whole] : {std::pair{kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}}) {
    const std::string packed = Gzipped(std::string(size, 'a'));
    MemorySource source(packed);
    GzipSource gzip(source, kLimit);
    const Drained drained = Drain(gzip);
    EXPECT_EQ(drained.read.ok(), whole) << size << " " << drained.read.Reason();
    if (whole) {
      EXPECT_EQ(drained.bytes.size(), size);
    }
  }
  EXPECT_EQ(GzipSource::kMostUnpackedBytes, 64u << 20);
}

// A zip of every kind of entry, written through libzip.
bool WriteZipOfEveryKind(const std::string& path) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) return false;
  static const std::string kGpx =
      "<gpx><trk><type>running</type><trkseg><trkpt lat=\"0\" lon=\"0\"><time>2024-03-09T07:00:00Z</time>"
      "</trkpt><trkpt lat=\"0\" lon=\"0.01\"><time>2024-03-09T07:05:00Z</time></trkpt></trkseg></trk></gpx>";
  static const std::string kInnerZip = "PK\x05\x06" + std::string(18, '\0');
  // libzip reads the bytes only at closing: every one must live until then.
  static const std::string kEmpty;
  static const std::string kLinkTarget = "stored.gpx";
  static const std::string kNote = "a note";
  const auto add = [zip](const char* name, const std::string& bytes) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    return source == nullptr ? -1 : zip_file_add(zip, name, source, 0);
  };
  bool written = zip_dir_add(zip, "media/", 0) >= 0;
  written = written && add("empty.gpx", kEmpty) >= 0;
  const zip_int64_t stored = add("stored.gpx", kGpx);
  written = written && stored >= 0 &&
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(stored), ZIP_CM_STORE, 0) == 0;
  written = written && add("deep/down/deflated.gpx", kGpx) >= 0;
  const zip_int64_t locked = add("locked.gpx", kGpx);
  written = written && locked >= 0 &&
            zip_file_set_encryption(zip, static_cast<zip_uint64_t>(locked), ZIP_EM_AES_256, "secret") == 0;
  const zip_int64_t link = add("link.gpx", kLinkTarget);
  written = written && link >= 0 &&
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(link), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) == 0;
  written = written && add("inner.zip", kInnerZip) >= 0;
  written = written && add("notes.txt", kNote) >= 0;
  written = written && add("../outside.gpx", kGpx) >= 0;
  return zip_close(zip) == 0 && written;
}

TEST(ZipEdges, EveryKindOfEntryIsReadPassedOverOrUnreadableWithTheReason) {
  testing::TempDir dir;
  ASSERT_TRUE(WriteZipOfEveryKind(dir.Path() + "/every.zip"));
  DiskFileSystem files(dir.Path());
  const std::vector<ReadFile> read = ReadImportFiles(files, {dir.Path() + "/every.zip"}, {});
  std::map<std::string, std::string> seen;
  for (const ReadFile& file : read) {
    const std::string name = file.name.substr(dir.Path().size() + 1);
    if (!file.result.ok())
      seen[name] = "unreadable: " + file.result.Reason();
    else if (file.result.value().size() == 1 && !file.result.value()[0].skipped.empty())
      seen[name] = "skipped: " + file.result.value()[0].skipped;
    else
      seen[name] = std::to_string(file.result.value().size()) + " activity";
  }
  // The folder entry is no file; the link is its bytes (a name), never followed; nothing
  // is written, so a name that climbs out is only a name.
  const std::map<std::string, std::string> expected = {
      {"every.zip/../outside.gpx", "1 activity"},
      {"every.zip/deep/down/deflated.gpx", "1 activity"},
      {"every.zip/empty.gpx", "unreadable: GPX: not XML (no element found at line 1)"},
      {"every.zip/inner.zip", "unreadable: a zip inside a zip is not opened"},
      {"every.zip/link.gpx", "unreadable: GPX: not XML (syntax error at line 1)"},
      {"every.zip/locked.gpx", "unreadable: zip: No password provided"},
      {"every.zip/notes.txt", "skipped: not an activity file"},
      {"every.zip/stored.gpx", "1 activity"},
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace pacery
