// The runner's shoes: each pair the log knows, what it had run before it came into the log,
// how far it may go before it is worn out, and whether it is retired. Runs name their pair by
// its number (RunDetails::shoe); the list is kept in the details file with the runs' details.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/run_details.h"
#include "store/units.h"

namespace pacery {

inline constexpr int kMaxShoes = 99;
// The most characters (not bytes) of a pair's name.
inline constexpr int kMaxShoeNameCharacters = 30;
// Distances of pairs are kept in millimetres (a mile is kMillimetresPerMile) so that a limit
// set in either unit comes back as it was set.
inline constexpr std::int64_t kMillimetresPerKilometre = 1'000'000;
inline constexpr std::int64_t kDefaultLimitMiles = 500;
inline constexpr std::int64_t kDefaultLimitKilometres = 800;

struct ShoePair {
  // The pair's number: given once when the pair comes into the log, never given to another
  // pair of the same log, and what its runs name it by. Two copies of one log may give one
  // number to two different pairs: they are the same pair only when their names are too.
  std::uint32_t id = 0;
  std::string name;  // UTF-8, one line, unique in the list whatever the case
  std::int64_t before_millimetres = 0;
  std::int64_t limit_millimetres = kDefaultLimitMiles * kMillimetresPerMile;
  bool retired = false;
  std::vector<UnknownField> unknown;  // fields a later version wrote, kept as read
  bool operator==(const ShoePair&) const = default;
};

struct ShoeList {
  std::vector<ShoePair> pairs;  // in the order they came into the log
  // The pair a new typed run takes when the runner has chosen one; none: the pair of the
  // latest run that has one.
  std::optional<std::uint32_t> default_pair;
  bool Empty() const { return pairs.empty() && !default_pair; }
  bool operator==(const ShoeList&) const = default;
};

}  // namespace pacery
