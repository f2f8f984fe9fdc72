// What the log knows of a run beyond its date, distance and time: when it started, its exact
// distance, heart rates, the runner's name and note for it, and where it came from. The run
// and race files keep none of it; the details file beside them does (details_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace pacery {

// The most characters (not bytes: any language, in UTF-8) of a run's name and of its note.
inline constexpr int kMaxNameCharacters = 100;
inline constexpr int kMaxNoteCharacters = 1000;

// The first `count` characters of UTF-8 text (all of it when it is shorter).
std::string FirstCharacters(std::string_view text, int count);
// A name as a run keeps it: one line, without blanks around it, at most kMaxNameCharacters.
std::string OneLineName(std::string_view text);

// The moment a run started, with the offset of the runner's clock from UTC then, so that the
// start shows as the clock showed it wherever the log is read later.
struct StartTime {
  std::int64_t utc = 0;             // Unix seconds
  std::int32_t offset_minutes = 0;  // local time = utc + offset
  std::int64_t LocalSeconds() const { return utc + std::int64_t{offset_minutes} * 60; }
  bool operator==(const StartTime&) const = default;
};

// A field of a details record that this Pacery does not know (one a later version wrote):
// kept as read, and written back with the record.
struct UnknownField {
  int tag = 0;
  std::string bytes;
  bool operator==(const UnknownField&) const = default;
};

// The length of a source digest: SHA-256 of the file's bytes.
inline constexpr std::size_t kDigestBytes = 32;

struct RunDetails {
  std::optional<StartTime> start;
  std::optional<std::int64_t> millimetres;     // the exact distance, from a file or as typed in km
  std::optional<std::int64_t> moving_seconds;  // the time in motion
  std::optional<int> average_heart_rate;       // beats a minute
  std::optional<int> max_heart_rate;
  std::string name;  // UTF-8, one line
  std::string note;  // UTF-8, may hold line ends
  std::string sport;
  // Where the run came from: the file's name as the import met it and the SHA-256 of its bytes
  // (kDigestBytes raw bytes), and the Strava activity it is.
  std::string source_file;
  std::string source_digest;
  std::optional<std::uint64_t> strava_id;
  bool source_race = false;           // the source marks it a race
  std::optional<std::uint32_t> shoe;  // the pair it was run in, by its number in the shoe list
  // When Pacery last changed the run and on which computer, and the run's six-byte record as
  // it first was, which names it across its changes when two copies of the log are merged.
  std::optional<std::int64_t> changed_utc;
  std::string changed_host;
  std::string origin;
  std::vector<UnknownField> unknown;

  bool Empty() const {
    return !start && !millimetres && !moving_seconds && !average_heart_rate && !max_heart_rate &&
           name.empty() && note.empty() && sport.empty() && source_file.empty() && source_digest.empty() &&
           !strava_id && !source_race && !shoe && !changed_utc && changed_host.empty() && unknown.empty();
  }
  bool operator==(const RunDetails&) const = default;
};

// A details file as it was read, whose run records are decoded only when first used: a full
// log's details are many times the bytes of its runs, and most are never looked at. It counts
// the DetailsRefs to its records and goes with the last (a log is used by one thread at a time,
// so the count needs no atomic operations, which would cost as much as reading the records).
struct DetailsUses {
  mutable std::size_t count = 0;
};
// The last DetailsRef to a file read has gone.
void DiscardSource(const DetailsUses& source);

// A run's details, shared between copies of the log (every change works on a copy of the
// tables) and never changed in place: a change puts a new one in the run's slot. Either
// details made in memory, or a record of a details file read, decoded on first use.
class DetailsRef {
 public:
  DetailsRef() = default;
  DetailsRef(std::nullptr_t) {}  // NOLINT: none, as a null pointer
  DetailsRef(std::shared_ptr<const RunDetails> details) : made_(std::move(details)) {}  // NOLINT
  // The entry-th run record of a file read, its entry `at` bytes into the file.
  DetailsRef(const DetailsUses& source, std::uint32_t at, std::uint32_t entry)
      : source_(&source), at_(at), entry_(entry) {
    ++source.count;
  }
  DetailsRef(const DetailsRef& other)
      : made_(other.made_), source_(other.source_), at_(other.at_), entry_(other.entry_) {
    if (source_) ++source_->count;
  }
  DetailsRef(DetailsRef&& other) noexcept
      : made_(std::move(other.made_)),
        source_(std::exchange(other.source_, nullptr)),
        at_(other.at_),
        entry_(other.entry_) {}
  DetailsRef& operator=(DetailsRef&& other) noexcept {
    if (this == &other) return *this;
    Release();
    made_ = std::move(other.made_);
    source_ = std::exchange(other.source_, nullptr);
    at_ = other.at_;
    entry_ = other.entry_;
    return *this;
  }
  DetailsRef& operator=(const DetailsRef& other) {
    if (this != &other) *this = DetailsRef(other);
    return *this;
  }
  ~DetailsRef() { Release(); }

  const RunDetails* get() const;
  const RunDetails& operator*() const { return *get(); }
  const RunDetails* operator->() const { return get(); }
  explicit operator bool() const { return made_ || source_; }
  // The same details: the same object, or the same record of the same file read.
  bool operator==(const DetailsRef& other) const {
    return made_ == other.made_ && source_ == other.source_ && at_ == other.at_ && entry_ == other.entry_;
  }

  // The file read whose record these are (null for details made in memory), where the
  // record's entry begins and which run record of the file it is.
  const DetailsUses* Source() const { return source_; }
  std::uint32_t EntryAt() const { return at_; }
  std::uint32_t Entry() const { return entry_; }

 private:
  void Release() {
    if (source_ && --source_->count == 0) DiscardSource(*source_);
  }

  std::shared_ptr<const RunDetails> made_;
  const DetailsUses* source_ = nullptr;
  std::uint32_t at_ = 0;
  std::uint32_t entry_ = 0;
};

// The details of the entry-th run record of a file read, its entry at `at`; decoded the first
// time and kept with the file's bytes.
const RunDetails& DecodedDetails(const DetailsUses& source, std::uint32_t at, std::uint32_t entry);

// A run as its record names it in the run file: date, distance and time as stored, and which
// of the runs with those three values it is (0 for the first in log order).
struct RunIdentity {
  std::string record;  // the six bytes of its run record
  int ordinal = 0;
  bool operator==(const RunIdentity&) const = default;
};

// Details whose run is not in the log: the run file was changed by a program that knows
// nothing of details. They stay in the details file, and attach again should their run come
// back, but are shown on no run.
struct AsideDetails {
  RunIdentity run;
  RunDetails details;
};

// A run deleted from the log, remembered for a while so that a copy of the log from another
// computer that still holds it does not bring it back.
struct DeletedRun {
  std::string key;                          // the run's origin, else its record, as it was
  std::optional<std::int64_t> changed_utc;  // the change of the run deleted; none: never changed
  std::int64_t deleted_utc = 0;
  std::string host;  // the computer it was deleted on
  bool operator==(const DeletedRun&) const = default;
};

// How long a deletion is remembered: a copy older than this from another computer brings
// its runs back.
inline constexpr int kDeletionsKeptDays = 400;

// What the details file holds besides the runs' details.
struct DetailsFileState {
  std::vector<AsideDetails> aside;
  std::vector<DeletedRun> deleted;
  // The CRC of the races as the change that wrote the file left them: whether a race file
  // beside it (a sync tool may bring another computer's) is the one written with it.
  std::optional<std::uint32_t> races_crc;
  // Entries of kinds this Pacery does not know, as read, written back after the others.
  std::vector<std::string> kept_entries;
  // The file is there but cannot be read: nothing is written over it.
  Status damage;
  bool Damaged() const { return !damage.ok(); }
};

}  // namespace pacery
