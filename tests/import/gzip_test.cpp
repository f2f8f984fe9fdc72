// Packed files: each format under gzip reads as it does unpacked, several gzip members read
// as one, and a damaged, cut or endlessly unpacking file is unreadable.
#include <gtest/gtest.h>
#include <zlib.h>

#include "fit_builder.h"
#include "import/byte_source.h"
#include "import/formats.h"
#include "import_test_support.h"

namespace pacery {
namespace {

// One call packs everything into one gzip member. Adding 16 to MAX_WBITS makes zlib write the gzip
// header and trailer instead of its own wrapper. The checks are EXPECT because ASSERT needs a
// function that returns void.
std::string Gzip(std::string_view bytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  // deflateBound gives the largest size the packed bytes can take, so a single deflate with
  // Z_FINISH has room to end the stream and no loop is needed. The spare zeros behind the packed
  // bytes are cut off by total_out below; left on, they would count as bytes after the member.
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::string RunCsv() {
  std::string csv = "date,miles,km,time,pace,race\n";
  // Days below 10 get a leading zero, so day 7 gives 2024-02-07 and each row is 35 bytes long.
  for (int day = 1; day <= 28; ++day)
    csv += "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",5.00,8.05,0:40:00,8:00,\n";
  return csv;
}

std::string RunFit() {
  FitBuilder fit;
  // Start, sport, timer time and distance: 1800000 thousandths of a second are 30 minutes, 500000
  // hundredths of a metre are 5 km.
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{1078902900, 4}, {1, 1}, {1800000, 4}, {500000, 4}});
  return fit.File();
}

TEST(GzipFiles, EachFormatReadsAsItDoesUnpacked) {
  const std::string gpx =
      "<gpx><trk><trkseg><trkpt lat=\"0\" lon=\"0\"><time>2024-03-09T07:00:00Z</time></trkpt>"
      "<trkpt lat=\"0.01\" lon=\"0\"><time>2024-03-09T07:10:00Z</time></trkpt></trkseg></trk></gpx>";
  const std::string tcx =
      "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\"><Id>2024-03-09T07:00:00Z</Id>"
      "<Lap><TotalTimeSeconds>600</TotalTimeSeconds><DistanceMeters>1609.344</DistanceMeters></Lap>"
      "</Activity></Activities></TrainingCenterDatabase>";
  const struct {
    std::string name;
    std::string bytes;
  } files[] = {{"a.csv", RunCsv()}, {"a.fit", RunFit()}, {"a.gpx", gpx}, {"a.tcx", tcx}};
  for (const auto& f : files) {
    const std::vector<std::string> plain = ReadLines(f.name, f.bytes);
    ASSERT_FALSE(plain.empty());
    // Without this check, a file that failed both plain and packed with one reason would pass the
    // comparisons below.
    EXPECT_NE(plain[0].substr(0, 10), "unreadable") << f.name;
    EXPECT_EQ(ReadLines(f.name + ".gz", Gzip(f.bytes)), plain) << f.name;
    EXPECT_EQ(ReadLines(f.name + ".GZ", Gzip(f.bytes)), plain) << f.name;
  }
}

TEST(GzipFiles, MembersOneAfterAnotherAreOneFile) {
  const std::string csv = RunCsv();
  // The header line takes 29 bytes and two rows 70, so the cut at 100 leaves the first digit of
  // the third row's date in the first member. The reader must join the members' bytes before it
  // splits lines.
  const std::string packed = Gzip(csv.substr(0, 100)) + Gzip(csv.substr(100));
  EXPECT_EQ(ReadLines("a.csv.gz", packed), ReadLines("a.csv", csv));
}

TEST(GzipFiles, DamagedOrCutFilesAreUnreadable) {
  const std::string packed = Gzip(RunCsv());
  std::string changed = packed;
  changed[packed.size() / 2] = static_cast<char>(changed[packed.size() / 2] ^ 0xFF);
  std::string bad_check = packed;
  // A gzip member ends in eight bytes, four of CRC-32 and four of length, so the sixth from the
  // end lies in the CRC. The packed data stays sound and only the check can fail.
  bad_check[packed.size() - 6] = static_cast<char>(bad_check[packed.size() - 6] ^ 0x01);  // the CRC-32
  const struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"", "gzip: empty file"},
      {packed.substr(0, packed.size() - 1), "gzip: cut short"},
      {packed.substr(0, 10), "gzip: cut short"},
      {bad_check, "gzip: damaged (incorrect data check)"},
      {packed + "junk", "gzip: damaged (bytes after the end)"},
      {RunCsv(), "gzip: damaged (incorrect header check)"},
  };
  // The cut to 10 bytes keeps just the member's header, with no packed data behind it.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLines("a.csv.gz", c.bytes), std::vector<std::string>{"unreadable: " + c.reason});
  }
  // Only failure is asked for here, as the reason depends on what the flipped byte happens to mean
  // in the packed data.
  EXPECT_FALSE(ReadActivityBytes("a.csv.gz", changed).ok());
  for (std::size_t size = 0; size < packed.size(); ++size) {
    EXPECT_FALSE(ReadActivityBytes("a.csv.gz", std::string_view(packed).substr(0, size)).ok()) << size;
  }
}

TEST(GzipFiles, UnpackingStopsAtTheLimit) {
  // 4 MB of zeros pack to a few kilobytes; with a limit of 1 MB the unpacking stops there.
  const std::string packed = Gzip(std::string(4 << 20, '\0'));
  MemorySource source(packed);
  GzipSource unpacked(source, 1 << 20);
  // Declared outside the loop so that the failure which ends it can still be examined; an empty
  // piece with a good status would be the normal end.
  Status read;
  std::string_view piece;
  std::uint64_t total = 0;
  while ((read = unpacked.Next(piece)).ok() && !piece.empty()) total += piece.size();
  EXPECT_EQ(read.Reason(), "gzip: unpacks to more than 1 MB");
  // The pieces handed out before the failure must themselves stay within the limit, 1048576 bytes.
  EXPECT_LE(total, std::uint64_t{1} << 20);
  EXPECT_LT(packed.size(), std::size_t{64 << 10});
}

}  // namespace
}  // namespace pacery
