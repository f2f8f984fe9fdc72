// Whether the terminal library can show Pacery on a terminal of a given type, judged from
// the type's description alone, before anything of the terminal is taken over.
#pragma once

#include <string>

#include "platform/status.h"

namespace pacery {

// Whether Pacery can be shown on a terminal of this type (a null type takes $TERM), with
// `fd` the terminal's output; it cannot for no type, one the library does not know, or one
// that cannot place the cursor, and the failure says which.
Status CanShowPacery(const char* terminal_type, int fd);

// The words for a type the library has no description of (a null type takes $TERM).
std::string CannotDrive(const char* terminal_type);

}  // namespace pacery
