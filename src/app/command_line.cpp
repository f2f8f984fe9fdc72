#include "app/command_line.h"

#include <algorithm>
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

std::optional<std::string_view> UnknownOption(const std::vector<std::string_view>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].starts_with('-')) continue;
    const auto known = std::find_if(kCommandOptions.begin(), kCommandOptions.end(),
                                    [&](const CommandOption& option) { return option.name == words[i]; });
    if (known == kCommandOptions.end()) return words[i];
    if (known->takes_value) ++i;
  }
  return std::nullopt;
}

}  // namespace pacery
