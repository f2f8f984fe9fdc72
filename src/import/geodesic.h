// The length of a track's steps on the WGS84 ellipsoid. A step of a watch's track is a few
// metres, so most are measured by a short form on the ellipsoid's local radii; a longer one
// (a jump where the signal was lost) by the full geodesic inverse.
#pragma once

namespace pacery {

// A point of the ellipsoid by its latitude and longitude in degrees, with its place in
// Earth-centred coordinates (metres), worked out once as each point is the end of one step
// and the start of the next.
struct EarthPoint {
  double latitude = 0;
  double longitude = 0;
  double x = 0;
  double y = 0;
  double z = 0;
};

EarthPoint PointAt(double latitude, double longitude);

// Steps whose chord is shorter than this take the short form. Along such a step the surface
// bends by at most 1 / 6,335 km (the smallest radius of curvature of WGS84, the meridian's at
// the equator), so the arc exceeds its chord by at most (10 km / 6,335 km)^2 / 24, a tenth of
// a millimetre per kilometre; the short form adds that excess from the local radius in the
// step's direction, which leaves far less. The chord itself is exact at any latitude, the
// poles too.
inline constexpr double kLongestShortStep = 10'000;

// The chord lengthened to the arc of the normal section's radius at the step's middle.
double ShortStepMetres(const EarthPoint& a, const EarthPoint& b);
// GeographicLib's geodesic inverse on WGS84.
double FullInverseMetres(const EarthPoint& a, const EarthPoint& b);
// The one of the two the step's chord calls for.
double StepMetres(const EarthPoint& a, const EarthPoint& b);

}  // namespace pacery
