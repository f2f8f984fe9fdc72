/*
 * Builds expected record bytes field by field and generates long run lists for the entry tests.
 */
#include "entry_logs.h"

namespace pacery::testing {

namespace {

// Low byte first: 4301 is 0x10CD, so CD goes out before 10.
void PutInt16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

std::string RunBytes(int date_code, int hundredths, int seconds) {
  std::string bytes;
  PutInt16(bytes, date_code);
  PutInt16(bytes, hundredths);
  PutInt16(bytes, seconds);
  return bytes;
}

std::string RaceBytes(int run, std::string_view description) {
  std::string bytes;
  PutInt16(bytes, run);
  std::string text(description);
  // Pads or cuts to 19 characters, which makes the record 21 bytes.
  text.resize(19, ' ');
  return bytes + text;
}

std::vector<TestRun> DailyRuns(int count) {
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    // Run 28 falls on 1 February 1994, run 336 on 1 January 1995.
    runs.push_back({1994 + i / 336, 1 + (i % 336) / 28, 1 + i % 28, 300 + i % 500, 1500 + i % 700, ""});
  }
  return runs;
}

}  // namespace pacery::testing
