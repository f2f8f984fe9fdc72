// Writing to an open file descriptor: a pipe, a terminal or a file opened for appending.
// The loop is safe inside a signal handler (it calls write(2) alone and takes no locks).
#pragma once

#include <chrono>
#include <string_view>

namespace pacery {

// Writes every byte, again after an interrupted or partial write; false when the
// descriptor takes no more (errno tells why).
bool WriteEveryByte(int fd, std::string_view bytes);

// The same for a descriptor that does not block: waits for room until the deadline, and
// returns false with errno ETIMEDOUT once it passes.
bool WriteEveryByteBefore(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

}  // namespace pacery
