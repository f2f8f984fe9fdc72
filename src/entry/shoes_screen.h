// The shoes screen: every pair with what it has run and how near it is to its limit, and the
// keys that add, rename, set, retire and choose a pair. Each change is saved at once.
#pragma once

#include "screens/program.h"

namespace pacery {

// Runs until Esc; the main screen is drawn again after it.
void ShoesScreen(Program& program);

}  // namespace pacery
