// The digest that tells a file again whatever its name: SHA-256 of its bytes, taken on the
// way as a reader reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/byte_source.h"

namespace pacery {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // The 32 bytes of the digest of everything added; the object is spent after it.
  std::string Finish();

 private:
  void Block(const unsigned char* block);
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;
};

// Passes another source's pieces on, digesting each.
class DigestSource : public ByteSource {
 public:
  explicit DigestSource(ByteSource& inner) : inner_(inner) {}
  Status Next(std::string_view& piece) override;
  // The digest of what passed; meaningful once the reader has read to the end.
  std::string Digest() { return sha_.Finish(); }

 private:
  ByteSource& inner_;
  Sha256 sha_;
};

}  // namespace pacery
