// What an import makes of a fixed set of files, compared whole with what it made when the set
// was written down: every reader's activities, the dry run's and the import's lines, and the
// bytes of the log it writes. The set is the readers' own starting inputs (fuzz/corpus) and a
// generated set with a zip of more. Faster reading must not change one of these bytes.
//
// PACERY_WRITE_EXPECTED=1 writes the expected files from the code as it stands instead.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/log_commands.h"
#include "import/activity_set.h"
#include "import/zip_builder.h"
#include "import_test_support.h"
#include "support/session.h"

namespace pacery {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string kExpected = std::string(PACERY_TEST_SOURCE_DIR) + "/import/expected/";
constexpr std::string_view kCorpusMagic = "IMPORT";
constexpr std::array<std::string_view, 8> kCorpusNames = {"csv",    "fit",    "tcx",    "gpx",
                                                          "csv.gz", "fit.gz", "tcx.gz", "gpx.gz"};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The readers' inputs of the fuzzing corpus, under a name of their format.
std::map<std::string, std::string> CorpusFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(std::string(PACERY_TEST_SOURCE_DIR) + "/../fuzz/corpus")) {
    const std::string bytes = FileBytes(entry.path());
    if (bytes.size() <= kCorpusMagic.size() || !bytes.starts_with(kCorpusMagic)) continue;
    const auto kind = static_cast<std::size_t>(bytes[kCorpusMagic.size()]);
    if (kind >= kCorpusNames.size()) continue;
    files["corpus-" + entry.path().filename().string() + "." + std::string(kCorpusNames[kind])] =
        bytes.substr(kCorpusMagic.size() + 1);
  }
  return files;
}

struct Outputs {
  std::string text;  // the readers' lines, then the dry run's and the import's
  std::string runs;  // PACERY.RUN as written
  std::string races;
};

std::string WithoutFolder(std::string lines, const std::string& folder) {
  for (std::size_t at = lines.find(folder); at != std::string::npos; at = lines.find(folder, at))
    lines.replace(at, folder.size(), "<folder>");
  return lines;
}

Outputs ImportOfTheSet() {
  ScopedTimeZone utc("UTC0");
  std::map<std::string, std::string> files = CorpusFiles();
  files.merge(ActivitySet(20240309, 240));
  Outputs outputs;
  for (const auto& [name, bytes] : files) {
    outputs.text += name + "\n";
    for (const std::string& line : Lines(ReadActivityBytes(name, bytes))) outputs.text += "  " + line + "\n";
  }
  const TempDir sources;
  fs::create_directories(sources.Path() + "/set");
  for (const auto& [name, bytes] : files) sources.Write("set/" + name, bytes);
  ZipMembers members;
  for (const auto& [name, bytes] : ActivitySet(19920101, 40))
    members.emplace_back("activities/" + name, bytes);
  EXPECT_TRUE(WriteZip(sources.Path() + "/set/export.zip", members));

  const TempDir log;
  DiskFileSystem disk(log.Path());
  const CommandReport dry = ImportInto(disk, {sources.Path() + "/set"}, true);
  const CommandReport real = ImportInto(disk, {sources.Path() + "/set"}, false);
  for (const CommandReport* report : {&dry, &real}) {
    outputs.text += "status " + std::to_string(report->status) + "\n" +
                    WithoutFolder(report->out, sources.Path()) + WithoutFolder(report->err, sources.Path());
  }
  outputs.runs = log.Read("PACERY.RUN");
  outputs.races = log.Read("RACES.RUN");
  return outputs;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(UnchangedOutputs, TheSetImportsToTheLinesAndLogBytesWrittenDown) {
  const Outputs outputs = ImportOfTheSet();
  if (const char* write = std::getenv("PACERY_WRITE_EXPECTED"); write != nullptr && *write == '1') {
    fs::create_directories(kExpected);
    WriteFile(kExpected + "import_lines.txt", outputs.text);
    WriteFile(kExpected + "PACERY.RUN", outputs.runs);
    WriteFile(kExpected + "RACES.RUN", outputs.races);
    GTEST_SKIP() << "expected outputs written to " << kExpected;
  }
  // Something of each kind must be there, or the comparison says little.
  EXPECT_NE(outputs.text.find("added"), std::string::npos);
  EXPECT_NE(outputs.text.find("bad CRC"), std::string::npos);
  EXPECT_NE(outputs.text.find("skipped"), std::string::npos);
  EXPECT_GT(outputs.runs.size(), 0u);
  EXPECT_EQ(outputs.text, FileBytes(kExpected + "import_lines.txt"));
  EXPECT_TRUE(outputs.runs == FileBytes(kExpected + "PACERY.RUN")) << "PACERY.RUN differs";
  EXPECT_TRUE(outputs.races == FileBytes(kExpected + "RACES.RUN")) << "RACES.RUN differs";
}

}  // namespace
}  // namespace pacery
