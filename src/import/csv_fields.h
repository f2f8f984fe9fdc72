// The fields of a CSV row as both lists read them, Pacery's own and Strava's: a column by its
// heading, a field by its column, and the numbers and times written in them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pacery {

// The first column of that name (blanks around it and case do not count), or nothing.
std::optional<std::size_t> Column(const std::vector<std::string>& header, std::string_view name);
// The field in that column; empty for a column the row does not reach or none at all.
std::string_view FieldAt(const std::vector<std::string>& fields, std::optional<std::size_t> column);
// An unsigned whole number of at most `most_digits` digits taking all of `text`.
std::optional<int> WholeNumber(std::string_view text, std::size_t most_digits);
// H:MM:SS, M:SS or plain seconds; the last part may carry a fraction.
std::optional<std::int64_t> ParseClockTime(std::string_view text);

}  // namespace pacery
