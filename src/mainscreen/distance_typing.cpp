// The stages of a typed distance and what each key does in them; the screens around it only
// show the text and take the distance accepted.
#include "mainscreen/distance_typing.h"

#include <array>
#include <string_view>

#include "store/format.h"
#include "store/units.h"

namespace pacery {

namespace {

// Stages: nothing typed yet, whole miles, point, tenths, hundredths.
constexpr int kNothingTyped = -1;
constexpr int kWholeMiles = 0;
constexpr int kPoint = 1;
constexpr int kTenths = 2;
constexpr int kHundredths = 3;
constexpr std::array<std::string_view, 4> kStagePictures = {"##   ", "##.  ", "##.# ", "##.##"};
constexpr std::string_view kNoDistance = "NO DISTANCE";
constexpr char kExtendedPrefix = 0;  // an extended key comes as this, then its scan code

}  // namespace

DistanceTyping::DistanceTyping(const DistanceRules& rules)
    : rules_(rules), stage_(rules.starts_empty ? kNothingTyped : kWholeMiles) {}

KeyResult DistanceTyping::Type(char c) {
  const bool scan_code = after_extended_prefix_;
  after_extended_prefix_ = c == kExtendedPrefix;
  const KeyResult result = Act(c);
  if (scan_code) refusal_ = {};
  return result;
}

KeyResult DistanceTyping::Act(char c) {
  refusal_ = {};
  switch (c) {
    case keys::kEnter:
      if (value_ == 0) value_ = rules_.fallback;
      if (value_ > 0) return KeyResult::Accept;
      refusal_ = kNoDistance;
      return KeyResult::Stay;
    case keys::kEsc:
      value_ = 0;
      return KeyResult::Leave;
    case 'H':
      value_ = kHalfMarathonHundredths;
      return KeyResult::Accept;
    case 'M':
      value_ = kMarathonHundredths;
      return KeyResult::Accept;
    case 'K':
      if (value_ == 0) {
        refusal_ = kNoDistance;
        return KeyResult::Stay;
      }
      value_ = KilometresToHundredths(value_);
      return KeyResult::Accept;
    case '.':
      if (stage_ == kWholeMiles) stage_ = kPoint;
      return KeyResult::Stay;
    case keys::kBackspace:
      Backspace();
      return KeyResult::Stay;
    default:
      if (c >= '0' && c <= '9') TypeDigit(c - '0');
      return KeyResult::Stay;
  }
}

void DistanceTyping::TypeDigit(int d) {
  switch (stage_) {
    case kNothingTyped:
    case kWholeMiles:
      // Whole miles are multiples of 100 here, so this allows at most two digits.
      if (value_ <= rules_.largest_first_digit * 100) value_ = value_ * 10 + d * 100;
      stage_ = kWholeMiles;
      break;
    case kPoint:
      value_ += d * 10;
      stage_ = kTenths;
      break;
    case kTenths:
      value_ += d;
      stage_ = kHundredths;
      break;
    default:
      break;
  }
}

void DistanceTyping::Backspace() {
  switch (stage_) {
    case kWholeMiles:
      value_ = (value_ / 1000) * 100;
      if (value_ == 0 && rules_.starts_empty) stage_ = kNothingTyped;
      break;
    case kPoint:
      stage_ = kWholeMiles;
      break;
    case kTenths:
      stage_ = kPoint;
      value_ = (value_ / 100) * 100;
      break;
    case kHundredths:
      stage_ = kTenths;
      value_ = (value_ / 10) * 10;
      break;
    default:
      break;
  }
}

std::string DistanceTyping::Shown() const {
  if (stage_ == kNothingTyped) return {};
  return FormatMask(kStagePictures[static_cast<std::size_t>(stage_)], MilesOf(value_));
}

}  // namespace pacery
