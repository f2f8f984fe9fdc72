// The details each reader finds beside the run, from files the tests write: a FIT session's
// heart rates, sport and distance; a TCX activity's laps' heart rates (the average over the
// laps' times); a GPX track's name and the heart rates of Garmin's track point extension;
// Strava's list's ID, name, description and private note, heart rates and file.
#include <gtest/gtest.h>

#include "import/activity.h"
#include "import/digest.h"
#include "import/fit_builder.h"
#include "store/csv_details.h"

namespace pacery {
namespace {

constexpr std::int64_t kStart = 1709967600;  // 2024-03-09 07:00:00 UTC

// The one activity of a file read, by value: the result it came in does not outlive the call.
FoundActivity Only(const FileResult& result) {
  EXPECT_TRUE(result.ok()) << result.Reason();
  if (!result.ok()) return {};
  EXPECT_EQ(result.value().size(), 1u);
  return result.value().empty() ? FoundActivity{} : result.value().front();
}

TEST(DetailsReaders, AFitSessionGivesItsHeartRatesSportAndExactDistance) {
  FitBuilder fit;
  fit.Define(
         0, 18,
         {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {8, 4, 0x86}, {9, 4, 0x86}, {16, 1, 0x02}, {17, 1, 0x02}})
      .Data(0, {{kStart - kFitEpoch, 4},
                {1, 1},
                {3000 * 1000u, 4},
                {2400 * 1000u, 4},
                {804672, 4},
                {151, 1},
                {187, 1}});
  const FoundActivity a = Only(ReadActivityBytes("run.fit", fit.File()));
  EXPECT_EQ(a.details.average_heart_rate, 151);
  EXPECT_EQ(a.details.max_heart_rate, 187);
  EXPECT_EQ(a.details.sport, "running");
  EXPECT_EQ(a.details.millimetres, 8'046'720);
  EXPECT_EQ(a.start, kStart);
  EXPECT_EQ(a.moving_seconds, 2400);

  // 0xFF is no heart rate: a session without one gives none.
  FitBuilder bare;
  bare.Define(0, 18, {{2, 4, 0x86}, {5, 1, 0x00}, {7, 4, 0x86}, {9, 4, 0x86}, {16, 1, 0x02}})
      .Data(0, {{kStart - kFitEpoch, 4}, {1, 1}, {3000 * 1000u, 4}, {804672, 4}, {0xFF, 1}});
  EXPECT_FALSE(Only(ReadActivityBytes("run.fit", bare.File())).details.average_heart_rate);
}

TEST(DetailsReaders, TcxLapsGiveTheAverageOverTheirTimesAndTheHighestMaximum) {
  const std::string tcx =
      "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\"><Id>2024-03-09T07:00:00Z</Id>"
      "<Lap StartTime=\"2024-03-09T07:00:00Z\"><TotalTimeSeconds>600</TotalTimeSeconds>"
      "<DistanceMeters>2000</DistanceMeters><AverageHeartRateBpm><Value>140</Value></AverageHeartRateBpm>"
      "<MaximumHeartRateBpm><Value>160</Value></MaximumHeartRateBpm></Lap>"
      "<Lap StartTime=\"2024-03-09T07:10:00Z\"><TotalTimeSeconds>1200</TotalTimeSeconds>"
      "<DistanceMeters>3000.5</DistanceMeters><AverageHeartRateBpm><Value>155</Value></AverageHeartRateBpm>"
      "<MaximumHeartRateBpm><Value>181</Value></MaximumHeartRateBpm></Lap>"
      "</Activity></Activities></TrainingCenterDatabase>";
  const FoundActivity a = Only(ReadActivityBytes("run.tcx", tcx));
  EXPECT_EQ(a.details.average_heart_rate, 150);  // (140 x 600 + 155 x 1200) / 1800
  EXPECT_EQ(a.details.max_heart_rate, 181);
  EXPECT_EQ(a.details.millimetres, 5'000'500);
  EXPECT_EQ(a.start, kStart);
}

TEST(DetailsReaders, AGpxTrackGivesItsNameAndTheHeartRatesOfItsPoints) {
  std::string gpx =
      "<gpx version=\"1.1\" xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">"
      "<trk><name>Lauf am\n Fluss \xC3\xBC</name><type>running</type><trkseg>";
  const int beats[] = {120, 150, 171, 0};  // 0 is no reading
  for (int k = 0; k < 4; ++k) {
    gpx += "<trkpt lat=\"" + std::to_string(51.0 + k * 0.001) + "\" lon=\"0\"><time>2024-03-09T07:0" +
           std::to_string(k) + ":00Z</time><extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>" +
           std::to_string(beats[k]) + "</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt>";
  }
  gpx += "</trkseg></trk></gpx>";
  const FoundActivity a = Only(ReadActivityBytes("run.gpx", gpx));
  EXPECT_EQ(a.details.name, "Lauf am  Fluss \xC3\xBC");
  EXPECT_EQ(a.details.average_heart_rate, 147);
  EXPECT_EQ(a.details.max_heart_rate, 171);
  ASSERT_TRUE(a.details.millimetres);
  EXPECT_NEAR(static_cast<double>(*a.details.millimetres), 333'600, 1'000);
  EXPECT_EQ(a.start, kStart);
}

TEST(DetailsReaders, StravasListGivesItsIdNameNotesHeartRatesAndFile) {
  const std::string list =
      "Activity ID,Activity Date,Activity Name,Activity Type,Activity Description,Elapsed Time,Distance,"
      "Max Heart Rate,Filename,Moving Time,Average Heart Rate,Activity Private Note\n"
      "4711,\"Mar 9, 2024, 7:00:00 AM\",\"Easy, by the river\",Run,\"said \"\"hi\"\"\nto Ann\",540,2.78,"
      "171.0,activities/4711.fit.gz,530,148.4,knee ok\n"
      "4712,\"Mar 10, 2024, 7:00:00 AM\",,Run,,540,2.78,,,530,,\n";
  const FileResult result = ReadActivityBytes("activities.csv", list);
  ASSERT_EQ(result.value().size(), 2u);
  const RunDetails& d = result.value()[0].details;
  EXPECT_EQ(d.strava_id, 4711u);
  EXPECT_EQ(d.name, "Easy, by the river");
  EXPECT_EQ(d.note, "said \"hi\"\nto Ann\nknee ok");
  EXPECT_EQ(d.average_heart_rate, 148);
  EXPECT_EQ(d.max_heart_rate, 171);
  EXPECT_EQ(d.source_file, "activities/4711.fit.gz");
  const RunDetails& bare = result.value()[1].details;
  EXPECT_EQ(bare.strava_id, 4712u);
  EXPECT_TRUE(bare.name.empty() && bare.note.empty() && !bare.max_heart_rate && bare.source_file.empty());
}

// The digest that tells a file again is SHA-256, as its published examples give it: the message
// of one block, of two (the padding spills over at 56 bytes) and of none, fed in any pieces.
TEST(DetailsReaders, TheDigestOfAFileIsItsSha256) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{4096}}) {
      MemorySource bytes(c.message, piece);
      DigestSource digest(bytes);
      std::string_view got;
      while (digest.Next(got).ok() && !got.empty()) {
      }
      EXPECT_EQ(HexOf(digest.Digest()), c.digest) << c.message.size() << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace pacery
