/*
 * Small parsers that answer bad text with nothing instead of a failure, so the caller decides what
 * a missing value means for its row. Column finds a position in the header, which FieldAt then
 * applies to a row.
 */
#include "import/csv_fields.h"

#include "import/values.h"

namespace pacery {

std::optional<std::size_t> Column(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (EqualsNoCase(Trimmed(header[i]), name)) return i;
  }
  return std::nullopt;
}

std::string_view FieldAt(const std::vector<std::string>& fields, std::optional<std::size_t> column) {
  return column && *column < fields.size() ? std::string_view(fields[*column]) : std::string_view();
}

std::optional<int> WholeNumber(std::string_view text, std::size_t most_digits) {
  // The digit limit also guards the sum: nine digits fit an int, ten may not.
  if (text.empty() || text.size() > most_digits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::int64_t> ParseClockTime(std::string_view text) {
  text = Trimmed(text);
  long double total = 0;
  int parts = 0;
  while (true) {
    const std::size_t colon = text.find(':');
    const std::string_view part = text.substr(0, colon);
    if (++parts > 3) return std::nullopt;
    if (colon == std::string_view::npos) {
      const auto seconds = ParseNumber(part);
      if (!seconds || *seconds < 0 || part.empty() || part.front() == '-') return std::nullopt;
      // Only a part after a colon is held below 60: "90:00" is 5400 seconds.
      if (parts > 1 && *seconds >= 60) return std::nullopt;
      // "1:02:03.5" takes total through 1 and 62, then gives 62 * 60 + 3.5 = 3723.5, rounded to
      // 3724.
      return RoundHalfUp(total * 60 + *seconds);
    }
    const auto whole = WholeNumber(part, 6);
    if (!whole || (parts > 1 && *whole >= 60)) return std::nullopt;
    total = total * 60 + *whole;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace pacery
