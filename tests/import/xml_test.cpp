// The TCX and GPX readers on files written here: a known run in each, the activities and
// tracks that are not runs or lack times, both GPX versions, and files that are not XML,
// not the format, or ask expat to expand entities.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

#include "import/byte_source.h"
#include "import/formats.h"
#include "import_test_support.h"

namespace pacery {
namespace {

// Two laps of a 10 km run with a pause between them; each lap's track repeats distances that
// must not count again. Its time runs from its Id to its last trackpoint.
// Element names stand behind '@', which becomes a namespace prefix or nothing.
constexpr std::string_view kTcxTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<@TrainingCenterDatabase xmlns@="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2">
  <@Activities>
    <@Activity Sport="Running">
      <@Id>2024-03-09T23:30:00.000Z</@Id>
      <@Lap StartTime="2024-03-09T23:30:00Z">
        <@TotalTimeSeconds>1500.2</@TotalTimeSeconds>
        <@DistanceMeters>5000</@DistanceMeters>
        <@Track><@Trackpoint><@Time>2024-03-09T23:30:01Z</@Time><@DistanceMeters>4000</@DistanceMeters></@Trackpoint></@Track>
      </@Lap>
      <@Lap StartTime="2024-03-09T23:55:00Z">
        <@TotalTimeSeconds>1499.4</@TotalTimeSeconds>
        <@DistanceMeters>5.0005e3</@DistanceMeters>
        <@Track><@Trackpoint><@Time>2024-03-10T00:25:00Z</@Time></@Trackpoint><@Trackpoint><@Time>bad</@Time></@Trackpoint></@Track>
      </@Lap>
      <@Creator><@Name>Watch</@Name></@Creator>
    </@Activity>
    <@Activity Sport="Biking">
      <@Id>2024-03-10T10:00:00+02:00</@Id>
      <@Lap><@TotalTimeSeconds>3600</@TotalTimeSeconds><@DistanceMeters>30000</@DistanceMeters></@Lap>
    </@Activity>
    <@Activity Sport="Running"><@Lap><@TotalTimeSeconds>60</@TotalTimeSeconds></@Lap></@Activity>
  </@Activities>
</@TrainingCenterDatabase>
)";

// Each turn replaces the first '@' still left, searching from the start again. The loop ends
// because the text put in holds no '@'; a prefix containing one would keep it running for ever.
// With "t:" the root opens as "<t:TrainingCenterDatabase xmlns:t=", with no prefix as
// "<TrainingCenterDatabase xmlns=".
std::string Tcx(std::string_view prefix = "") {
  // The namespace declaration wants the prefix without its colon: "t:" gives "t", and an empty
  // prefix stays empty.
  const std::string name(prefix.substr(0, prefix.empty() ? 0 : prefix.size() - 1));
  std::string file(kTcxTemplate);
  for (std::size_t at = file.find('@'); at != std::string::npos; at = file.find('@')) {
    // An '@' straight after "xmlns" takes the colon before the name, while an element name takes
    // the prefix as it is. Looking back five characters needs at least five before the '@', which
    // the XML declaration on the template's first line provides.
    const bool declaration = file.compare(at - 5, 5, "xmlns") == 0;
    file.replace(at, 1, declaration ? (name.empty() ? "" : ":" + name) : std::string(prefix));
  }
  return file;
}
const std::string kTcx = Tcx();

TEST(TcxReader, EachRunningActivityRunsFromItsStartToItsLastPointAndMovesForItsLaps) {
  // 10000.5 m is 621.40 hundredths of a mile; 23:30 to 00:25 is 3300 s; the laps' 2999.6 s
  // round up to 3000. Without trackpoints the laps' time is the time.
  const std::vector<std::string> expected = {"2024-03-09 621 3300 moving=3000",
                                             "2024-03-10 1864 3600 moving=3600 other skipped=Biking",
                                             "0000-00-00 0 60 moving=60 skipped=no start time in its Id"};
  EXPECT_EQ(ReadLines("a.tcx", kTcx), expected);
  ScopedTimeZone east("YST-1");
  const FileResult result = ReadActivityBytes("a.tcx", kTcx);
  EXPECT_EQ(result.value().at(0).date, (CalendarDate{2024, 3, 10}));
}

TEST(TcxReader, APrefixedNamespaceReadsTheSame) {
  const std::string prefixed = Tcx("t:");
  // Without these two checks the comparison below would also pass if the prefix had never reached
  // the file, since both sides would then be the same text.
  ASSERT_NE(prefixed.find("<t:Lap "), std::string::npos);
  ASSERT_NE(prefixed.find("xmlns:t="), std::string::npos);
  EXPECT_EQ(ReadLines("a.tcx", prefixed), ReadLines("a.tcx", kTcx));
}

// GeographicLib's own answer for the geodesic between two points on WGS84, with azimuths.
long double GeodesicMetres(double lat1, double lon1, double lat2, double lon2) {
  double metres = 0;
  double azimuth1 = 0;
  double azimuth2 = 0;
  // Inverse returns its results through the last three arguments; only the distance is kept.
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres, azimuth1, azimuth2);
  return metres;
}

constexpr std::string_view kGpx11 = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <metadata><time>2020-01-01T00:00:00Z</time></metadata>
  <wpt lat="1" lon="1"><time>2019-01-01T00:00:00Z</time></wpt>
  <trk>
    <name>Morning</name><type>running</type>
    <trkseg>
      <trkpt lat="51.00" lon="0"><ele>10</ele><time>2024-03-09T07:00:00Z</time></trkpt>
      <trkpt lat="51.01" lon="0"><time>2024-03-09T07:05:00Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="52.00" lon="0"><time>2024-03-09T07:10:00Z</time></trkpt>
      <trkpt lat="52.03" lon="0"><time>2024-03-09T07:20:00.6Z</time></trkpt>
    </trkseg>
  </trk>
  <trk><type>Trail_Running</type><trkseg><trkpt lat="0" lon="0"><time>2024-03-10T07:00:00Z</time></trkpt><trkpt lat="0" lon="0.01"><time>2024-03-10T07:10:00Z</time></trkpt></trkseg></trk>
  <trk><type>9</type><trkseg><trkpt lat="0" lon="0"><time>2024-03-11T07:00:00Z</time></trkpt></trkseg></trk>
  <trk><type>Ride</type><trkseg><trkpt lat="0" lon="0"><time>2024-03-12T07:00:00Z</time></trkpt></trkseg></trk>
  <trk><trkseg><trkpt lat="0" lon="0"/><trkpt lat="0" lon="0"><time>2024-03-13T07:00:00Z</time></trkpt></trkseg></trk>
  <trk><trkseg><trkpt lat="0" lon="0"><time>2024-03-14T07:00:00Z</time></trkpt><trkpt lat="0" lon="0"/></trkseg></trk>
  <trk><name>empty</name></trk>
</gpx>
)";

// The times in the metadata and the waypoint are years earlier than the tracks, so a reader that
// took them for track times would show a wrong date. The gap from 51.01 to 52.00 degrees is about
// 110 km and would swamp the 4.5 km actually run.
TEST(GpxReader, EachRunningTrackIsItsSegmentsLengthAndItsFirstToLastTime) {
  // The gap between segments is no run, neither in the length nor in the moving time.
  const long double first = GeodesicMetres(51, 0, 51.01, 0) + GeodesicMetres(52, 0, 52.03, 0);
  // A hundredth of a degree along the equator is about 1113.2 m, which is 69 hundredths of a mile.
  const long double equator = GeodesicMetres(0, 0, 0, 0.01);
  // One hundredth of a mile is 16.09344 m. Adding a half and taking the floor rounds halves up;
  // llround then only turns the whole number into an integer.
  const auto hundredths = [](long double metres) {
    return std::to_string(std::llround(std::floor(metres / 16.09344L + 0.5L)));
  };
  // One line per track, in file order. The first track's 1200.6 s from first to last point round
  // to 1201, and its segments' 300 s and 600.6 s sum to 900.6 and round to 901. A missing time on
  // the first point costs the date, on the last point only the duration. "Trail_Running" and "9"
  // count as runs, "Ride" does not.
  const std::vector<std::string> expected = {"2024-03-09 " + hundredths(first) + " 1201 moving=901",
                                             "2024-03-10 " + hundredths(equator) + " 600 moving=600",
                                             "2024-03-11 0 0 moving=0",
                                             "2024-03-12 0 0 moving=0 other skipped=Ride",
                                             "0000-00-00 0 0 skipped=no time on first point",
                                             "2024-03-14 0 0 skipped=no time on last point",
                                             "0000-00-00 0 0 skipped=no points"};
  EXPECT_EQ(ReadLines("a.gpx", kGpx11), expected);
  // The figures above come from the same library the test includes, so this literal pins the
  // result independently: the ellipsoid gives 276.7 hundredths, a sphere 276.4, which would round
  // to 276.
  EXPECT_EQ(hundredths(first), "277");  // 4452.9 m on the ellipsoid, 4447.8 m on a sphere
}

TEST(GpxReader, Version10WithoutTypesReadsEveryTrackAsARun) {
  constexpr std::string_view kGpx10 = R"(<?xml version="1.0"?>
<gpx version="1.0" creator="test" xmlns="http://www.topografix.com/GPX/1/0">
  <time>2001-01-01T00:00:00Z</time>
  <trk><trkseg>
    <trkpt lat="10" lon="20"><time>2024-06-01T06:00:00+02:00</time></trkpt>
    <trkpt lat="10.02" lon="20"><time>2024-06-01T06:14:59.5+02:00</time></trkpt>
  </trkseg></trk>
</gpx>
)";
  const long double metres = GeodesicMetres(10, 20, 10.02, 20);
  EXPECT_EQ(ReadLines("old.GPX", kGpx10),
            std::vector<std::string>{"2024-06-01 " +
                                     std::to_string(std::llround(std::floor(metres / 16.09344L + 0.5L))) +
                                     " 900 moving=900"});
  ScopedTimeZone utc("UTC0");
  // 06:00 at +02:00 is 04:00 UTC, the same day; the time zone of the machine decides.
  ScopedTimeZone west("XST5");
  EXPECT_EQ(ReadActivityBytes("a.gpx", kGpx10).value().at(0).date, (CalendarDate{2024, 5, 31}));
}

TEST(XmlReaders, ReadTheSameInPiecesOfOneByte) {
  // The readers are called directly with MachineLocalDate, whose answer depends on the zone, so
  // the zone is fixed for both sides of each comparison.
  ScopedTimeZone utc("UTC0");
  // With a single byte to a piece, every tag, number and time is split at each possible place; a
  // reader that took one piece of text for the whole value would give different lines.
  MemorySource tcx(kTcx, 1);
  EXPECT_EQ(Lines(ReadTcx(tcx, MachineLocalDate)), ReadLines("a.tcx", kTcx));
  MemorySource gpx(kGpx11, 1);
  EXPECT_EQ(Lines(ReadGpx(gpx, MachineLocalDate)), ReadLines("a.gpx", kGpx11));
}

TEST(XmlReaders, EveryCutFileIsUnreadableAsAWhole) {
  const std::string gpx(kGpx11);
  // The document ends at its root's end tag; the line end after it is no part of it.
  const std::size_t tcx_end = kTcx.rfind('>') + 1;
  const std::size_t gpx_end = gpx.rfind('>') + 1;
  for (std::size_t size = 0; size < tcx_end; ++size) {
    const FileResult result = ReadActivityBytes("a.tcx", std::string_view(kTcx).substr(0, size));
    // A failure carries no activities: a Result is a value or a reason, never both.
    EXPECT_FALSE(result.ok()) << size;
  }
  for (std::size_t size = 0; size < gpx_end; ++size) {
    EXPECT_FALSE(ReadActivityBytes("a.gpx", std::string_view(gpx).substr(0, size)).ok()) << size;
  }
}

TEST(XmlReaders, FilesThatAreNotWellFormedOrNotTheFormatAreUnreadable) {
  // The entity b would expand to only 8 times 10 characters, so the refusal rests on the
  // declaration itself and not on the size of the expansion.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<gpx><trk><name>&b;</name></trk></gpx>";
  const struct {
    std::string name;
    std::string file;
    std::string reason;
  } cases[] = {
      {"a.gpx", "", "GPX: not XML (no element found at line 1)"},
      {"a.tcx", std::string(kTcx.substr(0, kTcx.size() / 2)), "TCX: not XML (unclosed token at line 12)"},
      {"a.gpx", "<gpx><trk></gpx>", "GPX: not XML (mismatched tag at line 1)"},
      {"a.tcx", std::string(kGpx11), "TCX: no TrainingCenterDatabase element at the root"},
      {"a.gpx", std::string(kTcx), "GPX: no gpx element at the root"},
      {"a.gpx", "\x01\x02binary", "GPX: not XML (not well-formed (invalid token) at line 1)"},
      {"a.gpx", laughs, "GPX: declares entities"},
      {"a.gpx", std::string(300, ' ').replace(0, 5, "<gpx>") + std::string(300, 'x'),
       "GPX: not XML (no element found at line 1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLines(c.name, c.file), std::vector<std::string>{"unreadable: " + c.reason})
        << c.file.substr(0, 40);
  }
  // One attribute of 17 MB makes a single tag that goes past the 16 MB limit before it is
  // complete.
  std::string long_tag = "<gpx><trk name=\"" + std::string(17 << 20, 'x') + "\"/></gpx>";
  EXPECT_EQ(ReadLines("long.gpx", long_tag),
            std::vector<std::string>{"unreadable: GPX: a tag or comment longer than 16 MB"});
  // About 98 bytes 200000 times over is more than 19 million bytes, above the same limit in total
  // while each comment is tiny. The file must read, so the limit holds for one tag or comment and
  // not for the bytes since the last element.
  std::string comments = "<gpx>";
  for (int i = 0; i < 200000; ++i)
    comments +=
        "<!-- a comment of a hundred bytes, as a long file of notes would hold them, one after another. -->";
  comments +=
      "<trk><trkseg><trkpt lat=\"0\" "
      "lon=\"0\"><time>2024-03-09T07:00:00Z</time></trkpt></trkseg></trk></gpx>";
  EXPECT_EQ(ReadLines("notes.gpx", comments), std::vector<std::string>{"2024-03-09 0 0 moving=0"});
  // None of these elements is closed, yet the expected reason is the depth and not a missing end,
  // so the reader has to stop while it is still descending.
  std::string deep = "<gpx>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_EQ(ReadLines("deep.gpx", deep),
            std::vector<std::string>{"unreadable: GPX: elements nested too deep"});
}

}  // namespace
}  // namespace pacery
