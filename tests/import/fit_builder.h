// Writes FIT files for the tests, byte by byte as a watch would: the header, definitions,
// data messages in the defined layouts and the CRC, so that each test can build the file
// that shows its case, sound or damaged.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pacery {

inline std::uint16_t FitCrc(std::string_view bytes, std::uint16_t crc = 0) {
  // CRC-16/ARC, nibble by nibble as FIT's own description of it goes.
  static constexpr std::uint16_t kTable[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                               0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                               0x5000, 0x9C01, 0x8801, 0x4400};
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    std::uint16_t tmp = kTable[crc & 0xF];
    crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ kTable[byte & 0xF]);
    tmp = kTable[crc & 0xF];
    crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ kTable[(byte >> 4) & 0xF]);
  }
  return crc;
}

class FitBuilder {
 public:
  struct Field {
    std::uint8_t number;
    std::uint8_t size;
    std::uint8_t base_type;
  };

  // A definition of `local` as message `global`; developer fields are (number, size) pairs.
  FitBuilder& Define(int local, std::uint16_t global, std::vector<Field> fields,
                     std::vector<std::pair<std::uint8_t, std::uint8_t>> developer = {},
                     bool big_endian = false) {
    records_ += static_cast<char>(0x40 | (developer.empty() ? 0 : 0x20) | local);
    records_ += '\0';
    records_ += static_cast<char>(big_endian ? 1 : 0);
    Put(global, 2, big_endian);
    records_ += static_cast<char>(fields.size());
    for (const Field& f : fields) {
      records_ += static_cast<char>(f.number);
      records_ += static_cast<char>(f.size);
      records_ += static_cast<char>(f.base_type);
    }
    if (!developer.empty()) {
      records_ += static_cast<char>(developer.size());
      for (const auto& [number, size] : developer) {
        records_ += static_cast<char>(number);
        records_ += static_cast<char>(size);
        records_ += '\0';  // developer data index
      }
    }
    big_endian_[local] = big_endian;
    return *this;
  }

  // A data message of `local` with a normal header: each value in its field's size.
  FitBuilder& Data(int local, const std::vector<std::pair<std::uint64_t, int>>& values) {
    records_ += static_cast<char>(local);
    for (const auto& [value, size] : values) Put(value, size, big_endian_[local]);
    return *this;
  }
  // A data message with a compressed-timestamp header (local 0 to 3, offset 0 to 31).
  FitBuilder& CompressedData(int local, int offset,
                             const std::vector<std::pair<std::uint64_t, int>>& values) {
    records_ += static_cast<char>(0x80 | (local << 5) | offset);
    for (const auto& [value, size] : values) Put(value, size, big_endian_[local]);
    return *this;
  }
  FitBuilder& Raw(std::string bytes) {
    records_ += bytes;
    return *this;
  }

  // The whole file: a 14-byte header with its CRC (or a 12-byte one), the records, the CRC.
  std::string File(bool header_crc = true) const {
    std::string file;
    file += static_cast<char>(header_crc ? 14 : 12);
    file += static_cast<char>(0x20);  // protocol 2.0
    AppendLittle(file, 2132, 2);      // profile version
    AppendLittle(file, records_.size(), 4);
    file += ".FIT";
    if (header_crc) AppendLittle(file, FitCrc(file), 2);
    file += records_;
    AppendLittle(file, FitCrc(file), 2);
    return file;
  }

 private:
  static void AppendLittle(std::string& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void Put(std::uint64_t value, int size, bool big_endian) {
    for (int i = 0; i < size; ++i) {
      const int shift = big_endian ? 8 * (size - 1 - i) : 8 * i;
      records_ += static_cast<char>((value >> shift) & 0xFF);
    }
  }

  std::string records_;
  bool big_endian_[16] = {};
};

// 1989-12-31 00:00 UTC in Unix seconds, from which a FIT file counts its times.
inline constexpr std::int64_t kFitEpoch = 631065600;

// The file a watch keeps of one run and nothing more: a session starting at `start` (Unix
// seconds) of `metres` in `seconds`, without a pause.
inline std::string OneRunFit(std::int64_t start, std::uint64_t metres, std::uint64_t seconds) {
  FitBuilder fit;
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{static_cast<std::uint64_t>(start - kFitEpoch), 4},
                {1, 1},
                {seconds * 1000u, 4},
                {seconds * 1000u, 4},
                {metres * 100u, 4}});
  return fit.File();
}

}  // namespace pacery
