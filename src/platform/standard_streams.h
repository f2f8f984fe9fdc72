// A command's standard output and error.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace pacery {

// Every byte to standard output (or error), with the reason when it cannot take them.
Status WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);
bool StandardErrorIsTerminal();

}  // namespace pacery
