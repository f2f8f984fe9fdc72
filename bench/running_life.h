// The logs the benchmarks measure: the first runs of a running life that fills all 9,999
// places over 27 years (a run most days, now and then two), every tenth run a race, so its
// first 2000 runs hold 200 races and the whole of it 999. The sizes measured are the old
// limit and the new one, to compare the one against the other.
#pragma once

#include <memory>
#include <vector>

#include "store/tables.h"
#include "support/session.h"

namespace pacery {

inline constexpr int kOldLimitRuns = 2000;

// The first `runs` runs of the running life.
std::vector<testing::TestRun> RunningLife(int runs);
// A directory with the data files of those runs, made once for each size and kept while
// the benchmarks run.
std::shared_ptr<testing::TempDir> RunningLifeFiles(int runs);
// The log those files hold, loaded as start-up loads it.
Log RunningLifeLog(int runs);

}  // namespace pacery

// The two sizes every benchmark of a log runs at.
#define PACERY_LOG_SIZES Arg(::pacery::kOldLimitRuns)->Arg(::pacery::kMaxRuns)
