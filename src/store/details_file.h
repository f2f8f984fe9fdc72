// The details file "DETAILS.RUN" beside the run and race files, made when a run first has a
// detail and written whole, through the journal, in the same change as the records of the
// other two (which stay byte for byte what they would be without it).
//
// Its bytes: the magic "PACERYD2" (the digit is the layout's version), then entries, then the
// XXH3 checksum of everything before it (64-bit; all integers little-endian). An entry is a kind
// (1 byte), the length of its body (32-bit) and the body. Kind 1 holds one run's details: the
// run's own six-byte record as the run file stores it (date, distance, time), the 16-bit
// ordinal among the runs with those same six bytes (0 for the first in log order), then
// fields: a tag (1 byte), the length of the value (16-bit) and the value. Kind 2 remembers a
// run deleted: its key (six bytes), a flag byte (1: the run had been changed), the 64-bit
// time of that change, the 64-bit time of the deletion and the computer's name. Entries of other
// kinds and fields of unknown tags are kept as read and written back unchanged, so a later
// version can add both without this one losing them. Kind 3 holds one pair of shoes: its
// 32-bit number, then fields as a run's are (ShoeTag), in the order of the shoe list.
// Reading checks the file whole but finds only each run record's run: a run's fields are
// decoded when they are first used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/tables.h"

namespace pacery {

inline constexpr std::string_view kDetailsFile = "DETAILS.RUN";
inline constexpr std::string_view kDetailsBackup = "DETAILS.BAK";
// The largest details file read or journalled: far more than a full log's details with every
// name and note at its longest (about 50 MB).
inline constexpr std::size_t kMostDetailsBytes = std::size_t{256} << 20;

// The kinds of entry of the details file. Those after kRunDetailsEntry are kept free for the
// shoes a run was run in, the import sources remembered and the runs deleted.
enum class DetailsEntry : std::uint8_t {
  Run = 1,
  Deletion = 2,
  Shoe = 3,
  ImportSource = 4,
  Races = 5,
};

// The CRC-32 of the log's races, each as its record of the race file holds it.
std::uint32_t RacesCrc(const Log& log);

// The tags of a run's fields.
enum class DetailsTag : std::uint8_t {
  Start = 1,          // 64-bit Unix seconds, then the 16-bit signed offset in minutes
  Millimetres = 2,    // 32-bit
  MovingSeconds = 3,  // 32-bit
  AverageHeart = 4,   // 16-bit beats a minute
  MaxHeart = 5,       // 16-bit
  Name = 6,           // UTF-8
  Note = 7,           // UTF-8
  SourceFile = 8,     // UTF-8
  SourceDigest = 9,   // 32 bytes of SHA-256
  StravaId = 10,      // 64-bit
  SourceRace = 11,    // no value: the source marks the run a race
  Sport = 12,         // UTF-8
  Changed = 13,       // 64-bit Unix seconds, then the computer's name in UTF-8
  Shoe = 14,          // 32-bit number of the pair in the shoe list
  Origin = 16,        // the six bytes of the run's record as it first was
};

// The tags of a pair's fields.
enum class ShoeTag : std::uint8_t {
  Name = 1,     // UTF-8
  Before = 2,   // 64-bit millimetres run before the pair came into the log
  Limit = 3,    // 64-bit millimetres
  Retired = 4,  // no value
  Default = 5,  // no value: new typed runs take this pair
};

// The identity of run i, as its details record names it.
RunIdentity IdentityOf(const Log& log, int i);
// The identities of every run, in one pass.
std::vector<RunIdentity> Identities(const Log& log);

// The details file of the log: every run's details, then those set aside, then the shoes,
// then the kept entries.
std::string EncodeDetails(const Log& log);

// What reading a details file into the log did.
struct DetailsRead {
  Status status;      // a failure when the file could not be read; then the log holds no details
  int set_aside = 0;  // records whose run is not in the log
};
// Attaches each record to the run it names; a record whose run is not there (or whose run
// another record has taken already) is set aside. Bytes that are no details file of ours
// attach nothing and are reported damaged.
// The file's bytes are kept with the log: each run's details are decoded when first used.
DetailsRead ReadDetails(Log& log, std::string_view bytes);
DetailsRead ReadDetails(Log& log, std::string&& bytes);

// The status box's words for details set aside, listing the runs they name.
std::string SetAsideNotice(const Log& log);

}  // namespace pacery
