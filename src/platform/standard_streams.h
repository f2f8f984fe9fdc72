// A command's standard output and error.
#pragma once

#include <string>
#include <string_view>

namespace pacery {

// Every byte to standard output (or error), with the reason when it cannot take them.
bool WriteStandardOutput(std::string_view bytes, std::string& error);
void WriteStandardError(std::string_view bytes);
bool StandardErrorIsTerminal();

}  // namespace pacery
