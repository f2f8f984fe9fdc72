// A track's length: each step within 1 mm per km of GeographicLib's full inverse on WGS84,
// anywhere on the Earth and at any length; the short form exactly below its bound and the
// full inverse from it on; and what a GPX track's points add up to where a point has no
// position or a segment has one point.
#include "import/geodesic.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "import/activity.h"
#include "import/values.h"
#include "import_test_support.h"

namespace pacery {
namespace {

constexpr double kAllowedPerMetre = 1e-6;  // 1 mm per km

double Inverse(double lat1, double lon1, double lat2, double lon2) {
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
  return metres;
}

// The point `metres` from (lat, lon) at `azimuth` degrees along the geodesic.
EarthPoint Along(double lat, double lon, double azimuth, double metres) {
  double lat2 = 0;
  double lon2 = 0;
  GeographicLib::Geodesic::WGS84().Direct(lat, lon, azimuth, metres, lat2, lon2);
  return PointAt(lat2, lon2);
}

void ExpectWithinAllowance(const EarthPoint& a, const EarthPoint& b, const std::string& what) {
  const double exact = Inverse(a.latitude, a.longitude, b.latitude, b.longitude);
  EXPECT_LE(std::fabs(StepMetres(a, b) - exact), kAllowedPerMetre * exact + 1e-9)
      << what << " exact " << exact;
}

TEST(Geodesic, StepsOfEveryLengthAndPlaceAreWithinAMillimetrePerKilometre) {
  struct Case {
    double lat1, lon1, lat2, lon2;
    const char* what;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0.00003, "three metres along the equator"},
      {51.5, -0.12, 51.50002, -0.11998, "a second's step in London"},
      {-33.9, 151.2, -33.95, 151.25, "seven kilometres in Sydney"},
      {89.99999, 0, 89.99999, 180, "across the north pole, two metres"},
      {90, 0, 89.99, 45, "from the pole itself"},
      {-89.9999, 10, -89.9999, 100, "around the south pole"},
      {10, 179.99999, 10.00001, -179.99999, "across the date line"},
      {0, 0, 0, 0, "no step at all"},
      {45, 7, 45.0000001, 7, "a centimetre"},
      {60, 10, 60.0899, 10, "just under ten kilometres north"},
      {0, 0, 0, 0.0899, "just under ten kilometres east on the equator"},
      {60, 10, 61, 12, "a jump of 150 km"},
      {51.5, 0, 40.7, -74, "an ocean"},
      {0, 0, 0.5, 179.5, "nearly antipodal"},
  };
  for (const Case& c : cases) ExpectWithinAllowance(PointAt(c.lat1, c.lon1), PointAt(c.lat2, c.lon2), c.what);

  // And steps from a centimetre to twenty kilometres anywhere, the poles included.
  GeographicLib::Geodesic::WGS84();
  std::uint64_t state = 38;
  const auto uniform = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 20000; ++i) {
    const double lat = i % 10 == 0 ? 89.99 + 0.01 * uniform() : -90 + 180 * uniform();
    const double metres = std::pow(10.0, -2 + 6.3 * uniform());
    const EarthPoint a = PointAt(lat, -180 + 360 * uniform());
    ExpectWithinAllowance(a, Along(a.latitude, a.longitude, 360 * uniform(), metres),
                          "random step " + std::to_string(metres) + " m at " + std::to_string(lat));
  }
}

TEST(Geodesic, TheShortFormTakesStepsUnderItsBoundAndTheFullInverseTheRest) {
  // A chord is shorter than its arc by a millimetre at 10 km: 10 cm either side of the bound
  // is safely on its side.
  for (const double lat : {0.0, 45.0, 89.95}) {
    for (const double azimuth : {0.0, 90.0, 33.0}) {
      const EarthPoint a = PointAt(lat, 20);
      const EarthPoint under = Along(lat, 20, azimuth, kLongestShortStep - 0.1);
      const EarthPoint over = Along(lat, 20, azimuth, kLongestShortStep + 0.1);
      const std::string what = "at " + std::to_string(lat) + " heading " + std::to_string(azimuth);
      // The two forms differ in their last digits, so each case tells which one measured.
      ASSERT_NE(ShortStepMetres(a, under), FullInverseMetres(a, under)) << what;
      ASSERT_NE(ShortStepMetres(a, over), FullInverseMetres(a, over)) << what;
      EXPECT_EQ(StepMetres(a, under), ShortStepMetres(a, under)) << what;
      EXPECT_EQ(StepMetres(a, over), FullInverseMetres(a, over)) << what;
      ExpectWithinAllowance(a, under, what);
      ExpectWithinAllowance(a, over, what);
    }
  }
}

// A GPX track of segments, each of points "lat,lon" or "" for a point without a position;
// the points are a minute apart.
std::string Track(const std::vector<std::vector<std::string>>& segments) {
  std::string gpx = "<gpx version=\"1.1\"><trk><type>running</type>";
  int minute = 0;
  for (const auto& segment : segments) {
    gpx += "<trkseg>";
    for (const std::string& point : segment) {
      const std::size_t comma = point.find(',');
      gpx += point.empty()
                 ? "<trkpt>"
                 : "<trkpt lat=\"" + point.substr(0, comma) + "\" lon=\"" + point.substr(comma + 1) + "\">";
      char time[48];
      std::snprintf(time, sizeof time, "<time>2024-03-09T07:%02d:00Z</time>", minute++);
      gpx += std::string(time) + "</trkpt>";
    }
    gpx += "</trkseg>";
  }
  return gpx + "</trk></gpx>";
}

TEST(GpxDistance, PointsWithoutAPositionAndSegmentsOfOnePointAddNothing) {
  // A step of 0.01 degree of latitude from 51 north is 1112.5 m; of longitude on the
  // equator, 1113.2 m.
  const double north = Inverse(51, 0, 51.01, 0);
  const double east = Inverse(0, 0, 0, 0.01);
  struct Case {
    std::vector<std::vector<std::string>> segments;
    double metres;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{{"51,0", "51.01,0", "51.02,0"}}, 2 * north, "a line of three points"},
      {{{"51,0", "", "51.01,0"}}, 0, "a point without a position breaks the line"},
      {{{"51,0", "", "51.01,0", "51.02,0"}}, north, "the line starts again after it"},
      {{{"", "51,0", "51.01,0"}}, north, "a first point without one"},
      {{{"51,0", "51.01,0", ""}}, north, "a last point without one"},
      {{{"51,0", "95,0", "51.01,0"}}, 0, "a latitude past 90 is no position"},
      {{{"89.99,0", "90,0"}}, Inverse(89.99, 0, 90, 0), "a latitude of 90 is one"},
      {{{"0,179.99", "0,180"}}, east, "a longitude of 180 is one"},
      {{{"0,179.99", "0,180.0000001"}}, 0, "a longitude past 180 is none"},
      {{{"0,-179.99", "0,-180"}}, east, "and so is -180"},
      {{{"51,0"}}, 0, "a segment of one point"},
      {{{"51,0"}, {"51.01,0"}, {"51.02,0"}}, 0, "segments of one point are not joined"},
      {{{"51,0", "51.01,0"}, {"51.01,0"}, {"51.01,0", "51.02,0"}}, 2 * north, "one between two lines"},
      {{{""}}, 0, "a segment of one point without a position"},
  };
  ScopedTimeZone utc("UTC0");
  for (const Case& c : cases) {
    const FileResult result = ReadActivityBytes("track.gpx", Track(c.segments));
    ASSERT_TRUE(result.ok()) << c.what;
    ASSERT_EQ(result.value().size(), 1u) << c.what;
    EXPECT_EQ(result.value()[0].hundredths, HundredthsOfMetres(c.metres)) << c.what;
  }
}

}  // namespace
}  // namespace pacery
