/*
 * Reaches a run's details whether they were made in memory or are decoded from a file read, and
 * cuts names and other text at whole UTF-8 characters.
 */
#include "store/run_details.h"

namespace pacery {

namespace {
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

const RunDetails* DetailsRef::get() const {
  if (source_) return &DecodedDetails(*source_, at_, entry_);
  return made_.get();
}

std::string FirstCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Only lead bytes are counted, so the cut falls just before character count + 1 and never
    // inside one.
    if (StartsCharacter(text[at]) && seen++ == count) return std::string(text.substr(0, at));
  }
  return std::string(text);
}

std::string OneLineName(std::string_view text) {
  std::string line;
  for (const char c : text) line += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  return FirstCharacters(line, kMaxNameCharacters);
}

}  // namespace pacery
