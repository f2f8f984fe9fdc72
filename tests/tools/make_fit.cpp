// Writes the FIT file of one run, as a watch keeps it, for the tests that drive the real
// program: make_fit FILE START METRES SECONDS, the start in Unix seconds.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "import/fit_builder.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_fit FILE START METRES SECONDS\n";
    return 2;
  }
  constexpr long long kFitEpoch = 631065600;
  const long long start = std::atoll(argv[2]);
  const auto metres = static_cast<std::uint64_t>(std::atoll(argv[3]));
  const auto seconds = static_cast<std::uint64_t>(std::atoll(argv[4]));
  pacery::FitBuilder fit;
  // A session: its start, the sport (running), elapsed and moving time and the distance.
  fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(0, {{static_cast<std::uint64_t>(start - kFitEpoch), 4},
                {1, 1},
                {seconds * 1000u, 4},
                {seconds * 1000u, 4},
                {metres * 100u, 4}});
  std::ofstream(argv[1], std::ios::binary) << fit.File();
  return 0;
}
