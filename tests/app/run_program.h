// The real pacery program run by a test: in a directory of the test's choosing, with its
// standard output and error caught, and its exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/session.h"

namespace pacery::testing {

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// In a child process: becomes pacery with `args`, or ends with status 127. The current
// directory is the log's folder (through PACERY_DIR), so that no test reaches the runner's
// own log; and no watch is looked for on the machine's drives unless the test names a
// mount place of its own.
[[noreturn]] inline void ExecProgram(const std::vector<std::string>& args) {
  char* here = ::getcwd(nullptr, 0);
  if (here == nullptr || ::setenv("PACERY_DIR", here, 1) != 0) ::_exit(127);
  if (::setenv("PACERY_MOUNT_PLACES", "", 0) != 0) ::_exit(127);
  std::vector<char*> argv;
  std::string program = PACERY_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Runs pacery with `args` in `directory`, which is the log's folder too; standard input is
// empty, standard error a file (so never a terminal), and TZ as the caller set it.
inline ProgramRun RunProgram(const std::string& directory, const std::vector<std::string>& args) {
  const TempDir streams;
  const std::string out_path = streams.Path() + "/out";
  const std::string err_path = streams.Path() + "/err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ExecProgram(args);
  }
  ProgramRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadWhole(out_path);
  run.err = ReadWhole(err_path);
  return run;
}

}  // namespace pacery::testing
