// What the log tells of each pair of shoes, and the changes of the shoe list. Each change
// works on the log's tables; it reaches the disk as any other change (CommitChange).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/shoe_list.h"
#include "store/tables.h"
#include "store/units.h"

namespace pacery {

// What a pair has run in the log.
struct ShoeFigures {
  int runs = 0;
  std::int64_t hundredths = 0;  // of the runs in the log
  std::int32_t first_date = 0;  // DateCodes of its first and last runs; 0 for none
  std::int32_t last_date = 0;
  std::int64_t millimetres = 0;  // before the log and the runs together
};

// The pair with this number; null when the list has none.
const ShoePair* FindShoe(const ShoeList& shoes, std::uint32_t id);
ShoePair* FindShoe(ShoeList& shoes, std::uint32_t id);
// The pair of this name, whatever the case of its letters; null when the list has none.
const ShoePair* ShoeNamed(const ShoeList& shoes, std::string_view name);
// The pair run i was run in; null for none.
const ShoePair* ShoeOfRun(const Log& log, int i);

ShoeFigures FiguresOf(const Log& log, std::uint32_t id);

// The pair a new typed run takes: the chosen pair while it is not retired, else the pair of
// the latest run that has one while that pair is not retired; none otherwise.
std::optional<std::uint32_t> PairForNewRun(const Log& log);

// A name as a pair keeps it: one line, without blanks around it, at most
// kMaxShoeNameCharacters.
std::string ShoeName(std::string_view text);

// Whether the list takes a pair of this name, and if not why (it may be the name of pair
// `except`, which is being renamed).
Status ShoeNameRefusal(const ShoeList& shoes, std::string_view name,
                       std::optional<std::uint32_t> except = {});
// A new pair of that name (ShoeName of it) with the limit of the runner's unit; the number
// it is given. Check ShoeNameRefusal first.
std::uint32_t AddShoe(ShoeList& shoes, std::string_view name, Units units);
// The pair of that name; a new one when the list has none and room for it. None when the
// name is empty or the list is full.
std::optional<std::uint32_t> PairNamed(ShoeList& shoes, std::string_view name, Units units);
// Whether pair `id` may leave the list, and if not why (a run, or details kept aside, name it).
Status DeletionRefusal(const Log& log, std::uint32_t id);
void DeleteShoe(ShoeList& shoes, std::uint32_t id);
// Retires the pair or brings it back; a retired pair is no longer the chosen one.
void ToggleRetired(ShoeList& shoes, std::uint32_t id);

// Millimetres as whole miles or kilometres (rounded down: a pair shows as reaching a figure
// only once it has), and whole miles or kilometres as millimetres.
std::int64_t WholeUnits(std::int64_t millimetres, Units units);
std::int64_t MillimetresOf(std::int64_t whole_units, Units units);
// Hundredths of a mile in millimetres, to the nearest.
std::int64_t MillimetresOfHundredths(std::int64_t hundredths);

// How far a pair has gone of its limit: 0 below 90 %, 1 from 90 %, 2 from its limit on.
int WearStage(std::int64_t millimetres, std::int64_t limit_millimetres);
// "PEGASUS 40 BLUE: 742 OF 800 KM".
std::string WearWords(const ShoePair& pair, std::int64_t millimetres, Units units);
// The word for each pair not retired that the change from `before` to `after` took into a
// further stage of wear, one after the other; empty when none.
std::string WearNotice(const Log& before, const Log& after, Units units);
// The word for each pair in use past its limit, as the program starts; empty when none.
std::string WornOutNotice(const Log& log, Units units);

}  // namespace pacery
