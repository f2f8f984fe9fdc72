// The two ways the screens read keys: a whole key (one or two characters) and one
// character at a time, where an extended key arrives as a zero and then its scan code.
#pragma once

#include <string>

#include "platform/device.h"

namespace pacery {

namespace keys {
inline const std::string kUp("\0H", 2);
inline const std::string kDown("\0P", 2);
inline const std::string kLeft("\0K", 2);
inline const std::string kRight("\0M", 2);
inline const std::string kPgUp("\0I", 2);
inline const std::string kPgDn("\0Q", 2);
inline const std::string kHome("\0G", 2);
inline const std::string kEnd("\0O", 2);
inline const std::string kInsert("\0R", 2);
inline const std::string kDelete("\0S", 2);
inline const std::string kF1("\0;", 2);
inline const std::string kF10("\0D", 2);
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kSpace = 32;
}  // namespace keys

// The key text with the letters a..z made upper case; nothing else changes.
std::string UpperCase(std::string text);

class Keyboard {
 public:
  Keyboard(Device& device, Display& display) : device_(device), display_(display) {}

  // Waits for a key and returns its key text: one character, or a zero and the scan code.
  std::string WaitKey();
  // Waits for one character; an extended key gives a zero now and its scan code next time.
  char ReadChar();
  // The same two reads for a field or prompt: while they wait, the cursor shows at the
  // row and column of the text screen where the runner's typing goes.
  char ReadCharAt(int row, int column);
  std::string WaitKeyAt(int row, int column);

 private:
  Device& device_;
  Display& display_;
  std::string pending_;
};

}  // namespace pacery
