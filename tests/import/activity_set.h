// A set of activity files made from a set number, for the tests that compare whole imports: GPX
// tracks anywhere on the Earth (by the poles, across the date line, with long jumps where the
// signal was lost, points without a position, segments of one point), FIT files of records,
// laps and sessions in either byte order, some damaged, TCX files, and some of each gzipped.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "import/fit_builder.h"

namespace pacery {

// A small generator of its own, so that the set is the same on every machine and library.
class SetRandom {
 public:
  explicit SetRandom(std::uint64_t set_number) : state_(set_number) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Uniform in [low, high).
  double Between(double low, double high) { return low + (high - low) * (Next() / 2147483648.0); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint64_t state_;
};

constexpr std::int64_t kSetFirstStart = 1577865600;  // 2020-01-01 08:00 UTC
constexpr std::int64_t kSetFitEpoch = 631065600;

inline std::string SetIsoTime(std::int64_t unix_seconds) {
  const std::int64_t days = unix_seconds / 86400;
  // Days since 1970 to a civil date (Howard Hinnant's algorithm).
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const std::int64_t second = unix_seconds % 86400;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

inline std::string SetGzip(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A track of one-second points from a random place, with the oddities a real one has.
inline std::string SetGpx(SetRandom& random, std::int64_t start) {
  std::string gpx =
      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
  const int kind = random.Below(10);
  gpx += kind == 0 ? "<trk><type>cycling</type>" : kind == 1 ? "<trk>" : "<trk><type>running</type>";
  // Near the poles now and then, else anywhere.
  double latitude = random.Below(6) == 0 ? random.Between(-1, 1) * 89.999 : random.Between(-70, 70);
  double longitude = random.Between(-180, 180);
  const double heading = random.Between(0, 6.283185307179586);
  const double metres = random.Between(1.5, 5);
  std::int64_t time = start;
  const int segments = 1 + random.Below(3);
  char point[200];
  for (int segment = 0; segment < segments; ++segment) {
    gpx += "<trkseg>";
    const int points = random.Below(8) == 0 ? 1 : 100 + random.Below(700);
    for (int i = 0; i < points; ++i, ++time) {
      double step = metres * random.Between(0.5, 1.5);
      // Lost signal: a jump of a kilometre or more, now and then of hundreds.
      if (random.Below(1500) == 0)
        step = random.Below(10) == 0 ? random.Between(1e5, 3e5) : random.Between(900, 20000);
      const double turn = heading + random.Between(-0.3, 0.3);
      latitude += step * std::cos(turn) / 111000.0;
      longitude += step * std::sin(turn) / (111000.0 * std::max(0.01, std::cos(latitude * 0.0174532925)));
      if (latitude > 90) latitude = 180 - latitude;
      if (latitude < -90) latitude = -180 - latitude;
      if (longitude > 180) longitude -= 360;
      if (longitude < -180) longitude += 360;
      if (random.Below(200) == 0) {
        gpx += "<trkpt><time>" + SetIsoTime(time) + "</time></trkpt>";
        continue;
      }
      std::snprintf(point, sizeof point,
                    "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>%s</time></trkpt>\n", latitude,
                    longitude, random.Between(0, 300), SetIsoTime(time).c_str());
      gpx += point;
    }
    gpx += "</trkseg>";
    time += random.Below(600);
  }
  return gpx + "</trk></gpx>\n";
}

// Records each second with a distance, then a lap and a session, or only some of them.
inline std::string SetFit(SetRandom& random, std::int64_t start) {
  const bool big_endian = random.Below(4) == 0;
  const std::uint64_t base = static_cast<std::uint64_t>(start - kSetFitEpoch);
  const int seconds = 600 + random.Below(3000);
  const double speed = random.Between(2, 5);
  FitBuilder fit;
  fit.Define(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}, {}, big_endian).Data(0, {{4, 1}, {base, 4}});
  fit.Define(1, 20, {{253, 4, 0x86}, {5, 4, 0x86}, {3, 1, 0x02}}, {}, big_endian);
  fit.Define(2, 20, {{5, 4, 0x86}}, {}, big_endian);
  for (int s = 0; s <= seconds; ++s) {
    const auto centimetres = static_cast<std::uint64_t>(s * speed * 100);
    if (random.Below(5) == 0)
      fit.CompressedData(2, static_cast<int>((base + s) & 0x1F), {{centimetres, 4}});
    else
      fit.Data(1, {{base + s, 4}, {centimetres, 4}, {static_cast<std::uint64_t>(120 + random.Below(60)), 1}});
  }
  const std::uint64_t elapsed = seconds * 1000ull + random.Below(1000);
  const std::uint64_t distance = static_cast<std::uint64_t>(seconds * speed * 100);
  const int shape = random.Below(4);
  if (shape != 3) {
    fit.Define(3, 19, {{253, 4, 0x86}, {2, 4, 0x86}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}, {25, 1, 0x00}},
               {}, big_endian)
        .Data(3, {{base + seconds, 4}, {base, 4}, {elapsed, 4}, {elapsed - 1000, 4}, {distance, 4}, {1, 1}});
  }
  if (shape < 2) {
    const std::uint64_t sport = random.Below(6) == 0 ? 2 : 1;
    fit.Define(4, 18, {{253, 4, 0x86}, {2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}},
               {}, big_endian)
        .Data(4,
              {{base + seconds, 4}, {base, 4}, {sport, 1}, {elapsed, 4}, {elapsed - 2000, 4}, {distance, 4}});
  }
  if (shape == 3 && random.Below(2) == 0) fit.Define(5, 12, {{0, 1, 0x00}}, {}, big_endian).Data(5, {{1, 1}});
  std::string file = fit.File(random.Below(3) != 0);
  // Now and then damaged: one byte changed, which the CRC must catch.
  if (random.Below(12) == 0) file[file.size() / 2] = static_cast<char>(file[file.size() / 2] ^ 0x10);
  return file;
}

inline std::string SetTcx(SetRandom& random, std::int64_t start) {
  std::string tcx = "<TrainingCenterDatabase><Activities><Activity Sport=\"" +
                    std::string(random.Below(5) == 0 ? "Biking" : "Running") + "\"><Id>" + SetIsoTime(start) +
                    "</Id>";
  std::int64_t time = start;
  for (int lap = 0, laps = 1 + random.Below(4); lap < laps; ++lap) {
    char figures[120];
    std::snprintf(figures, sizeof figures,
                  "<TotalTimeSeconds>%.1f</TotalTimeSeconds><DistanceMeters>%.2f</DistanceMeters>",
                  random.Between(200, 1500), random.Between(500, 5000));
    tcx += "<Lap StartTime=\"" + SetIsoTime(time) + "\">" + figures + "<Track>";
    for (int i = 0; i < 20; ++i, time += 30)
      tcx += "<Trackpoint><Time>" + SetIsoTime(time) + "</Time></Trackpoint>";
    tcx += "</Track></Lap>";
  }
  return tcx + "</Activity></Activities></TrainingCenterDatabase>\n";
}

// `count` files by name, each on a day of its own from 2020 on.
inline std::map<std::string, std::string> ActivitySet(std::uint64_t set_number, int count) {
  SetRandom random(set_number);
  std::map<std::string, std::string> files;
  for (int i = 0; i < count; ++i) {
    const std::int64_t start = kSetFirstStart + i * 86400 + random.Below(7200);
    char name[32];
    const int kind = random.Below(3);
    std::snprintf(name, sizeof name, "%04d.%s", i, kind == 0 ? "gpx" : kind == 1 ? "fit" : "tcx");
    std::string bytes = kind == 0   ? SetGpx(random, start)
                        : kind == 1 ? SetFit(random, start)
                                    : SetTcx(random, start);
    std::string file_name = name;
    if (random.Below(6) == 0) {
      bytes = SetGzip(bytes);
      file_name += ".gz";
    }
    files[file_name] = std::move(bytes);
  }
  return files;
}

}  // namespace pacery
