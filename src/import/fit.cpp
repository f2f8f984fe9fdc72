// The FIT reader: a watch's binary activity file. A file is a header (its size, the size of the
// records, ".FIT", and from 14 bytes on a CRC of its first 12), the records, and a CRC of all
// before it; several such files may follow one another and are read as one. A record is a
// definition (the layout of a local message type: global number, byte order, fields) or data
// in a layout defined before it; a compressed-timestamp header is data of local types 0 to 3.
// Every session whose sport is running is one run; a file without sessions gives its run from
// its laps, or else from its records, whose times may never go back nor their distances fall.
// Anything that does not add up (a base type the format
// does not define among them) makes the whole file unreadable, so a damaged file gives no
// runs rather than wrong ones.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "import/formats.h"
#include "import/values.h"
#include "store/units.h"

namespace pacery {

namespace {

constexpr std::int64_t kFitEpoch = 631065600;  // 1989-12-31 00:00 UTC in Unix seconds
constexpr std::size_t kShortestHeader = 12;
constexpr std::size_t kHeaderWithCrc = 14;
constexpr int kLocalTypes = 16;
constexpr std::uint16_t kFileIdMessage = 0;
constexpr std::uint16_t kSportMessage = 12;
constexpr std::uint16_t kSessionMessage = 18;
constexpr std::uint16_t kLapMessage = 19;
constexpr std::uint16_t kRecordMessage = 20;

// Fields, and their units. The session and the lap share their numbers for these.
constexpr std::uint8_t kTimestampField = 253;    // seconds since kFitEpoch, in every message
constexpr std::uint8_t kFileTypeField = 0;       // of file_id: enum
constexpr std::uint8_t kSportSportField = 0;     // of sport: enum
constexpr std::uint8_t kStartTimeField = 2;      // seconds since kFitEpoch
constexpr std::uint8_t kSessionSportField = 5;   // enum
constexpr std::uint8_t kElapsedTimeField = 7;    // milliseconds
constexpr std::uint8_t kTimerTimeField = 8;      // milliseconds
constexpr std::uint8_t kDistanceField = 9;       // centimetres
constexpr std::uint8_t kLapSportField = 25;      // enum
constexpr std::uint8_t kAverageHeartField = 16;  // of the session: beats a minute
constexpr std::uint8_t kMaxHeartField = 17;      // of the session: beats a minute
constexpr std::uint8_t kNoUint8 = 0xFF;
constexpr std::uint8_t kRecordDistanceField = 5;  // centimetres
constexpr std::uint8_t kActivityFileType = 4;
constexpr std::uint8_t kRunningSport = 1;
constexpr std::uint32_t kNoUint32 = 0xFFFFFFFF;
constexpr std::uint8_t kNoEnum = 0xFF;
constexpr std::uint32_t kCompressedTimeMask = 0x1F;
constexpr std::int64_t kNoTime = -1;

constexpr std::array<std::string_view, 18> kSportNames = {"generic",
                                                          "running",
                                                          "cycling",
                                                          "transition",
                                                          "fitness equipment",
                                                          "swimming",
                                                          "basketball",
                                                          "soccer",
                                                          "tennis",
                                                          "american football",
                                                          "training",
                                                          "walking",
                                                          "cross-country skiing",
                                                          "alpine skiing",
                                                          "snowboarding",
                                                          "rowing",
                                                          "mountaineering",
                                                          "hiking"};

// The base types of fields the format defines, from enum (0x00) to uint64z (0x90); a file
// with any other may lay out its fields in ways this reader cannot know.
constexpr std::array<std::uint8_t, 17> kBaseTypes = {0x00, 0x01, 0x02, 0x83, 0x84, 0x85, 0x86, 0x07, 0x88,
                                                     0x89, 0x0A, 0x8B, 0x8C, 0x0D, 0x8E, 0x8F, 0x90};

bool IsBaseType(std::uint8_t type) {
  return std::find(kBaseTypes.begin(), kBaseTypes.end(), type) != kBaseTypes.end();
}

std::string SportName(std::uint8_t sport) {
  if (sport < kSportNames.size()) return std::string(kSportNames[sport]);
  return "sport " + std::to_string(sport);
}

// The FIT CRC-16 (CRC-16/ARC: polynomial 0x8005 reflected, starting at 0), sixteen bytes a
// step: table k holds the CRC of a byte followed by k zero bytes, so the sixteen lookups of a
// step are independent of one another and no byte is taken one bit at a time.
constexpr int kCrcSlices = 16;
using CrcTables = std::array<std::array<std::uint16_t, 256>, kCrcSlices>;

constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    tables[0][byte] = static_cast<std::uint16_t>(crc);
  }
  for (int slice = 1; slice < kCrcSlices; ++slice) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::uint16_t before = tables[slice - 1][byte];
      tables[slice][byte] = static_cast<std::uint16_t>((before >> 8) ^ tables[0][before & 0xFF]);
    }
  }
  return tables;
}
constexpr CrcTables kCrcTables = MakeCrcTables();

// The lookups of eight bytes held in a little-endian word, the first at `slice` + 7.
// Inlined by force: as calls, the steps of the CRC take half its time.
template <int slice>
[[gnu::always_inline]] inline unsigned CrcOfWord(std::uint64_t word) {
  const auto& t = kCrcTables;
  return t[slice + 7][word & 0xFF] ^ t[slice + 6][(word >> 8) & 0xFF] ^ t[slice + 5][(word >> 16) & 0xFF] ^
         t[slice + 4][(word >> 24) & 0xFF] ^ t[slice + 3][(word >> 32) & 0xFF] ^
         t[slice + 2][(word >> 40) & 0xFF] ^ t[slice + 1][(word >> 48) & 0xFF] ^ t[slice][word >> 56];
}

// Eight bytes as a little-endian word.
[[gnu::always_inline]] inline std::uint64_t LittleWord(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

[[gnu::always_inline]] inline std::uint16_t CrcStep(std::uint16_t crc, const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(CrcOfWord<8>(LittleWord(bytes) ^ crc) ^
                                    CrcOfWord<0>(LittleWord(bytes + 8)));
}

#if defined(__x86_64__)
// Long stretches go by carry-less multiplication (PCLMULQDQ), 128 bytes a step. Bytes and CRC
// are bit-reflected: in a 16-byte block loaded little-endian, bit i is the coefficient of
// x^(127 - i) of the block's polynomial. Eight accumulators each stand for a polynomial
// congruent (modulo the CRC's polynomial P) to the bytes they have taken; moving one on by
// n bits multiplies its high half (the low 64 bits) by x^(n + 64) and its low half by x^n,
// each reduced modulo P to 16 bits. A reflected product lands one bit short, so each
// constant is of one power less. At the end the eight are moved to one and its 16 bytes,
// which have the CRC of all taken, go through the tables.
constexpr unsigned kCrcPolynomial = 0x18005;

// x^n modulo P, reflected into the top 16 bits of a 64-bit word.
constexpr std::uint64_t ReflectedPower(int n) {
  unsigned power = 1;
  for (int i = 0; i < n; ++i) {
    power <<= 1;
    if ((power & 0x10000) != 0) power ^= kCrcPolynomial;
  }
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if (((power >> bit) & 1) != 0) reflected |= std::uint64_t{1} << (63 - bit);
  }
  return reflected;
}

struct FoldBy {
  std::uint64_t high_half;  // for the low 64 bits of an accumulator
  std::uint64_t low_half;
};
constexpr FoldBy FoldConstants(int bits) { return {ReflectedPower(bits + 63), ReflectedPower(bits - 1)}; }
constexpr int kAccumulators = 8;
constexpr std::ptrdiff_t kBlockBytes = 16;
constexpr std::size_t kFoldStep = std::size_t{kBlockBytes} * kAccumulators;
constexpr FoldBy kFoldStepBy = FoldConstants(8 * kFoldStep);
// Accumulator k is moved on past those after it to the last one.
constexpr std::array<FoldBy, kAccumulators> MakeFoldsToLast() {
  std::array<FoldBy, kAccumulators> folds{};
  for (int k = 0; k < kAccumulators - 1; ++k) folds[k] = FoldConstants(128 * (kAccumulators - 1 - k));
  return folds;
}
constexpr std::array<FoldBy, kAccumulators> kFoldsToLast = MakeFoldsToLast();

[[gnu::target("pclmul,sse2")]] inline __m128i Folded(__m128i accumulator, const FoldBy& by) {
  const __m128i constants =
      _mm_set_epi64x(static_cast<long long>(by.low_half), static_cast<long long>(by.high_half));
  return _mm_xor_si128(_mm_clmulepi64_si128(accumulator, constants, 0x00),
                       _mm_clmulepi64_si128(accumulator, constants, 0x11));
}

[[gnu::target("pclmul,sse2")]] inline __m128i Block(const std::uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The CRC from 0 of the 16 bytes an accumulator holds, which is that of all it has taken.
[[gnu::target("pclmul,sse2")]] std::uint16_t CrcOfBlock(__m128i accumulator) {
  std::array<std::uint8_t, 16> block{};
  _mm_storeu_si128(reinterpret_cast<__m128i*>(block.data()), accumulator);
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : block)
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTables[0][(crc ^ byte) & 0xFF]);
  return crc;
}

// The CRC after the whole steps of kFoldStep bytes, at least one; `bytes` and `count` move
// past them.
[[gnu::target("pclmul,sse2")]] std::uint16_t FoldedCrc(std::uint16_t crc, const std::uint8_t*& bytes,
                                                       std::size_t& count) {
  __m128i accumulators[kAccumulators];
#pragma GCC unroll 8
  for (int k = 0; k < kAccumulators; ++k) accumulators[k] = Block(bytes + kBlockBytes * k);
  // The CRC so far is the same as its two bytes added to the first two taken.
  accumulators[0] = _mm_xor_si128(accumulators[0], _mm_cvtsi32_si128(crc));
  bytes += kFoldStep;
  count -= kFoldStep;
  for (; count >= kFoldStep; bytes += kFoldStep, count -= kFoldStep) {
    // Unrolled, so that the accumulators stay in registers.
#pragma GCC unroll 8
    for (int k = 0; k < kAccumulators; ++k)
      accumulators[k] = _mm_xor_si128(Folded(accumulators[k], kFoldStepBy), Block(bytes + kBlockBytes * k));
  }
  __m128i all = accumulators[kAccumulators - 1];
#pragma GCC unroll 8
  for (int k = 0; k < kAccumulators - 1; ++k)
    all = _mm_xor_si128(all, Folded(accumulators[k], kFoldsToLast[k]));
  return CrcOfBlock(all);
}

// The same four blocks to a register where the processor carries out four carry-less
// multiplications at once (VPCLMULQDQ on 512-bit registers), 256 bytes a step. At the end
// the four registers are moved to the last one, and its four blocks to one as above.
constexpr int kWideAccumulators = 4;
constexpr std::ptrdiff_t kWideBlockBytes = 64;
constexpr std::size_t kWideFoldStep = std::size_t{kWideBlockBytes} * kWideAccumulators;
constexpr std::array<FoldBy, kWideAccumulators> MakeWideFoldsToLast() {
  std::array<FoldBy, kWideAccumulators> folds{};
  for (int k = 0; k < kWideAccumulators - 1; ++k) folds[k] = FoldConstants(512 * (kWideAccumulators - 1 - k));
  return folds;
}
constexpr std::array<FoldBy, kWideAccumulators> kWideFoldsToLast = MakeWideFoldsToLast();
// The last three of the narrow accumulators' folds move a block on by 384, 256 and 128 bits.
static_assert(kAccumulators == 8);

[[gnu::target("avx512f,vpclmulqdq")]] inline __m512i WideFolded(__m512i accumulator, const FoldBy& by) {
  const auto high = static_cast<long long>(by.high_half);
  const auto low = static_cast<long long>(by.low_half);
  const __m512i constants = _mm512_set_epi64(low, high, low, high, low, high, low, high);
  return _mm512_xor_si512(_mm512_clmulepi64_epi128(accumulator, constants, 0x00),
                          _mm512_clmulepi64_epi128(accumulator, constants, 0x11));
}

// The CRC after the whole steps of kWideFoldStep bytes, at least one; `bytes` and `count` move
// past them.
[[gnu::target("avx512f,vpclmulqdq,pclmul")]] std::uint16_t WideFoldedCrc(std::uint16_t crc,
                                                                         const std::uint8_t*& bytes,
                                                                         std::size_t& count) {
  constexpr FoldBy kStepBy = FoldConstants(8 * kWideFoldStep);
  __m512i accumulators[kWideAccumulators];
#pragma GCC unroll 4
  for (int k = 0; k < kWideAccumulators; ++k)
    accumulators[k] = _mm512_loadu_si512(bytes + kWideBlockBytes * k);
  accumulators[0] = _mm512_xor_si512(accumulators[0], _mm512_zextsi128_si512(_mm_cvtsi32_si128(crc)));
  bytes += kWideFoldStep;
  count -= kWideFoldStep;
  for (; count >= kWideFoldStep; bytes += kWideFoldStep, count -= kWideFoldStep) {
#pragma GCC unroll 4
    for (int k = 0; k < kWideAccumulators; ++k) {
      accumulators[k] = _mm512_xor_si512(WideFolded(accumulators[k], kStepBy),
                                         _mm512_loadu_si512(bytes + kWideBlockBytes * k));
    }
  }
  __m512i last = accumulators[kWideAccumulators - 1];
#pragma GCC unroll 4
  for (int k = 0; k < kWideAccumulators - 1; ++k)
    last = _mm512_xor_si512(last, WideFolded(accumulators[k], kWideFoldsToLast[k]));
  std::array<std::uint8_t, 64> blocks{};
  _mm512_storeu_si512(blocks.data(), last);
  const __m128i all = _mm_xor_si128(
      _mm_xor_si128(Folded(Block(blocks.data()), kFoldsToLast[4]),
                    Folded(Block(blocks.data() + 16), kFoldsToLast[5])),
      _mm_xor_si128(Folded(Block(blocks.data() + 32), kFoldsToLast[6]), Block(blocks.data() + 48)));
  return CrcOfBlock(all);
}

bool CanFoldWide() {
  static const bool kSupported =
      __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("vpclmulqdq") != 0;
  return kSupported;
}

bool CanFold() {
  static const bool kSupported = __builtin_cpu_supports("pclmul") != 0;
  return kSupported;
}
#endif

std::uint16_t Crc(std::uint16_t crc, const std::uint8_t* bytes, std::size_t count) {
#if defined(__x86_64__)
  if (count >= kWideFoldStep && CanFoldWide()) crc = WideFoldedCrc(crc, bytes, count);
  if (count >= kFoldStep && CanFold()) crc = FoldedCrc(crc, bytes, count);
#endif
  for (; count >= kCrcSlices; count -= kCrcSlices, bytes += kCrcSlices) crc = CrcStep(crc, bytes);
  for (; count > 0; --count, ++bytes)
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTables[0][(crc ^ *bytes) & 0xFF]);
  return crc;
}

// The bytes of a FIT file in order, with the running CRC of all taken since the last reset.
// Bytes are handed out where they lie in the source's piece, and the CRC is taken over each
// stretch of a piece at once, when it is asked for or the piece is done with.
class FitBytes {
 public:
  explicit FitBytes(ByteSource& source) : source_(source) {}

  // The next `count` bytes, valid until the next call; null when the bytes run out.
  const std::uint8_t* View(std::size_t count) {
    if (count == 0) return &nothing_;
    if (piece_.size() - at_ >= count) {
      const std::uint8_t* bytes = Data() + at_;
      at_ += count;
      taken_ += count;
      return bytes;
    }
    return ViewAcrossPieces(count);
  }
  // Exactly `count` bytes into `out`; false when the bytes run out.
  bool Take(std::uint8_t* out, std::size_t count) {
    const std::uint8_t* bytes = View(count);
    if (bytes != nullptr && count > 0) std::memcpy(out, bytes, count);
    return bytes != nullptr;
  }
  bool AtEnd() { return !Fill(); }
  // What is left of the piece in hand, to be read in place and then taken with View.
  const std::uint8_t* InPiece() const { return Data() + at_; }
  std::size_t LeftInPiece() const { return piece_.size() - at_; }
  void ResetCrc() {
    crc_from_ = at_;
    crc_ = 0;
  }
  std::uint16_t Crc() {
    SettleCrc();
    return crc_;
  }
  std::uint64_t Taken() const { return taken_; }
  // The source's failure, once it failed: the bytes ran out there.
  const Status& SourceRead() const { return read_; }
  // Why the bytes ran out: the source's failure, else `short_of`.
  Status RanOut(std::string_view short_of) const {
    return read_.ok() ? Status::Failure(std::string(short_of)) : read_;
  }

 private:
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(piece_.data()); }

  void SettleCrc() {
    crc_ = pacery::Crc(crc_, Data() + crc_from_, at_ - crc_from_);
    crc_from_ = at_;
  }

  // A take that the piece in hand does not hold whole, gathered into a buffer of its own.
  const std::uint8_t* ViewAcrossPieces(std::size_t count) {
    across_.resize(count);
    std::size_t gathered = 0;
    while (gathered < count) {
      if (!Fill()) return nullptr;
      const std::size_t n = std::min(count - gathered, piece_.size() - at_);
      std::memcpy(across_.data() + gathered, Data() + at_, n);
      at_ += n;
      taken_ += n;
      gathered += n;
    }
    return across_.data();
  }

  bool Fill() {
    if (at_ == piece_.size() && !ended_) {
      SettleCrc();
      read_ = source_.Next(piece_);
      if (!read_.ok()) piece_ = {};
      ended_ = piece_.empty();
      at_ = crc_from_ = 0;
    }
    return at_ < piece_.size();
  }

  ByteSource& source_;
  std::string_view piece_;
  std::size_t at_ = 0;
  std::size_t crc_from_ = 0;  // where in the piece the bytes not yet in the CRC begin
  bool ended_ = false;
  std::uint16_t crc_ = 0;
  std::uint64_t taken_ = 0;
  std::vector<std::uint8_t> across_;
  std::uint8_t nothing_ = 0;  // where a take of no bytes points
  Status read_;
};

struct FieldLayout {
  std::uint8_t number = 0;
  std::uint8_t size = 0;
};

// What a run is made of, from a session, from laps summed or from records.
struct Summary {
  std::uint32_t start = kNoUint32;
  std::uint32_t elapsed = kNoUint32;
  std::uint32_t timer = kNoUint32;
  std::uint32_t distance = kNoUint32;
  std::uint8_t sport = kNoEnum;
  std::uint8_t average_heart = kNoUint8;
  std::uint8_t max_heart = kNoUint8;
};

// Adds a lap's value to the laps' sum; a value no lap gives stays unknown.
void AddTo(std::uint32_t& sum, std::uint32_t value) {
  if (value == kNoUint32) return;
  sum = sum == kNoUint32 ? value : sum + value;
}

struct MessageLayout {
  bool defined = false;
  bool big_endian = false;
  std::uint16_t global = 0;
  bool wanted = false;  // only the messages a run is made of are read; any other is passed over
  std::vector<FieldLayout> fields;
  std::size_t size = 0;  // bytes of a data message, developer fields included
  // Where a record's timestamp and distance lie in it, found once at its definition, as a
  // file holds a record a second; -1 for none.
  int timestamp_at = -1;
  int distance_at = -1;
};

// A 4-byte value in either byte order, in one load: a record a second makes this the most
// taken value of a file.
std::uint32_t Word32(const std::uint8_t* bytes, bool big_endian) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if (big_endian != (std::endian::native == std::endian::big)) word = __builtin_bswap32(word);
  return word;
}

std::uint32_t Unsigned(const std::uint8_t* bytes, std::size_t size, bool big_endian) {
  if (size == 4) return Word32(bytes, big_endian);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = big_endian ? i : size - 1 - i;
    value = value << 8 | bytes[at];
  }
  return value;
}

class FitReader {
 public:
  FitReader(ByteSource& source, const LocalDateOf& local_date) : bytes_(source), local_date_(local_date) {}

  FileResult Read() {
    if (bytes_.AtEnd()) return Unreadable(bytes_.RanOut("an empty file"));
    // Chained files: read until the bytes end exactly after a file's CRC.
    while (!bytes_.AtEnd()) {
      if (const Status read = ReadOneFile(); !read.ok()) return Unreadable(read);
    }
    if (!bytes_.SourceRead().ok()) return Unreadable(bytes_.SourceRead());
    if (const Status added = AddRunWithoutSession(); !added.ok()) return Unreadable(added);
    return activities_;
  }

 private:
  static FileResult Unreadable(const Status& failure) {
    return FileResult::Failure("FIT: " + failure.Reason());
  }

  Status CutShort() const { return bytes_.RanOut("cut short"); }

  Status ReadOneFile() {
    bytes_.ResetCrc();
    std::array<std::uint8_t, 255> header{};
    if (!bytes_.Take(header.data(), 1)) return CutShort();
    const std::size_t header_size = header[0];
    if (header_size < kShortestHeader)
      return Status::Failure("header of " + std::to_string(header_size) + " bytes");
    if (!bytes_.Take(header.data() + 1, header_size - 1)) return CutShort();
    if (std::string_view(reinterpret_cast<const char*>(header.data()) + 8, 4) != ".FIT")
      return Status::Failure("no .FIT in the header");
    if (header_size >= kHeaderWithCrc) {
      const std::uint16_t stated = static_cast<std::uint16_t>(Unsigned(header.data() + 12, 2, false));
      if (stated != 0 && stated != Crc(0, header.data(), kShortestHeader))
        return Status::Failure("bad header CRC");
    }
    const std::uint64_t records_size = Unsigned(header.data() + 4, 4, false);
    const std::uint64_t records_end = bytes_.Taken() + records_size;
    layouts_ = {};
    while (bytes_.Taken() < records_end) {
      ReadDataInPiece(records_end);
      if (!too_many_.ok()) return too_many_;
      if (bytes_.Taken() == records_end) break;
      if (Status read = ReadRecord(records_end); !read.ok()) return read;
    }
    std::array<std::uint8_t, 2> crc{};
    if (!bytes_.Take(crc.data(), crc.size())) return CutShort();
    // The CRC of everything including its own two bytes is 0 when they match.
    if (bytes_.Crc() != 0) return Status::Failure("bad CRC");
    return {};
  }

  Status ReadRecord(std::uint64_t records_end) {
    const std::uint8_t* header_byte = bytes_.View(1);
    if (header_byte == nullptr) return CutShort();
    const std::uint8_t record_header = *header_byte;
    const bool compressed_timestamp = (record_header & 0x80) != 0;
    if (!compressed_timestamp && (record_header & 0x40) != 0) {
      return ReadDefinition(record_header & 0x0F, (record_header & 0x20) != 0, records_end);
    }
    const MessageLayout& layout = LayoutOfData(record_header);
    if (!layout.defined) {
      return Status::Failure("data of local message " + std::to_string(LocalOfData(record_header)) +
                             " before its definition");
    }
    if (Status viewed = ViewRecordBytes(message_, layout.size, records_end); !viewed.ok()) return viewed;
    ReadData(record_header, layout);
    return too_many_;
  }

  static int LocalOfData(std::uint8_t record_header) {
    return (record_header & 0x80) != 0 ? (record_header >> 5) & 0x03 : record_header & 0x0F;
  }
  const MessageLayout& LayoutOfData(std::uint8_t record_header) const {
    return layouts_[static_cast<std::size_t>(LocalOfData(record_header))];
  }

  // The data message in hand (at message_), after its header.
  void ReadData(std::uint8_t record_header, const MessageLayout& layout) {
    const bool compressed_timestamp = (record_header & 0x80) != 0;
    if (compressed_timestamp) timestamp_ = CompressedTime(record_header & kCompressedTimeMask);
    if (layout.global == kRecordMessage) {
      ReadRecordMessage(layout, compressed_timestamp);
    } else if (layout.wanted) {
      ReadMessage(layout, compressed_timestamp);
    }
  }

  // The data messages that lie whole in the piece in hand, one after another, as most of a
  // file is: taken where they lie, without a take for each. It stops at anything else (a
  // definition, a message across the piece's end or the records' end, an undefined type),
  // which ReadRecord then reads or refuses.
  void ReadDataInPiece(std::uint64_t records_end) {
    const std::uint8_t* start = bytes_.InPiece();
    const std::size_t in_piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes_.LeftInPiece(), records_end - bytes_.Taken()));
    std::size_t at = 0;
    // The layout of the message before, kept at hand: most messages have the same one, and
    // so where the next one starts is known before its header is read.
    int last_local = -1;
    const MessageLayout* layout = nullptr;
    while (at < in_piece) {
      const std::uint8_t record_header = start[at];
      if ((record_header & 0xC0) == 0x40) break;  // a definition
      const int local = LocalOfData(record_header);
      if (local != last_local) {
        layout = &layouts_[static_cast<std::size_t>(local)];
        last_local = local;
      }
      if (!layout->defined || in_piece - at - 1 < layout->size) break;
      message_ = start + at + 1;
      ReadData(record_header, *layout);
      at += 1 + layout->size;
    }
    bytes_.View(at);
  }

  static bool IsWanted(std::uint16_t global) {
    return global == kFileIdMessage || global == kSportMessage || global == kSessionMessage ||
           global == kLapMessage || global == kRecordMessage;
  }

  // A compressed header's time: the last full timestamp with its low bits replaced, rolled on
  // when the offset is below them (past the 32-bit counter's end too, never round to its start).
  std::int64_t CompressedTime(std::uint32_t offset) const {
    if (timestamp_ == kNoTime) return kNoTime;
    std::int64_t time = (timestamp_ & ~std::int64_t{kCompressedTimeMask}) | offset;
    if (offset < (timestamp_ & kCompressedTimeMask)) time += kCompressedTimeMask + 1;
    return time;
  }

  // The next `count` bytes, in place or into `out`, which must all lie before the end the
  // header gave the records.
  Status ViewRecordBytes(const std::uint8_t*& bytes, std::size_t count, std::uint64_t records_end) {
    if (bytes_.Taken() + count > records_end) return Status::Failure("records run past the stated size");
    bytes = bytes_.View(count);
    if (bytes == nullptr) return CutShort();
    return {};
  }
  Status TakeRecordBytes(std::uint8_t* out, std::size_t count, std::uint64_t records_end) {
    const std::uint8_t* bytes = nullptr;
    if (Status viewed = ViewRecordBytes(bytes, count, records_end); !viewed.ok()) return viewed;
    std::memcpy(out, bytes, count);
    return {};
  }

  Status ReadDefinition(int local, bool developer_fields, std::uint64_t records_end) {
    std::array<std::uint8_t, 5> fixed{};  // reserved, byte order, global number, field count
    if (Status taken = TakeRecordBytes(fixed.data(), fixed.size(), records_end); !taken.ok()) return taken;
    if (fixed[1] > 1) return Status::Failure("byte order " + std::to_string(fixed[1]));
    MessageLayout layout;
    layout.defined = true;
    layout.big_endian = fixed[1] == 1;
    layout.global = static_cast<std::uint16_t>(Unsigned(fixed.data() + 2, 2, layout.big_endian));
    layout.wanted = IsWanted(layout.global);
    std::array<std::uint8_t, std::size_t{3} * 255> fields{};
    const std::size_t field_bytes = 3 * std::size_t{fixed[4]};
    if (Status taken = TakeRecordBytes(fields.data(), field_bytes, records_end); !taken.ok()) return taken;
    for (std::size_t i = 0; i < fixed[4]; ++i) {
      const std::uint8_t base_type = fields[3 * i + 2];
      if (!IsBaseType(base_type)) {
        return Status::Failure("field " + std::to_string(fields[3 * i]) + " of undefined base type " +
                               std::to_string(base_type));
      }
      layout.fields.push_back({fields[3 * i], fields[3 * i + 1]});
      if (fields[3 * i + 1] == 4 && fields[3 * i] == kTimestampField)
        layout.timestamp_at = static_cast<int>(layout.size);
      if (fields[3 * i + 1] == 4 && fields[3 * i] == kRecordDistanceField)
        layout.distance_at = static_cast<int>(layout.size);
      layout.size += fields[3 * i + 1];
    }
    if (developer_fields) {
      // Developer fields are counted for the size and otherwise passed over.
      std::uint8_t count = 0;
      if (Status taken = TakeRecordBytes(&count, 1, records_end); !taken.ok()) return taken;
      const std::size_t developer_bytes = 3 * std::size_t{count};
      if (Status taken = TakeRecordBytes(fields.data(), developer_bytes, records_end); !taken.ok())
        return taken;
      for (std::size_t i = 0; i < count; ++i) layout.size += fields[3 * i + 1];
    }
    layouts_[static_cast<std::size_t>(local)] = std::move(layout);
    return {};
  }

  // Calls `use(number, value)` for each 4-byte and 1-byte field of the message in hand, the
  // value in the message's byte order. A field of another size than its type's is not one
  // this reader can trust.
  template <typename Use>
  void ForEachValue(const MessageLayout& layout, Use use) const {
    std::size_t at = 0;
    for (const FieldLayout& field : layout.fields) {
      const std::uint8_t* value = message_ + at;
      at += field.size;
      if (field.size == 4 || field.size == 1)
        use(field.number, field.size, Unsigned(value, field.size, layout.big_endian));
    }
  }

  void ReadMessage(const MessageLayout& layout, bool compressed_timestamp) {
    if (layout.global == kSessionMessage || layout.global == kLapMessage) {
      Summary summary;
      const std::uint8_t sport_field = layout.global == kSessionMessage ? kSessionSportField : kLapSportField;
      ForEachValue(layout, [&](std::uint8_t number, std::uint8_t size, std::uint32_t value) {
        if (size == 1 && number == sport_field) summary.sport = static_cast<std::uint8_t>(value);
        if (size == 1 && number == kAverageHeartField)
          summary.average_heart = static_cast<std::uint8_t>(value);
        if (size == 1 && number == kMaxHeartField) summary.max_heart = static_cast<std::uint8_t>(value);
        if (size != 4) return;
        if (number == kTimestampField) timestamp_ = TimeOf(value);
        if (number == kStartTimeField) summary.start = value;
        if (number == kElapsedTimeField) summary.elapsed = value;
        if (number == kTimerTimeField) summary.timer = value;
        if (number == kDistanceField) summary.distance = value;
      });
      if (layout.global == kSessionMessage) {
        AddActivity(ActivityOf(summary));
      } else {
        AddLap(summary);
      }
      return;
    }
    if (layout.global == kRecordMessage) return ReadRecordMessage(layout, compressed_timestamp);
    ForEachValue(layout, [&](std::uint8_t number, std::uint8_t size, std::uint32_t value) {
      if (layout.global == kFileIdMessage && size == 1 && number == kFileTypeField)
        file_type_ = static_cast<std::uint8_t>(value);
      if (layout.global == kSportMessage && size == 1 && number == kSportSportField)
        sport_ = static_cast<std::uint8_t>(value);
    });
  }

  void ReadRecordMessage(const MessageLayout& layout, bool compressed_timestamp) {
    const auto value_at = [&](int at) {
      return at < 0 ? kNoUint32 : Word32(message_ + at, layout.big_endian);
    };
    if (layout.timestamp_at >= 0 && !compressed_timestamp) timestamp_ = TimeOf(value_at(layout.timestamp_at));
    AddRecord(value_at(layout.distance_at));
  }

  void AddActivity(FoundActivity activity) {
    if (too_many_.ok()) too_many_ = limit_.Add(activities_, std::move(activity));
  }

  void AddLap(const Summary& lap) {
    CheckOrder(lap.start, last_lap_start_, "lap start times go back", laps_fault_);
    ++laps_count_;
    if (laps_.start == kNoUint32) laps_.start = lap.start;
    if (laps_.sport == kNoEnum) laps_.sport = lap.sport;
    AddTo(laps_.elapsed, lap.elapsed);
    AddTo(laps_.timer, lap.timer);
    AddTo(laps_.distance, lap.distance);
  }

  void AddRecord(std::uint32_t distance) {
    if (timestamp_ == kNoTime) return;
    if (first_record_time_ == kNoTime) first_record_time_ = timestamp_;
    CheckOrder(timestamp_, last_record_time_, "record times go back", records_fault_);
    CheckOrder(distance, last_record_distance_, "record distances fall", records_fault_);
  }

  static std::int64_t TimeOf(std::uint32_t value) { return value == kNoUint32 ? kNoTime : value; }

  // A run put together from laps or records is only as true as their order: `value` may not
  // be below the `last` one given; the first fault found is kept.
  static void CheckOrder(std::int64_t value, std::int64_t& last, std::string_view fault,
                         Status& first_fault) {
    if (value == kNoUint32 || value == kNoTime) return;
    if (last != kNoTime && value < last) KeepFirstFault(first_fault, fault);
    last = value;
  }
  // Kept out of the way of the records a second, which are checked above: a fault is rare.
  [[gnu::cold, gnu::noinline]] static void KeepFirstFault(Status& first_fault, std::string_view fault) {
    if (first_fault.ok()) first_fault = Status::Failure(std::string(fault));
  }

  // Without a session the laps tell the run, else the records; a file that is no activity
  // (a course, a workout) or holds none of them is one line saying so.
  Status AddRunWithoutSession() {
    const bool activity_file = file_type_ == kNoEnum || file_type_ == kActivityFileType;
    if (!activities_.empty()) return {};
    const Status& order = laps_count_ > 0 ? laps_fault_ : records_fault_;
    if (activity_file && !order.ok() && (laps_count_ > 0 || first_record_time_ != kNoTime)) {
      return order;
    } else if (activity_file && laps_count_ > 0) {
      Summary laps = laps_;
      if (laps.sport == kNoEnum) laps.sport = sport_;
      activities_.push_back(ActivityOf(laps));
    } else if (activity_file && first_record_time_ != kNoTime) {
      Summary records;
      records.start = static_cast<std::uint32_t>(first_record_time_);
      // Past what the field holds (49 days) is more than any run; kept that long, not wrapped.
      records.elapsed = static_cast<std::uint32_t>(
          std::min<std::int64_t>((last_record_time_ - first_record_time_) * 1000, kNoUint32 - 1));
      records.distance =
          last_record_distance_ == kNoTime ? kNoUint32 : static_cast<std::uint32_t>(last_record_distance_);
      records.sport = sport_;
      activities_.push_back(ActivityOf(records));
    } else {
      FoundActivity none;
      none.skipped = std::string(kNoActivityInFile);
      activities_.push_back(std::move(none));
    }
    return {};
  }

  FoundActivity ActivityOf(const Summary& summary) const {
    FoundActivity activity;
    activity.is_run = summary.sport == kRunningSport;
    if (summary.start != kNoUint32) {
      activity.start = kFitEpoch + summary.start;
      activity.date = local_date_(*activity.start);
    }
    // The elapsed time is the run's; a file that gives only the timer's is taken at its word.
    const std::uint32_t time = summary.elapsed != kNoUint32 ? summary.elapsed : summary.timer;
    if (time != kNoUint32) activity.seconds = Seconds(time);
    if (summary.timer != kNoUint32) activity.moving_seconds = Seconds(summary.timer);
    // Centimetres to hundredths of a mile (a thousandth of the millimetres in a mile), halves
    // up, in whole numbers.
    if (summary.distance != kNoUint32) {
      activity.hundredths =
          (std::int64_t{summary.distance} * 2000 + kMillimetresPerMile) / (2 * kMillimetresPerMile);
    }
    AddDetails(summary, activity.details);
    if (!activity.is_run) {
      activity.skipped = summary.sport == kNoEnum ? "no sport given" : SportName(summary.sport);
    } else if (summary.start == kNoUint32) {
      activity.skipped = "no start time";
    } else if (time == kNoUint32) {
      activity.skipped = "no time";
    } else if (summary.distance == kNoUint32) {
      activity.skipped = "no distance";
    }
    return activity;
  }

  // The session's heart rates, its sport and its exact distance (centimetres).
  static void AddDetails(const Summary& summary, RunDetails& details) {
    if (summary.average_heart != kNoUint8 && summary.average_heart > 0)
      details.average_heart_rate = summary.average_heart;
    if (summary.max_heart != kNoUint8 && summary.max_heart > 0) details.max_heart_rate = summary.max_heart;
    if (summary.sport != kNoEnum) details.sport = SportName(summary.sport);
    if (summary.distance != kNoUint32) details.millimetres = std::int64_t{summary.distance} * 10;
  }

  static std::int64_t Seconds(std::uint32_t milliseconds) {
    return (std::int64_t{milliseconds} + 500) / 1000;
  }

  FitBytes bytes_;
  const LocalDateOf& local_date_;
  std::array<MessageLayout, kLocalTypes> layouts_;
  const std::uint8_t* message_ = nullptr;  // the data message in hand, where FitBytes holds it
  std::int64_t timestamp_ = kNoTime;       // the last timestamp, for compressed headers
  std::uint8_t file_type_ = kNoEnum;
  std::uint8_t sport_ = kNoEnum;
  Summary laps_;
  int laps_count_ = 0;
  std::int64_t last_lap_start_ = kNoTime;
  std::int64_t first_record_time_ = kNoTime;
  std::int64_t last_record_time_ = kNoTime;
  std::int64_t last_record_distance_ = kNoTime;
  Status laps_fault_;
  Status records_fault_;
  ActivityLimit limit_;
  Status too_many_;  // the limit the file passed, which ends its reading
  std::vector<FoundActivity> activities_;
};

}  // namespace

FileResult ReadFit(ByteSource& source, const LocalDateOf& local_date) {
  return FitReader(source, local_date).Read();
}

}  // namespace pacery
