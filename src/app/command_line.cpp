#include "app/command_line.h"

#include <string>

#include "platform/keyboard.h"

namespace pacery {

bool WantsNewLog(std::string_view command_tail) {
  const std::size_t start = command_tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view word = command_tail.substr(start);
  word = word.substr(0, word.find_first_of("\r\n"));
  return UpperCase(std::string(word)) == "NEW";
}

}  // namespace pacery
