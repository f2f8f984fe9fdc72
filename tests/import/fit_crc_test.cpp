// The FIT CRC over stretches of every length around the steps it is taken in (16 bytes, and
// four streams of 1024), whole and in pieces of awkward sizes: a sound file reads, and one
// changed byte anywhere near those edges makes it unreadable.
#include <gtest/gtest.h>

#include <string>

#include "import/byte_source.h"
#include "import/fit_builder.h"
#include "import/formats.h"

namespace pacery {
namespace {

constexpr std::uint64_t kStart = 1709968500 - 631065600;

// A file of `records` records of a timestamp each and a session, `pad` bytes of developer
// data in each record changing the length by one byte at a time.
std::string FileOf(int records, int pad) {
  FitBuilder fit;
  fit.Define(0, 20, {{253, 4, 0x86}}, {{0, static_cast<std::uint8_t>(pad)}});
  for (int i = 0; i < records; ++i) {
    fit.Data(0, {{kStart + i, 4}});
    fit.Raw(std::string(static_cast<std::size_t>(pad), static_cast<char>(i)));
  }
  fit.Define(1, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {9, 4, 0x86}})
      .Data(1, {{kStart, 4}, {1, 1}, {600000, 4}, {200000, 4}});
  return fit.File();
}

bool Readable(const std::string& file, std::size_t piece) {
  MemorySource source(file, piece);
  return ReadFit(source, [](std::int64_t) { return CalendarDate{2024, 3, 9}; }).ok();
}

TEST(FitCrc, EveryLengthReadsWholeAndInPiecesAndCatchesAChangedByte) {
  // From a few bytes to past two blocks of four streams, each length mod 16 on the way.
  for (int records = 0; records < 1800; records += records < 40 ? 1 : 97) {
    for (int pad = 1; pad <= 4; ++pad) {
      const std::string file = FileOf(records, pad);
      const std::string what = std::to_string(file.size()) + " bytes";
      for (const std::size_t piece : {SIZE_MAX, std::size_t{4095}, std::size_t{4097}, std::size_t{17}}) {
        EXPECT_TRUE(Readable(file, piece)) << what << " in pieces of " << piece;
      }
      for (const std::size_t at :
           {std::size_t{15}, std::size_t{16}, std::size_t{1023}, std::size_t{1024}, std::size_t{4095},
            std::size_t{4096}, std::size_t{4097}, file.size() - 3}) {
        if (at >= file.size()) continue;
        std::string changed = file;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_FALSE(Readable(changed, SIZE_MAX)) << what << " changed at " << at;
        EXPECT_FALSE(Readable(changed, 4096)) << what << " changed at " << at << " in pieces";
      }
    }
  }
}

}  // namespace
}  // namespace pacery
