// The help file from its source: every line checked to fit the 80 columns of the help
// screen and to hold only printable ASCII, then ended by CR LF as DOS text files are.
#include <string>

#include "data_makers.h"

namespace pacery::makers {

namespace {
constexpr std::size_t kHelpColumns = 80;
}  // namespace

std::string HelpDocument(std::string_view source, std::string& error) {
  std::string document;
  int number = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    const std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    ++number;
    if (line.size() > kHelpColumns) {
      error = "help line " + std::to_string(number) + " is wider than " + std::to_string(kHelpColumns) +
              " columns";
      return {};
    }
    for (char c : line) {
      if (c < ' ' || c > '~') {
        error = "help line " + std::to_string(number) + " holds a character that is not printable ASCII";
        return {};
      }
    }
    document.append(line);
    document.append("\r\n");
  }
  return document;
}

}  // namespace pacery::makers
