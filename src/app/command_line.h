// What the command line may say: the word "NEW" asks for a fresh log.
#pragma once

#include <string_view>

namespace pacery {

// The tail with leading blanks skipped, cut at the end of the line and upper-cased, is
// exactly "NEW": a trailing blank or a second word makes it differ.
bool WantsNewLog(std::string_view command_tail);

}  // namespace pacery
