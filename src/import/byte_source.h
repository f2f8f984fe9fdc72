// A file's bytes front to back in pieces, so that a reader never holds more of a file than
// the piece in hand: from memory, from a platform File, or unpacked from gzip on the way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pacery {

class File;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next piece into `piece`, empty at the end; a failure, with why, when the bytes cannot be had.
  virtual Status Next(std::string_view& piece) = 0;
};

// Bytes in memory, in pieces of at most `piece_size` (a test can ask for one byte at a time).
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t piece_size = SIZE_MAX)
      : bytes_(bytes), piece_size_(piece_size == 0 ? 1 : piece_size) {}
  Status Next(std::string_view& piece) override;

 private:
  std::string_view bytes_;
  std::size_t piece_size_;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(File& file) : file_(file) {}
  Status Next(std::string_view& piece) override;

 private:
  static constexpr std::int64_t kUnknownSize = -2;
  File& file_;
  std::int64_t size_ = kUnknownSize;  // as the file gave it at the first piece; -1 when it could not
  std::int64_t offset_ = 0;
  std::string buffer_;
};

// Unpacks gzip (several members one after another too). More than kMostUnpackedBytes is
// refused: no activity file comes near it, and a small file must not unpack without end.
class GzipSource : public ByteSource {
 public:
  static constexpr std::uint64_t kMostUnpackedBytes = 64ull << 20;
  explicit GzipSource(ByteSource& packed, std::uint64_t most_unpacked = kMostUnpackedBytes);
  ~GzipSource() override;
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;
  Status Next(std::string_view& piece) override;

 private:
  Status Refill();

  // zlib's state, kept out of this header so that its includers need not see zlib.
  struct Stream;

  ByteSource& packed_;
  std::unique_ptr<Stream> stream_;
  bool ready_ = false;
  bool input_ended_ = false;
  bool member_ended_ = false;
  std::uint64_t most_unpacked_;
  std::uint64_t unpacked_ = 0;
  std::string_view input_;
  std::string output_;
};

}  // namespace pacery
