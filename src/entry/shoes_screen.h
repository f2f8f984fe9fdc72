// The shoes screen: every pair with what it has run and how near it is to its limit, and the
// keys that add, rename, set, retire and choose a pair. Each change is saved at once.
#pragma once

#include "screens/program.h"

namespace pacery {

// Runs until Esc; the main screen is drawn again after it.
void ShoesScreen(Program& program);

// The pairs in the order the screen lists them: those in use, then the retired ones, each
// in the order they came into the log.
std::vector<std::uint32_t> ListedPairs(const ShoeList& shoes);

}  // namespace pacery
