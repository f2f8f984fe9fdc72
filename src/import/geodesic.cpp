// The short form and the full inverse of a step's length on WGS84.
#include "import/geodesic.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <numbers>

namespace pacery {

namespace {

constexpr double kEquatorRadius = 6378137.0;                              // a
constexpr double kFlattening = 1 / 298.257223563;                         // f
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);  // e^2
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

double Squared(double x) { return x * x; }

// The longitude from a to b, from -180 to 180 degrees.
double LongitudeStep(double from, double to) {
  double step = to - from;
  if (step > 180) step -= 360;
  if (step < -180) step += 360;
  return step;
}

}  // namespace

EarthPoint PointAt(double latitude, double longitude) {
  const double phi = latitude * kRadiansPerDegree;
  const double lambda = longitude * kRadiansPerDegree;
  const double sin_phi = std::sin(phi);
  const double cos_phi = std::cos(phi);
  const double prime_vertical = kEquatorRadius / std::sqrt(1 - kEccentricitySquared * Squared(sin_phi));  // N
  return {latitude, longitude, prime_vertical * cos_phi * std::cos(lambda),
          prime_vertical * cos_phi * std::sin(lambda), prime_vertical * (1 - kEccentricitySquared) * sin_phi};
}

double ShortStepMetres(const EarthPoint& a, const EarthPoint& b) {
  const double chord = std::sqrt(Squared(b.x - a.x) + Squared(b.y - a.y) + Squared(b.z - a.z));
  // The radii of curvature at the middle: along the meridian (M) and across it (N).
  const double middle = 0.5 * (a.latitude + b.latitude) * kRadiansPerDegree;
  const double w2 = 1 - kEccentricitySquared * Squared(std::sin(middle));
  const double across = kEquatorRadius / std::sqrt(w2);
  const double along = across * (1 - kEccentricitySquared) / w2;
  // The step's direction, near enough for the radius: north and east in metres.
  const double north = along * (b.latitude - a.latitude) * kRadiansPerDegree;
  const double east = across * std::cos(middle) * LongitudeStep(a.longitude, b.longitude) * kRadiansPerDegree;
  const double both = Squared(north) + Squared(east);
  if (both == 0) return chord;
  // Euler: the curvature of the normal section in that direction.
  const double curvature = (Squared(north) / along + Squared(east) / across) / both;
  return chord * (1 + Squared(chord * curvature) / 24);
}

double FullInverseMetres(const EarthPoint& a, const EarthPoint& b) {
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, metres);
  return metres;
}

double StepMetres(const EarthPoint& a, const EarthPoint& b) {
  const double chord_squared = Squared(b.x - a.x) + Squared(b.y - a.y) + Squared(b.z - a.z);
  return chord_squared < Squared(kLongestShortStep) ? ShortStepMetres(a, b) : FullInverseMetres(a, b);
}

}  // namespace pacery
