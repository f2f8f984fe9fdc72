/*
 * Sends bytes to the process's standard descriptors, reporting a failed write for output but
 * dropping it for error.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"

namespace pacery {

Status WriteStandardOutput(std::string_view bytes) {
  if (WriteEveryByte(STDOUT_FILENO, bytes)) return {};
  // Relies on errno from the failed write, so a call added before this could replace the reason.
  return Status::Failure(std::string("cannot write to standard output: ") + std::strerror(errno));
}

void WriteStandardError(std::string_view bytes) { WriteEveryByte(STDERR_FILENO, bytes); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace pacery
