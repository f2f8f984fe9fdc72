// Which names hold activities, and the local day of an instant in the machine's time zone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "import/activity.h"
#include "import/formats.h"
#include "import/values.h"
#include "import_test_support.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace pacery {
namespace {

TEST(ActivityNames, EndingsPickTheFormatUnderAnyGzip) {
  const struct {
    std::string_view name;
    ActivityFormat format;
  } cases[] = {
      {"log.csv", ActivityFormat::Csv},    {"runs/2024/a.FIT", ActivityFormat::Fit},
      {"a.fit.gz", ActivityFormat::Fit},   {"b.tcx.GZ", ActivityFormat::Tcx},
      {"c.Gpx", ActivityFormat::Gpx},      {"d.csv.gz", ActivityFormat::Csv},
      {"notes.txt", ActivityFormat::None}, {"archive.gz", ActivityFormat::None},
      {"fit", ActivityFormat::None},       {"a.fit.gz.bak", ActivityFormat::None},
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
    EXPECT_EQ(MachineLocalDate(kInstant), (CalendarDate{2024, 3, 9}));
  }
  {
    ScopedTimeZone zone("YST-1");
    EXPECT_EQ(MachineLocalDate(kInstant), (CalendarDate{2024, 3, 10}));
  }
}

// A file that gives its bytes until `fail_at`, then a read error.
class BrokenFile : public File {
 public:
  BrokenFile(std::string bytes, std::int64_t fail_at) : bytes_(std::move(bytes)), fail_at_(fail_at) {}
  Result<std::string> ReadAt(std::int64_t offset, std::size_t length) override {
    if (offset >= fail_at_) return Result<std::string>::Failure("Input/output error");
    return bytes_.substr(static_cast<std::size_t>(offset),
                         std::min<std::size_t>(length, static_cast<std::size_t>(fail_at_ - offset)));
  }
  Status WriteAt(std::int64_t, std::string_view) override { return ReadOnly(); }
  Status Append(std::string_view) override { return ReadOnly(); }
  Status Sync() override { return ReadOnly(); }
  Status Close() override { return {}; }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  static Status ReadOnly() { return Status::Failure("Read-only file system"); }
  std::string bytes_;
  std::int64_t fail_at_;
};

TEST(ActivityFiles, AReadErrorMakesTheFileUnreadableWithItsReason) {
  std::string csv = "date,miles,km,time,pace,race\n";
  while (csv.size() < 200'000) csv += "2024-01-01,5.00,8.05,0:40:00,8:00,\n";
  BrokenFile whole(csv, static_cast<std::int64_t>(csv.size()) + 1);
  ScopedTimeZone utc("UTC0");
  const FileResult read = ReadActivityFile("a.csv", whole);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.value().size(), (csv.size() - 29) / 35);
  // The error comes after the first pieces were read: still nothing of the file counts.
  BrokenFile broken(csv, 150'000);
  EXPECT_EQ(Lines(ReadActivityFile("a.csv", broken)),
            std::vector<std::string>{"unreadable: Input/output error"});
  BrokenFile broken_packed("\x1f\x8b", 1);
  EXPECT_EQ(Lines(ReadActivityFile("a.fit.gz", broken_packed)),
            std::vector<std::string>{"unreadable: FIT: Input/output error"});
  EXPECT_EQ(Lines(ReadActivityBytes("notes.txt", "date,miles,time\n")),
            std::vector<std::string>{"unreadable: not a CSV, FIT, TCX or GPX file"});
}

// The importer's day of an instant and the entry's today come from the one calendar day.
TEST(ActivityNames, TheLocalDayOfNowIsTheClocksToday) {
  ScopedTimeZone zone("XST5");
  const CalendarDate before = LocalToday();
  const CalendarDate now = MachineLocalDate(static_cast<std::int64_t>(::time(nullptr)));
  const CalendarDate after = LocalToday();
  EXPECT_TRUE(now == before || now == after);
  EXPECT_GE(now.year, 2024);
}

TEST(ActivityNames, ControlCharactersAreShownEscapedAndNothingElse) {
  struct Case {
    std::string name;
    std::string shown;
  } const cases[] = {
      {"a b~.fit", "a b~.fit"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1f\x20", "\\x1f "},
      {"\x7e\x7f", "~\\x7f"},
      {"\n\r\t\\", "\\n\\r\\t\\\\"},
      // U+0080 to U+009F, the C1 codes, in their two UTF-8 bytes; U+007F and U+00A0 beside them.
      {"\xc2\x80|\xc2\x9f", "\\xc2\\x80|\\xc2\\x9f"},
      {"\xc2\xa0|\xc2\x7f", "\xc2\xa0|\xc2\\x7f"},
      {"\xc3\xa9t\xc3\xa9.gpx", "\xc3\xa9t\xc3\xa9.gpx"},
      {"end\xc2", "end\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedControls(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace pacery
