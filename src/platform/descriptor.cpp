/*
 * Writes whole buffers through write(2), moving the view past the bytes already taken; the second
 * form polls for room when the descriptor would block.
 */
#include "platform/descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pacery {

bool WriteEveryByte(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteEveryByteBefore(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    // Rounded up, so 0.3 ms left still polls for 1 ms instead of counting as expired.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd room{fd, POLLOUT, 0};
    const int ready = left.count() <= 0 ? 0 : ::poll(&room, 1, static_cast<int>(left.count()));
    // A poll that times out sets no errno, so it is set here; an interrupted poll goes round again
    // with the time that remains.
    if (ready == 0) errno = ETIMEDOUT;
    if (ready == 0 || (ready < 0 && errno != EINTR)) return false;
  }
  return true;
}

}  // namespace pacery
