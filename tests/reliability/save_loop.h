// The runs the save loop enters one after another, and the keys that enter each through
// the main screen's Space: the loop and the test that kills it agree on both.
#pragma once

#include <string>

#include "support/session.h"

namespace pacery::testing {

// Run i of the loop: 1 March to 28 March of one year after another from 1995, 3 to 5 miles,
// 30 to 35 minutes; every fourth run is a race.
inline TestRun LoopRun(int i) {
  return {1995 + i / 28,       3,
          1 + i % 28,          100 * (3 + i % 3),
          1800 + 60 * (i % 6), i % 4 == 3 ? "RACE " + std::to_string(i) : ""};
}

inline std::string LoopKeys(int i) {
  const TestRun run = LoopRun(i);
  return " MAR" + std::to_string(run.day) + "{Enter}" + std::to_string(run.year) + "{Enter}" +
         std::to_string(run.hundredths / 100) + "{Enter}3" + std::to_string(i % 6) + "00{Enter}" +
         (run.race.empty() ? "{Enter}" : "Y" + run.race + "{Enter}");
}

}  // namespace pacery::testing
