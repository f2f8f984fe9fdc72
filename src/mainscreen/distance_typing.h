// A distance typed one upper-cased key at a time, in hundredths of a mile: whole miles, the
// point, tenths and hundredths behind a picture that grows with them, and H, M and K for a
// half marathon, a marathon and the typed number taken as kilometres. The entry field and
// the pace chart type distances this way; their rules say where they part.
#pragma once

#include <string>

#include "platform/keyboard.h"

namespace pacery {

struct DistanceRules {
  // Nothing shows before the first digit, a point there is ignored and Backspace can return
  // there; otherwise typing starts at 0 whole miles, which a point may follow.
  bool starts_empty = false;
  // What Enter takes while 0 is typed; 0 when Enter waits for a distance.
  int fallback = 0;
  // A second whole-mile digit follows only a first digit up to this one.
  int largest_first_digit = 9;
};

class DistanceTyping {
 public:
  explicit DistanceTyping(const DistanceRules& rules);

  // Accept with the distance in Distance(), Leave on Esc, Stay for every other key.
  KeyResult Type(char c);
  int Distance() const { return value_; }
  // The figures so far through the picture of the stage, five characters; nothing before
  // the first digit.
  std::string Shown() const;

 private:
  void TypeDigit(int d);
  void Backspace();

  DistanceRules rules_;
  int value_ = 0;  // hundredths of a mile
  int stage_;
};

}  // namespace pacery
