// The stages of a typed distance and what each key does in them; the screens around it only
// show the text and take the distance accepted.
#include "screens/distance_typing.h"

#include <array>
#include <string_view>

#include "store/format.h"
#include "store/run_checks.h"
#include "store/units.h"

namespace pacery {

namespace {

// Stages: nothing typed yet, whole miles (or kilometres), point, tenths, hundredths; a
// kilometre has no hundredths.
constexpr int kNothingTyped = -1;
constexpr int kWholeMiles = 0;
constexpr int kPoint = 1;
constexpr int kTenths = 2;
constexpr int kHundredths = 3;
constexpr std::array<std::string_view, 4> kStagePictures = {"##   ", "##.  ", "##.# ", "##.##"};
constexpr std::array<std::string_view, 3> kKilometreStagePictures = {"###  ", "###. ", "###.#"};
// Three whole kilometres' digits reach past the log's largest distance, which Enter refuses.
constexpr int kLargestWholeBeforeLastKilometreDigit = 99;
constexpr int kFiveKilometreTenths = 50;
constexpr std::string_view kNoDistance = "NO DISTANCE";
constexpr std::int64_t kMillimetresPerKilometreTenth = 100'000;
constexpr std::int64_t kMillimetresPerKilometreHundredth = 10'000;
constexpr std::int64_t kHalfMarathonMillimetres = 21'097'500;
constexpr std::int64_t kMarathonMillimetres = 42'195'000;

}  // namespace

DistanceTyping::DistanceTyping(const DistanceRules& rules)
    : rules_(rules), stage_(rules.starts_empty ? kNothingTyped : kWholeMiles) {}

KeyResult DistanceTyping::Type(Key key) {
  const KeyResult result = Act(TypedCharacter(key));
  if (key.IsExtended()) refusal_ = Status();
  return result;
}

int DistanceTyping::TypedDistance() const {
  return Kilometres() ? MileHundredthsOfKilometreTenths(value_) : value_;
}

KeyResult DistanceTyping::AcceptKilometres(int tenths) {
  distance_ = MileHundredthsOfKilometreTenths(tenths);
  millimetres_ = tenths * kMillimetresPerKilometreTenth;
  return KeyResult::Accept;
}

KeyResult DistanceTyping::Act(char c) {
  refusal_ = Status();
  millimetres_.reset();
  switch (c) {
    case keys::kEnter:
      distance_ = value_ == 0 ? rules_.fallback : TypedDistance();
      if (value_ != 0 && Kilometres()) millimetres_ = value_ * kMillimetresPerKilometreTenth;
      if (distance_ <= 0) {
        refusal_ = Status::Failure(std::string(kNoDistance));
      } else if (!DistanceFits(distance_)) {
        refusal_ = Status::Failure(UpperCase(CheckDistance(distance_, rules_.units).Reason()));
      } else {
        return KeyResult::Accept;
      }
      return KeyResult::Stay;
    case keys::kEsc:
      value_ = 0;
      distance_ = 0;
      return KeyResult::Leave;
    // 21.1 and 42.2 km are the same hundredths of a mile as 13.11 and 26.22 miles.
    case 'H':
      distance_ = kHalfMarathonHundredths;
      millimetres_ = kHalfMarathonMillimetres;
      return KeyResult::Accept;
    case 'M':
      distance_ = kMarathonHundredths;
      millimetres_ = kMarathonMillimetres;
      return KeyResult::Accept;
    case 'K':
      if (Kilometres()) return AcceptKilometres(kFiveKilometreTenths);
      if (value_ == 0) {
        refusal_ = Status::Failure(std::string(kNoDistance));
        return KeyResult::Stay;
      }
      distance_ = MileHundredthsOfTypedKilometres(value_);
      millimetres_ = value_ * kMillimetresPerKilometreHundredth;
      return KeyResult::Accept;
    // Where kilometres are counted a comma is the decimal point.
    case ',':
      if (!Kilometres()) return KeyResult::Stay;
      [[fallthrough]];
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
  const int whole = Kilometres() ? 10 : 100;  // one whole mile or kilometre in value_
  const int largest_before_last_digit =
      Kilometres() ? kLargestWholeBeforeLastKilometreDigit : rules_.largest_first_digit;
  switch (stage_) {
    case kNothingTyped:
    case kWholeMiles:
      // Whole units are multiples of `whole` here, so this allows at most two digits of a
      // mile, three of a kilometre.
      if (value_ <= largest_before_last_digit * whole) value_ = value_ * 10 + d * whole;
      stage_ = kWholeMiles;
      break;
    case kPoint:
      value_ += d * whole / 10;
      stage_ = kTenths;
      break;
    case kTenths:
      if (Kilometres()) break;
      value_ += d;
      stage_ = kHundredths;
      break;
    default:
      break;
  }
}

void DistanceTyping::Backspace() {
  const int whole = Kilometres() ? 10 : 100;
  switch (stage_) {
    case kWholeMiles:
      value_ = (value_ / (10 * whole)) * whole;
      if (value_ == 0 && rules_.starts_empty) stage_ = kNothingTyped;
      break;
    case kPoint:
      stage_ = kWholeMiles;
      break;
    case kTenths:
      stage_ = kPoint;
      value_ = (value_ / whole) * whole;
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
  const auto stage = static_cast<std::size_t>(stage_);
  if (Kilometres()) return FormatMask(kKilometreStagePictures[stage], static_cast<float>(value_) / 10.0f);
  return FormatMask(kStagePictures[stage], MilesOf(value_));
}

}  // namespace pacery
