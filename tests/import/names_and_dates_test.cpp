// Which names hold activities, and the local day of an instant in the machine's time zone.
#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include "import/activity.h"
#include "import/formats.h"
#include "import_test_support.h"

namespace pacery {
namespace {

TEST(ActivityNames, EndingsPickTheFormatUnderAnyGzip) {
  const struct {
    std::string_view name;
    ActivityFormat format;
  } cases[] = {
      {"log.csv", ActivityFormat::Csv},         {"runs/2024/a.FIT", ActivityFormat::Fit},
      {"a.fit.gz", ActivityFormat::Fit},        {"b.tcx.GZ", ActivityFormat::Tcx},
      {"c.Gpx", ActivityFormat::Gpx},           {"d.csv.gz", ActivityFormat::Csv},
      {"notes.txt", ActivityFormat::None},      {"archive.gz", ActivityFormat::None},
      {"fit", ActivityFormat::None},            {"a.fit.gz.bak", ActivityFormat::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatOfName(c.name), c.format) << c.name;
    EXPECT_EQ(IsActivityFileName(c.name), c.format != ActivityFormat::None) << c.name;
  }
}

TEST(ActivityNames, LocalDateFollowsTheTimeZone) {
  // 2024-03-10 02:30 UTC: still the 9th five hours west, the 10th an hour east. POSIX zone
  // strings need no zone database on the machine.
  constexpr std::int64_t kInstant = 1710037800;
  {
    ScopedTimeZone zone("XST5");
    EXPECT_EQ(MachineLocalDate(kInstant), (LocalDate{2024, 3, 9}));
  }
  {
    ScopedTimeZone zone("YST-1");
    EXPECT_EQ(MachineLocalDate(kInstant), (LocalDate{2024, 3, 10}));
  }
}

}  // namespace
}  // namespace pacery
