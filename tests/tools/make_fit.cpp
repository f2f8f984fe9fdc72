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
  std::ofstream(argv[1], std::ios::binary)
      << pacery::OneRunFit(std::atoll(argv[2]), static_cast<std::uint64_t>(std::atoll(argv[3])),
                           static_cast<std::uint64_t>(std::atoll(argv[4])));
  return 0;
}
