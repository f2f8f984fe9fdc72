// The pacery command: a few informative options, otherwise the program on the terminal,
// with the data files of the current directory.
#include <cstdio>
#include <string>
#include <string_view>

#include "mainscreen/program.h"
#include "mainscreen/startup.h"
#include "platform/files.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::string_view kUsage =
    "usage: pacery [NEW]\n"
    "       pacery --help | --version\n"
    "\n"
    "A keyboard-driven running log. Pacery keeps its log in PACERY.RUN and RACES.RUN in the\n"
    "current directory. The word NEW backs them up to PACERY.BAK and RACES.BAK and starts\n"
    "an empty log.\n";

// Joins the arguments after the program name with single spaces: `pacery NEW now` gives "NEW now",
// and no arguments give an empty string.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument is looked at for options, and both are answered before the terminal is
  // opened, so their text goes to plain standard output.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(std::string(kUsage).c_str(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("pacery %s\n", std::string(pacery::kVersion).c_str());
    return 0;
  }
  std::string error;
  auto terminal = pacery::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "pacery: %s\n", error.c_str());
    return 1;
  }
  // Declared in order of use: the program is destroyed first, then the platform, the files and the
  // terminal.
  pacery::DiskFileSystem files(".");
  pacery::Platform platform(*terminal, files, CommandTail(argc, argv));
  pacery::Program program(platform);
  return pacery::RunPacery(program);
}
