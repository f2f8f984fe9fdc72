#include "app/command_line.h"

#include <algorithm>
#include <charconv>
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

namespace {

std::optional<int> WindowScale(std::string_view word) {
  int scale = 0;
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), scale);
  if (failure != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (scale < 1 || scale > kLargestWindowScale) return std::nullopt;
  return scale;
}

}  // namespace

FrontendRequest ReadFrontendRequest(const std::vector<std::string_view>& words) {
  FrontendRequest request;
  bool window_option = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--window") {
      request.window = true;
    } else if (words[i] == "--aspect") {
      request.options.aspect = true;
      window_option = true;
    } else if (words[i] == "--scale") {
      window_option = true;
      const auto scale = i + 1 < words.size() ? WindowScale(words[i + 1]) : std::nullopt;
      if (!scale) {
        request.error = "--scale needs a whole number from 1 to " + std::to_string(kLargestWindowScale);
        return request;
      }
      request.options.scale = *scale;
      ++i;
    } else {
      request.words.push_back(words[i]);
    }
  }
  if (window_option && !request.window) request.error = "--scale and --aspect go with --window";
  return request;
}

}  // namespace pacery
