// Every activity a file holds gets a line: a FIT file without a session gives its run from its
// laps or else its records; a FIT, TCX or GPX file that holds no activity says so; a FIT
// field of a base type the format does not define makes the file unreadable. A long track
// measures what GeographicLib measures, and a zip member may not unpack without end.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <optional>

#include "fit_builder.h"
#include "import/byte_source.h"
#include "import/zip_archive.h"
#include "import_test_support.h"
#include "platform/files.h"
#include "support/session.h"
#include "zip_builder.h"

namespace pacery {
namespace {

constexpr std::uint64_t kStart = 1709968500 - kFitEpoch;  // 2024-03-09 07:15:00 UTC

// Records each second for 50 minutes, then a long pause standing, then the last record.
FitBuilder RecordsOnly(bool with_sport) {
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}}).Data(0, {{4, 1}});
  if (with_sport) fit.Define(1, 12, {{0, 1, 0x00}}).Data(1, {{1, 1}});
  fit.Define(2, 20, {{253, 4, 0x86}, {5, 4, 0x86}});
  for (std::uint64_t s = 0; s <= 3000; s += 10) fit.Data(2, {{kStart + s, 4}, {s * 333, 4}});
  // A compressed timestamp carries on from the last full one, rolling over its low bits.
  fit.Define(3, 20, {{5, 4, 0x86}})
      .CompressedData(3, static_cast<int>((kStart + 3010) & 0x1F), {{1000000, 4}});
  return fit;
}

TEST(FitWithoutSession, TheRunComesFromTheRecordsWithTheSportMessagesSport) {
  // 3010 s from first to last record; 10000 m at the last.
  EXPECT_EQ(ReadLines("a.fit", RecordsOnly(true).File()), std::vector<std::string>{"2024-03-09 621 3010"});
  EXPECT_EQ(ReadLines("a.fit", RecordsOnly(false).File()),
            std::vector<std::string>{"2024-03-09 621 3010 other skipped=no sport given"});
}

TEST(FitWithoutSession, LapsAreSummedBeforeRecordsAreLookedAt) {
  FitBuilder fit = RecordsOnly(true);
  fit.Define(4, 19, {{2, 4, 0x86}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
      .Data(4, {{kStart, 4}, {1800000, 4}, {1500000, 4}, {500000, 4}})
      .Data(4, {{kStart + 1800, 4}, {1210000, 4}, {1200000, 4}, {500000, 4}});
  EXPECT_EQ(ReadLines("a.fit", fit.File()), std::vector<std::string>{"2024-03-09 621 3010 moving=2700"});
}

// Records at the given (timestamp, metres) with full timestamps; a compressed timestamp
// after them when `compressed` is given (its offset), at the last distance plus one metre.
std::string RecordsAt(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& records,
                      std::optional<int> compressed = std::nullopt) {
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}}).Data(0, {{4, 1}}).Define(1, 12, {{0, 1, 0x00}}).Data(1, {{1, 1}});
  fit.Define(2, 20, {{253, 4, 0x86}, {5, 4, 0x86}});
  for (const auto& [time, metres] : records) fit.Data(2, {{time, 4}, {metres * 100, 4}});
  if (compressed) {
    fit.Define(3, 20, {{5, 4, 0x86}})
        .CompressedData(3, *compressed, {{(records.back().second + 1) * 100, 4}});
  }
  return fit.File();
}

TEST(FitWithoutSession, RecordTimesThatGoBackOrDistancesThatFallMakeTheFileUnreadable) {
  constexpr std::uint64_t kLast = 0xFFFFFFFF - 1;  // the last second the counter holds
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  } const cases[] = {
      {"times and distances that only rise", RecordsAt({{kStart, 0}, {kStart + 3000, 10000}}),
       "2024-03-09 621 3000"},
      {"a time said twice, a distance said twice",
       RecordsAt({{kStart, 0}, {kStart, 0}, {kStart + 3000, 10000}, {kStart + 3000, 10000}}),
       "2024-03-09 621 3000"},
      {"a time one second back", RecordsAt({{kStart, 0}, {kStart + 3000, 9000}, {kStart + 2999, 10000}}),
       "unreadable: FIT: record times go back"},
      {"a distance one metre less", RecordsAt({{kStart, 0}, {kStart + 2000, 9000}, {kStart + 3000, 8999}}),
       "unreadable: FIT: record distances fall"},
      // A full timestamp past the counter's end starts it again from 0: that is time going back.
      {"the counter wrapped", RecordsAt({{kLast - 100, 0}, {10, 10000}}),
       "unreadable: FIT: record times go back"},
      // A compressed offset below the last one's low bits rolls on 32 s, past the counter's
      // end too: the run goes on, 119 s from its first record.
      {"a compressed time rolling past the counter's end",
       RecordsAt({{kLast - 100, 0}, {kLast - 1, 10000}}, static_cast<int>((kLast - 1 + 20) & 0x1F)),
       " 621 119"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ReadLines("a.fit", c.file);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find(c.expected), std::string::npos) << c.what << ": " << lines[0];
  }
}

TEST(FitWithoutSession, LapsThatStartBeforeTheLapBeforeMakeTheFileUnreadable) {
  const auto laps = [](std::uint64_t second_start) {
    FitBuilder fit = RecordsOnly(true);
    fit.Define(4, 19, {{2, 4, 0x86}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}})
        .Data(4, {{kStart, 4}, {1800000, 4}, {1500000, 4}, {500000, 4}})
        .Data(4, {{second_start, 4}, {1210000, 4}, {1200000, 4}, {500000, 4}});
    return ReadLines("a.fit", fit.File());
  };
  EXPECT_EQ(laps(kStart), std::vector<std::string>{"2024-03-09 621 3010 moving=2700"});
  EXPECT_EQ(laps(kStart - 1), std::vector<std::string>{"unreadable: FIT: lap start times go back"});
}

TEST(FitReader, AFileOfMoreRunningSessionsThanALogHoldsIsUnreadable) {
  const auto sessions = [](int count) {
    FitBuilder fit;
    fit.Define(0, 0, {{0, 1, 0x00}}).Data(0, {{4, 1}});
    fit.Define(1, 18, {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {9, 4, 0x86}});
    for (int i = 0; i < count; ++i) {
      const std::uint64_t start = kStart + static_cast<std::uint64_t>(i) * 4000;
      fit.Data(1, {{start + 3000, 4}, {start, 4}, {1, 1}, {3000000, 4}, {1000000, 4}});
    }
    return ReadActivityBytes("a.fit", fit.File());
  };
  const FileResult most = sessions(9'999);
  EXPECT_TRUE(most.ok()) << most.Reason();
  EXPECT_EQ(most.value().size(), 9'999u);
  EXPECT_EQ(Lines(sessions(10'000)), std::vector<std::string>{"unreadable: FIT: more than 9,999 runs"});
}

TEST(FileWithoutActivity, IsOneLineOfItsOwn) {
  FitBuilder course;
  course.Define(0, 0, {{0, 1, 0x00}})
      .Data(0, {{6, 1}})
      .Define(1, 20, {{253, 4, 0x86}, {5, 4, 0x86}})
      .Data(1, {{kStart, 4}, {0, 4}});
  FitBuilder settings;
  settings.Define(0, 0, {{0, 1, 0x00}}).Data(0, {{4, 1}});
  const std::vector<std::string> none = {"0000-00-00 0 0 skipped=no activity in the file"};
  EXPECT_EQ(ReadLines("course.fit", course.File()), none);
  EXPECT_EQ(ReadLines("empty.fit", settings.File()), none);
  EXPECT_EQ(ReadLines("course.tcx",
                      "<TrainingCenterDatabase><Courses><Course><Name>Loop</Name><Lap><TotalTimeSeconds>600</"
                      "TotalTimeSeconds>"
                      "</Lap></Course></Courses></TrainingCenterDatabase>"),
            none);
  EXPECT_EQ(ReadLines("workout.tcx",
                      "<TrainingCenterDatabase><Workouts><Workout Sport=\"Running\"/></Workouts>"
                      "</TrainingCenterDatabase>"),
            none);
  EXPECT_EQ(
      ReadLines(
          "route.gpx",
          "<gpx version=\"1.1\"><rte><rtept lat=\"1\" lon=\"1\"/></rte><wpt lat=\"1\" lon=\"2\"/></gpx>"),
      none);
}

TEST(FitReader, AFieldOfABaseTypeTheFormatDoesNotDefineMakesTheFileUnreadable) {
  for (const std::uint8_t base_type : {0x11, 0x91, 0x04, 0x3F}) {
    FitBuilder fit;
    fit.Define(0, 18, {{2, 4, 0x86}, {5, 1, base_type}}).Data(0, {{kStart, 4}, {1, 1}});
    EXPECT_EQ(ReadLines("a.fit", fit.File()),
              std::vector<std::string>{"unreadable: FIT: field 5 of undefined base type " +
                                       std::to_string(base_type)});
  }
  // Every type it does define reads, from enum (0) to uint64z (0x90).
  for (const std::uint8_t base_type : {0x00, 0x07, 0x0D, 0x8E, 0x90}) {
    FitBuilder fit;
    fit.Define(0, 21, {{0, 1, base_type}}).Data(0, {{0, 1}});
    EXPECT_TRUE(ReadActivityBytes("a.fit", fit.File()).ok()) << int{base_type};
  }
}

TEST(GpxReader, ALongTrackMeasuresWhatGeographicLibMeasures) {
  // Two hours of one-second points wandering over a hill, at every latitude band's spacing.
  std::string gpx = "<gpx version=\"1.1\"><trk><trkseg>";
  double metres = 0;
  double last_lat = 0;
  double last_lon = 0;
  for (int s = 0; s <= 7200; ++s) {
    char lat[32];
    char lon[32];
    std::snprintf(lat, sizeof lat, "%.9f", -60.0 + s * 0.0009 + 0.0004 * std::sin(s / 37.0));
    std::snprintf(lon, sizeof lon, "%.9f", 10.0 + 0.0007 * std::cos(s / 53.0) + s * 0.00002);
    char time[32];
    std::snprintf(time, sizeof time, "2024-03-09T%02d:%02d:%02dZ", 6 + s / 3600, s / 60 % 60, s % 60);
    gpx += std::string("<trkpt lat=\"") + lat + "\" lon=\"" + lon + "\"><time>" + time + "</time></trkpt>";
    // The points as the file gives them, read back from their text.
    const double latitude = std::stod(lat);
    const double longitude = std::stod(lon);
    if (s > 0) {
      double step = 0;
      double azimuth1 = 0;
      double azimuth2 = 0;
      GeographicLib::Geodesic::WGS84().Inverse(last_lat, last_lon, latitude, longitude, step, azimuth1,
                                               azimuth2);
      metres += step;
    }
    last_lat = latitude;
    last_lon = longitude;
  }
  gpx += "</trkseg></trk></gpx>";
  const FileResult result = ReadActivityBytes("long.gpx", gpx);
  ASSERT_EQ(result.value().size(), 1u);
  EXPECT_EQ(result.value()[0].hundredths, std::llround(std::floor(metres / 16.09344 + 0.5)));
  EXPECT_EQ(result.value()[0].seconds, 7200);
  EXPECT_GT(metres, 100000.0);  // long enough that a sphere's answer would be hundredths away
}

TEST(ZipArchive, AMemberThatUnpacksTooFarIsRefused) {
  testing::TempDir dir;
  ASSERT_TRUE(WriteZip(dir.Path() + "/big.zip", {{"zeros.gpx", std::string(1 << 20, ' ')}}));
  const OpenedZip opened = OpenZip(dir.Path(), "big.zip");
  const auto& zip = opened.zip;
  ASSERT_NE(zip, nullptr) << opened.error;
  EXPECT_EQ(zip->Names(), std::vector<std::string>{"zeros.gpx"});
  const auto opened_member = zip->Member("zeros.gpx", 512 << 10);
  ASSERT_TRUE(opened_member.ok()) << opened_member.Reason();
  const auto& member = *opened_member;
  std::string_view piece;
  Status read;
  std::size_t total = 0;
  while ((read = member->Next(piece)).ok() && !piece.empty()) total += piece.size();
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(read.Reason(), "zip: unpacks to more than 0 MB");
  EXPECT_LE(total, std::size_t{512 << 10});
  EXPECT_FALSE(zip->Member("missing.gpx").ok());
}

}  // namespace
}  // namespace pacery
