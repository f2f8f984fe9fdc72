// The byte sources: memory, a platform file and gzip through zlib.
#include "import/byte_source.h"

#include <zlib.h>

#include <algorithm>

#include "platform/files.h"

namespace pacery {

// Feeds bytes to the readers piece by piece; an empty piece with a true result means the end.
// GzipSource pulls packed pieces from another source through Refill, inflates them into one fixed
// buffer and hands out views of it, so a piece from it or from FileSource lasts only until the
// next call. The stream starts zeroed because zlib takes null allocator fields as a request for
// its own.
struct GzipSource::Stream {
  z_stream z{};
};

namespace {
constexpr std::size_t kPieceSize = std::size_t{64} * 1024;
// A file is read in pieces as large as cat's, each no larger than what the file has left: a
// piece is cleared before it is read into, and most activity files are smaller than one.
constexpr std::size_t kFilePieceSize = std::size_t{128} * 1024;
// What is asked for once the file's size is reached, to see it end (or go on, had it grown).
constexpr std::size_t kEndProbeSize = 4096;
}  // namespace

Status MemorySource::Next(std::string_view& piece) {
  piece = bytes_.substr(0, std::min(piece_size_, bytes_.size()));
  bytes_.remove_prefix(piece.size());
  return {};
}

Status FileSource::Next(std::string_view& piece) {
  if (size_ == kUnknownSize) size_ = file_.Size();
  std::size_t wanted = kFilePieceSize;
  if (size_ >= 0) {
    const std::int64_t left = std::max<std::int64_t>(size_ - offset_, kEndProbeSize);
    wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, kFilePieceSize));
  }
  Result<std::string> read = file_.ReadAt(offset_, wanted);
  if (!read.ok()) return read.status();
  buffer_ = std::move(*read);
  offset_ += static_cast<std::int64_t>(buffer_.size());
  piece = buffer_;
  return {};
}

GzipSource::GzipSource(ByteSource& packed, std::uint64_t most_unpacked)
    : packed_(packed),
      stream_(std::make_unique<Stream>()),
      most_unpacked_(most_unpacked),
      output_(kPieceSize, '\0') {
  // 16 + the largest window: gzip's wrapper only.
  ready_ = inflateInit2(&stream_->z, 16 + MAX_WBITS) == Z_OK;
}

GzipSource::~GzipSource() {
  if (ready_) inflateEnd(&stream_->z);
}

Status GzipSource::Refill() {
  if (!input_.empty() || input_ended_) return {};
  if (Status read = packed_.Next(input_); !read.ok()) return read;
  input_ended_ = input_.empty();
  return {};
}

Status GzipSource::Next(std::string_view& piece) {
  piece = {};
  if (!ready_) return Status::Failure("gzip: cannot start unpacking");
  z_stream& stream = stream_->z;
  while (true) {
    if (Status refilled = Refill(); !refilled.ok()) return refilled;
    if (member_ended_) {
      // What follows a member is another member, or nothing.
      if (input_.empty()) return {};
      if (static_cast<unsigned char>(input_[0]) != 0x1f)
        return Status::Failure("gzip: damaged (bytes after the end)");
      inflateReset(&stream);
      member_ended_ = false;
    }
    if (input_.empty()) {
      return Status::Failure(unpacked_ == 0 && stream.total_in == 0 ? "gzip: empty file" : "gzip: cut short");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input_.data()));
    stream.avail_in = static_cast<uInt>(input_.size());
    stream.next_out = reinterpret_cast<Bytef*>(output_.data());
    stream.avail_out = static_cast<uInt>(output_.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    input_.remove_prefix(input_.size() - stream.avail_in);
    const std::size_t produced = output_.size() - stream.avail_out;
    if (status == Z_STREAM_END) {
      member_ended_ = true;
    } else if (status != Z_OK && !(status == Z_BUF_ERROR && produced == 0 && input_.empty())) {
      return Status::Failure(std::string("gzip: damaged (") +
                             (stream.msg != nullptr ? stream.msg : "bad data") + ")");
    }
    unpacked_ += produced;
    if (unpacked_ > most_unpacked_) {
      return Status::Failure("gzip: unpacks to more than " + std::to_string(most_unpacked_ >> 20) + " MB");
    }
    if (produced > 0) {
      piece = std::string_view(output_.data(), produced);
      return {};
    }
  }
}

}  // namespace pacery
