// The heart rates of an activity gathered as a reader meets them (a lap's average over its
// time, or a track point's beat), into the average and the maximum a run keeps.
#pragma once

#include <algorithm>
#include <optional>

#include "import/values.h"
#include "store/run_details.h"

namespace pacery {

class HeartRates {
 public:
  // A rate of beats a minute held for `weight` (seconds, or 1 for a point); nothing that
  // is no heart's rate counts.
  void Add(std::optional<long double> rate, long double weight = 1) {
    if (!rate || *rate <= 0 || *rate >= kMostBeats || weight <= 0) return;
    sum_ += *rate * weight;
    weight_ += weight;
    AddMax(rate);
  }
  void AddMax(std::optional<long double> rate) {
    if (rate && *rate > 0 && *rate < kMostBeats) max_ = std::max(max_, *rate);
  }
  void Into(RunDetails& details) const {
    if (weight_ > 0) details.average_heart_rate = static_cast<int>(RoundHalfUp(sum_ / weight_));
    if (max_ > 0) details.max_heart_rate = static_cast<int>(RoundHalfUp(max_));
  }

 private:
  static constexpr long double kMostBeats = 300;
  long double sum_ = 0;
  long double weight_ = 0;
  long double max_ = 0;
};

// Metres measured as the exact distance a run keeps.
inline std::int64_t MillimetresOf(long double metres) { return RoundHalfUp(metres * 1000); }

}  // namespace pacery
