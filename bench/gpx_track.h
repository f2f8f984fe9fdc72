// A GPX track as a watch's export writes it, for the benchmarks of the readers.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace pacery {

inline constexpr int kHalfHourSeconds = 1800;

inline std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// Half an hour of one-second points as a watch's GPX export writes them, on the day'th day of
// 2024 counted from 0 in months of 28 days.
inline std::string HalfHourGpx(int day) {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx creator=\"watch\" version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      " <trk>\n  <name>Morning Run</name>\n  <type>running</type>\n  <trkseg>\n";
  char point[200];
  for (int s = 0; s < kHalfHourSeconds; ++s) {
    const double wobble = std::sin(s * 0.05);
    std::snprintf(point, sizeof point,
                  "   <trkpt lat=\"%.7f\" lon=\"%.7f\">\n    <ele>%.1f</ele>\n    "
                  "<time>2024-%s-%sT07:%s:%sZ</time>\n   </trkpt>\n",
                  51.5 + s * 2.5e-5 + wobble * 1e-5, -0.12 + s * 1.5e-5 - wobble * 1e-5, 20.0 + s % 7,
                  TwoDigits(1 + day / 28).c_str(), TwoDigits(1 + day % 28).c_str(), TwoDigits(s / 60).c_str(),
                  TwoDigits(s % 60).c_str());
    gpx += point;
  }
  return gpx + "  </trkseg>\n </trk>\n</gpx>\n";
}

}  // namespace pacery
