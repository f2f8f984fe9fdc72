// The computer Pacery runs on, as other computers sharing its log folder are told it: the
// lock names it, and a change of a run remembers it.
#pragma once

#include <cstdint>
#include <string>

namespace pacery {

// This computer's host name; "localhost" when the system gives none.
std::string HostName();

// Seconds since 1970 in UTC, as a change of the log is stamped with them.
std::int64_t UtcSeconds();

}  // namespace pacery
