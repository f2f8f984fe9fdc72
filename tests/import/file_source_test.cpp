// A file's bytes through FileSource: every byte once and in order, in pieces of at most
// 128 KB, for files around a piece's size and for one that grows while it is read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/byte_source.h"
#include "platform/files.h"
#include "support/session.h"

namespace pacery {
namespace {

constexpr std::size_t kPiece = 128 * 1024;

std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
  return bytes;
}

// All pieces until the end; `after_first` is called once the first piece is in.
std::string ReadAll(File& file, std::vector<std::size_t>& sizes,
                    const std::function<void()>& after_first = {}) {
  FileSource source(file);
  std::string all;
  Status read;
  for (std::string_view piece; (read = source.Next(piece)).ok() && !piece.empty();) {
    all.append(piece);
    sizes.push_back(piece.size());
    if (sizes.size() == 1 && after_first) after_first();
  }
  EXPECT_EQ(read.Reason(), "");
  return all;
}

TEST(FileSource, EveryByteOnceInPiecesOfAtMost128KB) {
  const testing::TempDir dir;
  DiskFileSystem disk(dir.Path());
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 5}) {
    dir.Write("f", Bytes(size));
    const auto file = disk.Open("f", OpenMode::ReadOnly);
    ASSERT_TRUE(file.ok()) << file.Reason();
    std::vector<std::size_t> sizes;
    EXPECT_TRUE(ReadAll(**file, sizes) == Bytes(size)) << size << " bytes";
    for (const std::size_t piece : sizes) EXPECT_LE(piece, kPiece) << size << " bytes";
    // A file of at most a piece comes in one.
    if (size > 0 && size <= kPiece) {
      EXPECT_EQ(sizes.size(), 1u) << size << " bytes";
    } else if (size > kPiece) {
      EXPECT_GT(sizes.size(), 1u) << size << " bytes";
    }
  }
}

TEST(FileSource, AFileThatGrowsWhileReadIsReadToItsNewEnd) {
  const testing::TempDir dir;
  DiskFileSystem disk(dir.Path());
  for (const std::size_t size : {std::size_t{10}, kPiece, kPiece + 1}) {
    dir.Write("f", Bytes(size));
    const auto file = disk.Open("f", OpenMode::ReadOnly);
    ASSERT_TRUE(file.ok()) << file.Reason();
    std::vector<std::size_t> sizes;
    const std::string more = Bytes(10000);
    const std::string all = ReadAll(
        **file, sizes, [&] { std::ofstream(dir.Path() + "/f", std::ios::binary | std::ios::app) << more; });
    EXPECT_TRUE(all == Bytes(size) + more) << size << " bytes and " << all.size() << " read";
  }
}

}  // namespace
}  // namespace pacery
