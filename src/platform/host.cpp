/*
 * Asks the system for the host name and the time.
 */
#include "platform/host.h"

#include <time.h>
#include <unistd.h>

#include <climits>

namespace pacery {

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, so a cut name still ends.
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

std::int64_t UtcSeconds() { return static_cast<std::int64_t>(::time(nullptr)); }

}  // namespace pacery
