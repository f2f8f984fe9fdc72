// A distance typed one upper-cased key at a time, in hundredths of a mile: whole miles, the
// point, tenths and hundredths behind a picture that grows with them, and H, M and K for a
// half marathon, a marathon and the typed number taken as kilometres. In kilometres the
// figures are whole kilometres, the point (or a comma) and tenths, and K, H and M give 5.0, 21.1 and
// 42.2 km; what is taken is still hundredths of a mile, rounded half up. The entry field
// and the pace chart type distances this way; their rules say where they part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/keyboard.h"
#include "platform/status.h"
#include "store/units.h"

namespace pacery {

struct DistanceRules {
  // Nothing shows before the first digit, a point there is ignored and Backspace can return
  // there; otherwise typing starts at 0 whole miles, which a point may follow.
  bool starts_empty = false;
  // What Enter takes while 0 is typed; 0 when Enter waits for a distance.
  int fallback = 0;
  // In miles only: a second whole-mile digit follows only a first digit up to this one.
  int largest_first_digit = 9;
  // The unit typed; kilometres reach up to the largest distance the log takes (160.9 km).
  Units units = Units::Miles;
};

class DistanceTyping {
 public:
  explicit DistanceTyping(const DistanceRules& rules);

  // Accept with the distance in Distance(), Leave on Esc, Stay for every other key.
  KeyResult Type(Key key);
  int Distance() const { return distance_; }
  // The accepted distance exactly, in millimetres, when it was typed as kilometres or named
  // as a race (10.5 km is 10,500 m, H 21,097.5 m); none for miles typed.
  std::optional<std::int64_t> ExactMillimetres() const { return millimetres_; }
  // The figures so far through the picture of the stage, five characters; nothing before
  // the first digit.
  std::string Shown() const;
  // A failure, saying why, when the last key asked for a distance and took none (K, or
  // Enter with no fallback, on 0 miles, or Enter on more kilometres than the log takes).
  // The scan code of an extended key acts as the character it equals (Left is a zero and
  // "K"), but is not named as a key refused.
  const Status& Refusal() const { return refusal_; }

 private:
  KeyResult Act(char c);
  void TypeDigit(int d);
  void Backspace();
  bool Kilometres() const { return rules_.units == Units::Kilometres; }
  // The figures typed as hundredths of a mile.
  int TypedDistance() const;
  KeyResult AcceptKilometres(int tenths);

  DistanceRules rules_;
  int value_ = 0;     // the figures typed: hundredths of a mile, or tenths of a kilometre
  int distance_ = 0;  // hundredths of a mile, once accepted
  std::optional<std::int64_t> millimetres_;
  int stage_;
  Status refusal_;
};

}  // namespace pacery
