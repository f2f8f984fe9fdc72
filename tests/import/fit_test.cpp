// The FIT reader on files built here: two sessions (a run and a ride) among records with
// a compressed-timestamp header and a developer field, chained files, and every way of
// damaging one, each of which must leave the whole file unreadable.
#include <gtest/gtest.h>

#include "fit_builder.h"
#include "import/byte_source.h"
#include "import/formats.h"
#include "import_test_support.h"

namespace pacery {
namespace {

constexpr std::uint64_t kRunStart = 1709968500 - kFitEpoch;   // 2024-03-09 07:15:00 UTC
constexpr std::uint64_t kRideStart = 1710025200 - kFitEpoch;  // 2024-03-09 23:00:00 UTC

std::vector<FitBuilder::Field> SessionFields() {
  return {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {6, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}};
}

// A morning run of 10 km in 2999.5 s of timer time, then an evening ride defined big-endian.
FitBuilder TwoSessions() {
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}, {1, 2, 0x84}, {4, 4, 0x86}})
      .Data(0, {{4, 1}, {255, 2}, {kRunStart, 4}})
      // Records: one with its own timestamp, one with a compressed timestamp and a developer field.
      .Define(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {5, 4, 0x86}})
      .Data(1, {{kRunStart, 4}, {140, 1}, {0, 4}})
      .Define(2, 20, {{3, 1, 0x02}, {5, 4, 0x86}}, {{0, 2}, {1, 1}})
      .CompressedData(2, (kRunStart + 5) & 0x1F, {{150, 1}, {1200, 4}, {0xBEEF, 2}, {7, 1}})
      .Define(3, 18, SessionFields())
      .Data(3,
            {{kRunStart + 3100, 4}, {kRunStart, 4}, {1, 1}, {0, 1}, {3100000, 4}, {2999500, 4}, {1000000, 4}})
      .Define(4, 18, SessionFields(), {}, /*big_endian=*/true)
      .Data(4, {{kRideStart + 3600, 4},
                {kRideStart, 4},
                {2, 1},
                {0, 1},
                {3700000, 4},
                {3600000, 4},
                {3000000, 4}});
  return fit;
}

// The run's time is its elapsed time, pauses and all; the timer's is its moving time.
const std::vector<std::string> kTwoSessions = {"2024-03-09 621 3100 moving=3000",
                                               "2024-03-09 1864 3700 moving=3600 other skipped=cycling"};

TEST(FitReader, EveryRunningSessionIsOneRunAndOtherSportsAreNamed) {
  const std::string file = TwoSessions().File();
  EXPECT_EQ(ReadLines("watch/2024-03-09.fit", file), kTwoSessions);
  // Without the header's CRC the file reads the same.
  EXPECT_EQ(ReadLines("a.fit", TwoSessions().File(false)), kTwoSessions);
}

TEST(FitReader, LocalDateOfTheStartTimeFollowsTheTimeZone) {
  // The ride began at 23:00 UTC: already the 10th an hour east.
  ScopedTimeZone east("YST-1");
  const std::vector<std::string> expected = {"2024-03-09 621 3100 moving=3000",
                                             "2024-03-10 1864 3700 moving=3600 other skipped=cycling"};
  EXPECT_EQ(Lines(ReadActivityBytes("a.fit", TwoSessions().File())), expected);
}

TEST(FitReader, ReadsTheSameInPiecesOfOneByte) {
  const std::string file = TwoSessions().File();
  ScopedTimeZone utc("UTC0");
  MemorySource bytes(file, 1);
  EXPECT_EQ(Lines(ReadFit(bytes, MachineLocalDate)), kTwoSessions);
}

TEST(FitReader, ChainedFilesAreReadWhole) {
  const std::string one = TwoSessions().File();
  FitBuilder second;
  second.Define(0, 18, SessionFields())
      .Data(0, {{kRunStart + 86400 + 1800, 4},
                {kRunStart + 86400, 4},
                {1, 1},
                {0, 1},
                {1800000, 4},
                {1800000, 4},
                {500000, 4}});
  std::vector<std::string> expected = kTwoSessions;
  expected.push_back("2024-03-10 311 1800 moving=1800");
  EXPECT_EQ(ReadLines("a.fit", one + second.File()), expected);
}

TEST(FitReader, ASessionWithoutWhatARunNeedsIsSkippedWithTheReason) {
  FitBuilder fit;
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{0xFFFFFFFF, 4}, {1, 1}, {1000, 4}, {1000, 4}})
      .Data(0, {{kRunStart, 4}, {1, 1}, {0xFFFFFFFF, 4}, {1000, 4}})
      .Data(0, {{kRunStart, 4}, {0xFF, 1}, {1000, 4}, {1000, 4}})
      .Data(0, {{kRunStart, 4}, {5, 1}, {1000, 4}, {1000, 4}})
      // A distance eight bytes wide is no distance this reader trusts; the time after it still is.
      .Define(1, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {9, 8, 0x8F}, {8, 4, 0x86}})
      .Data(1, {{kRunStart, 4}, {1, 1}, {1000000, 8}, {1000, 4}});
  const std::vector<std::string> expected = {
      "0000-00-00 1 1 moving=1 skipped=no start time", "2024-03-09 1 0 skipped=no time",
      "2024-03-09 1 1 moving=1 other skipped=no sport given",
      "2024-03-09 1 1 moving=1 other skipped=swimming", "2024-03-09 0 1 moving=1 skipped=no distance"};
  EXPECT_EQ(ReadLines("a.fit", fit.File()), expected);
}

TEST(FitReader, EveryCutAndEveryChangedByteMakesTheWholeFileUnreadable) {
  const std::string file = TwoSessions().File();
  for (std::size_t size = 0; size < file.size(); ++size) {
    const FileResult result = ReadActivityBytes("a.fit", std::string_view(file).substr(0, size));
    // A failure carries no activities: a Result is a value or a reason, never both.
    EXPECT_FALSE(result.ok()) << "cut to " << size;
  }
  for (std::size_t at = 0; at < file.size(); ++at) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x5A);
    EXPECT_FALSE(ReadActivityBytes("a.fit", changed).ok()) << "byte " << at;
  }
}

// The file with its last two bytes made the CRC of all before them again.
std::string WithFileCrc(std::string file) {
  file.resize(file.size() - 2);
  const std::uint16_t crc = FitCrc(file);
  file += static_cast<char>(crc & 0xFF);
  file += static_cast<char>(crc >> 8);
  return file;
}

TEST(FitReader, RecordsThatDoNotAddUpAreRefusedWithTheReason) {
  std::string bad_header = TwoSessions().File();
  bad_header[0] = 11;
  // The header's own CRC wrong, the file's right: the header alone is damaged.
  std::string bad_header_crc = TwoSessions().File();
  bad_header_crc[12] = static_cast<char>(bad_header_crc[12] ^ 0x01);
  bad_header_crc = WithFileCrc(bad_header_crc);
  std::string no_signature = TwoSessions().File(false);
  no_signature[9] = 'X';
  FitBuilder undefined;
  undefined.Data(5, {{1, 1}});
  FitBuilder past_end;
  past_end.Define(0, 18, SessionFields())
      .Raw(std::string("\x00\x01\x02", 3));  // a data message cut by the stated size
  FitBuilder byte_order;
  byte_order.Raw(std::string("\x40\x00\x07\x12\x00\x00", 6));
  FitBuilder base_type;  // one past uint64z, the last type the format defines
  base_type.Define(0, 18, {{2, 4, 0x86}, {9, 4, 0x11}});
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"", "FIT: an empty file"},
      {bad_header, "FIT: header of 11 bytes"},
      {bad_header_crc, "FIT: bad header CRC"},
      {no_signature, "FIT: no .FIT in the header"},
      {undefined.File(), "FIT: data of local message 5 before its definition"},
      {past_end.File(), "FIT: records run past the stated size"},
      {byte_order.File(), "FIT: byte order 7"},
      {base_type.File(), "FIT: field 9 of undefined base type 17"},
      {TwoSessions().File() + "\x0Cjunk and more", "FIT: no .FIT in the header"},
      {TwoSessions().File() + "\x0E", "FIT: cut short"},
  };
  for (const auto& c : cases) {
    const FileResult result = ReadActivityBytes("a.fit", c.file);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.Reason(), c.reason);
  }
}

TEST(FitReader, AStatedSizeFarBeyondTheFileIsCutShortNotAwaited) {
  std::string file = TwoSessions().File(false);
  file[4] = file[5] = file[6] = file[7] = '\xFF';
  const FileResult result = ReadActivityBytes("a.fit", file);
  EXPECT_FALSE(result.ok());
}

}  // namespace
}  // namespace pacery
