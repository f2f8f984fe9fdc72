// The file layer on a real directory: record files (created when missing, zeros beyond the
// end, one byte address whatever the record length), text in and out with CR LF, plain
// copies for the backups, and the printer reached through a stand-in spooler on the PATH.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/records.h"
#include "support/file_doubles.h"
#include "support/ordinary_user.h"
#include "support/session.h"

namespace pacery {
namespace {

// CopyFile's success, with its reason left in `error` (empty for a success).
bool Copied(FileSystem& files, std::string_view from, std::string_view to, std::string& error) {
  const Status copied = CopyFile(files, from, to);
  error = copied.Reason();
  return copied.ok();
}

using testing::FaultyFileSystem;
using testing::TempDir;

// Gives each test its own directory. Members are initialised in order of declaration, so dir must
// stay above disk, which takes its path.
class FilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  DiskFileSystem disk{dir.Path()};
};

TEST_F(FilesTest, MissingRecordFileIsCreatedEmpty) {
  RecordFile file;
  ASSERT_TRUE(file.Open(disk, "NEW.RUN", 6).ok());
  EXPECT_EQ(*file.ReadRecord(1), "");
  EXPECT_TRUE(file.Close().ok());
  EXPECT_TRUE(dir.Exists("NEW.RUN"));
  EXPECT_EQ(dir.Read("NEW.RUN"), "");
}

TEST_F(FilesTest, RecordsAtTheEndReadAsFarAsTheFileGoes) {
  dir.Write("SHORT.RUN", "abcdefgh");
  RecordFile file;
  ASSERT_TRUE(file.Open(disk, "SHORT.RUN", 6).ok());
  EXPECT_EQ(*file.ReadRecord(1), "abcdef");
  EXPECT_EQ(*file.ReadRecord(2), "gh");
  EXPECT_EQ(*file.ReadRecord(3), "");
  EXPECT_EQ(*file.ReadRecord(2000), "");
  EXPECT_TRUE(file.Close().ok());
  EXPECT_EQ(dir.Read("SHORT.RUN"), "abcdefgh");  // reading writes nothing
}

TEST_F(FilesTest, SixAndSixHundredByteRecordsAddressTheSameBytes) {
  RecordFile small;
  ASSERT_TRUE(small.Open(disk, "PACERY.RUN", 6).ok());
  for (int k = 1; k <= 200; ++k) {
    ASSERT_TRUE(small.WriteRecord(k, std::string(6, static_cast<char>(k))).ok());
  }
  ASSERT_TRUE(small.Close().ok());
  RecordFile block;
  ASSERT_TRUE(block.Open(disk, "PACERY.RUN", 600).ok());
  const std::string second = *block.ReadRecord(2);
  ASSERT_EQ(second.size(), 600u);
  EXPECT_EQ(second.substr(0, 6), std::string(6, static_cast<char>(101)));
  EXPECT_EQ(second.substr(594, 6), std::string(6, static_cast<char>(200)));
  EXPECT_EQ(*block.ReadRecord(3), "");
  ASSERT_TRUE(block.WriteRecord(1, std::string(600, 'z')).ok());
  ASSERT_TRUE(block.Close().ok());
  ASSERT_TRUE(small.Open(disk, "PACERY.RUN", 6).ok());
  EXPECT_EQ(*small.ReadRecord(100), "zzzzzz");
  EXPECT_EQ(*small.ReadRecord(101), std::string(6, static_cast<char>(101)));
  EXPECT_TRUE(small.Close().ok());
}

TEST_F(FilesTest, WritingARecordGrowsTheFile) {
  RecordFile file;
  ASSERT_TRUE(file.Open(disk, "RACES.RUN", 21).ok());
  ASSERT_TRUE(file.WriteRecord(3, std::string(21, 'r')).ok());
  ASSERT_TRUE(file.Close().ok());
  EXPECT_EQ(dir.Read("RACES.RUN"), std::string(42, '\0') + std::string(21, 'r'));
}

TEST_F(FilesTest, AFileThatCanOnlyBeReadIsReadAndRefusesWrites) {
  dir.Write("PACERY.RUN", "abcdef");
  testing::ReadOnlyFileSystem read_only(disk);
  RecordFile file;
  ASSERT_TRUE(file.Open(read_only, "PACERY.RUN", 6).ok());
  EXPECT_EQ(*file.ReadRecord(1), "abcdef");
  EXPECT_EQ(file.WriteRecord(1, "zzzzzz").Reason(), "cannot open PACERY.RUN: Permission denied");
  EXPECT_EQ(file.Close().Reason(), "cannot open PACERY.RUN: Permission denied");
  EXPECT_EQ(dir.Read("PACERY.RUN"), "abcdef");
  const Status missing = file.Open(read_only, "MISSING.RUN", 6);  // nothing to read, and it cannot be made
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.Reason(), "");
}

// Every read of its files fails, the way a bad sector makes it.
class UnreadableFile : public testing::PassingFile {
 public:
  using PassingFile::PassingFile;
  Result<std::string> ReadAt(std::int64_t, std::size_t) override {
    return Result<std::string>::Failure("cannot read PACERY.RUN: Input/output error");
  }
};
class UnreadableFiles : public testing::PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override {
    auto file = inner_.Open(name, mode);
    if (!file.ok()) return file;
    return std::unique_ptr<File>(std::make_unique<UnreadableFile>(std::move(*file)));
  }
};

// A reader that reads on past a failed read, as the log's loading does, still hears of it
// when it closes the file: its records would otherwise read as a shorter log.
TEST_F(FilesTest, AFailedReadIsToldByTheReadAndAgainByTheClose) {
  const std::string reason = "cannot read PACERY.RUN: Input/output error";
  dir.Write("PACERY.RUN", "abcdefghijkl");
  UnreadableFiles bad(disk);
  RecordFile file;
  ASSERT_TRUE(file.Open(bad, "PACERY.RUN", 6).ok());
  EXPECT_EQ(file.ReadRecord(1).Reason(), reason);
  EXPECT_FALSE(file.ReadRecord(2).ok());
  EXPECT_TRUE(file.WriteRecord(3, "mnopqr").ok());
  EXPECT_EQ(file.Close().Reason(), reason);
  EXPECT_EQ(dir.Read("PACERY.RUN"), "abcdefghijklmnopqr");
  ASSERT_TRUE(file.Open(disk, "PACERY.RUN", 6).ok());  // the failure went with the file it came from
  EXPECT_EQ(*file.ReadRecord(1), "abcdef");
  EXPECT_TRUE(file.Close().ok());

  TextIn in;
  EXPECT_EQ(in.Open(bad, "PACERY.RUN").Reason(), reason);
  EXPECT_TRUE(in.AtEnd());
}

// Root may write to any file, so the opening and writing are an ordinary user's.
TEST_F(FilesTest, AWriteProtectedFileOnDisk) {
  dir.Write("PACERY.RUN", "abcdef");
  ::chmod((dir.Path() + "/PACERY.RUN").c_str(), 0444);
  std::string why;
  const auto ran = testing::AsOrdinaryUser(dir, why, [&] {
    RecordFile file;
    ASSERT_TRUE(file.Open(disk, "PACERY.RUN", 6).ok());
    EXPECT_EQ(*file.ReadRecord(1), "abcdef");
    EXPECT_EQ(file.WriteRecord(1, "zzzzzz").Reason(), "cannot open PACERY.RUN: Permission denied");
    (void)file.Close();
  });
  if (ran == testing::OrdinaryUser::Impossible) GTEST_SKIP() << why;
  EXPECT_EQ(dir.Read("PACERY.RUN"), "abcdef");
}

TEST_F(FilesTest, ADirectoryIsNoFile) {
  std::filesystem::create_directory(dir.Path() + "/PACERY.RUN");
  EXPECT_EQ(disk.Open("PACERY.RUN", OpenMode::ReadOnly).Reason(), "cannot open PACERY.RUN: Is a directory");
  RecordFile file;
  EXPECT_FALSE(file.Open(disk, "PACERY.RUN", 6).ok());
  EXPECT_EQ(*file.ReadRecord(1), "");
  EXPECT_FALSE(file.WriteRecord(1, "zzzzzz").ok());
}

TEST_F(FilesTest, APipeIsNoFileAndIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo((dir.Path() + "/PACERY.RUN").c_str(), 0644), 0);
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Replace}) {
    const Result<std::unique_ptr<File>> opened = disk.Open("PACERY.RUN", mode);
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.Reason(), "");
  }
  RecordFile file;
  EXPECT_FALSE(file.Open(disk, "PACERY.RUN", 600).ok());
}

TEST_F(FilesTest, TextOutEndsLinesWithCarriageReturnAndLineFeed) {
  dir.Write("PACERY.OUT", "an older and longer report that must go");
  TextOut out;
  ASSERT_TRUE(out.Open(disk, "PACERY.OUT").ok());
  EXPECT_TRUE(out.WriteLine("LINE ONE").ok());
  EXPECT_TRUE(out.Write("\f").ok());
  EXPECT_TRUE(out.WriteLine("").ok());
  EXPECT_TRUE(out.WriteLine("LAST").ok());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_EQ(dir.Read("PACERY.OUT"), "LINE ONE\r\n\f\r\nLAST\r\n");
}

TEST_F(FilesTest, TextInReadsLinesWithoutTheirEnds) {
  dir.Write("PACERY.DOC", "FIRST\r\nSECOND\nTHIRD\r\n\r\nLAST WITHOUT END");
  TextIn in;
  ASSERT_TRUE(in.Open(disk, "PACERY.DOC").ok());
  std::vector<std::string> lines;
  while (!in.AtEnd()) lines.push_back(in.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "", "LAST WITHOUT END"}));
  EXPECT_EQ(in.ReadLine(), "");
  EXPECT_FALSE(in.Open(disk, "MISSING.DOC").ok());
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FilesTest, AHugeTextIsReadOnlyAsFarAsItsFirstMegabyte) {
  const std::string line = std::string(1022, 'x') + "\r\n";  // 1 KiB a line
  std::string text;
  for (int i = 0; i < 3 * 1024; ++i) text += line;
  dir.Write("PACERY.DOC", text);
  TextIn in;
  ASSERT_TRUE(in.Open(disk, "PACERY.DOC").ok());
  int lines = 0;
  while (!in.AtEnd()) {
    EXPECT_EQ(in.ReadLine().size(), 1022u);
    ++lines;
  }
  EXPECT_EQ(lines, 1024);
}

TEST_F(FilesTest, CopyReplacesAnOlderCopyAndAMissingSourceIsNoError) {
  dir.Write("PACERY.RUN", "new data");
  dir.Write("PACERY.BAK", "an older backup, longer than the data");
  std::string error;
  EXPECT_TRUE(Copied(disk, "PACERY.RUN", "PACERY.BAK", error));
  EXPECT_EQ(dir.Read("PACERY.BAK"), "new data");
  EXPECT_TRUE(Copied(disk, "RACES.RUN", "RACES.BAK", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(dir.Exists("RACES.BAK"));

  // A file of many pieces is copied whole, byte for byte.
  std::string large;
  for (int i = 0; i < 300000; ++i) large.push_back(static_cast<char>((i * 31 + i / 256) % 251));
  dir.Write("PACERY.RUN", large);
  EXPECT_TRUE(Copied(disk, "PACERY.RUN", "PACERY.BAK", error));
  EXPECT_TRUE(dir.Read("PACERY.BAK") == large);

  FaultyFileSystem full(disk);
  full.FailAfter(0);
  EXPECT_FALSE(Copied(full, "PACERY.RUN", "PACERY.BAK", error));
  EXPECT_NE(error, "");
}

// A replacement goes in only at a close after which all of it reached the disk. A file of
// the log (a bare name) is never replaced through a link: one in a folder others could write
// in may lead to any file of the runner's. Through a path of the runner's own, the file a
// link leads to is replaced and the link stays.
TEST_F(FilesTest, AReplacementTakesThePlaceOfTheOlderFileOnlyWhole) {
  dir.Write("PACERY.OUT", "older");
  std::string error;
  {
    auto unclosed = disk.OpenReplacement("PACERY.OUT");
    ASSERT_TRUE(unclosed.ok()) << unclosed.Reason();
    EXPECT_TRUE((*unclosed)->Append("never closed").ok());
    EXPECT_EQ(dir.Read("PACERY.OUT"), "older");
  }
  EXPECT_EQ(dir.Read("PACERY.OUT"), "older");
  TextOut failing;
  FaultyFileSystem full(disk);
  ASSERT_TRUE(failing.Open(full, "PACERY.OUT").ok());
  full.FailAfter(0);
  EXPECT_FALSE(failing.WriteLine("REPORT").ok());
  full.Heal();
  EXPECT_FALSE(failing.Close().ok());
  EXPECT_EQ(dir.Read("PACERY.OUT"), "older");

  const TempDir synced;
  synced.Write("runs.bak", "older backup");
  std::filesystem::create_symlink(synced.Path() + "/runs.bak", dir.Path() + "/PACERY.BAK");
  std::filesystem::create_symlink(synced.Path() + "/races.bak", dir.Path() + "/RACES.BAK");
  dir.Write("PACERY.RUN", "runs");
  dir.Write("RACES.RUN", "races");
  EXPECT_FALSE(Copied(disk, "PACERY.RUN", "PACERY.BAK", error));
  EXPECT_EQ(error, "cannot open PACERY.BAK: a link, not a file");
  EXPECT_FALSE(Copied(disk, "RACES.RUN", "RACES.BAK", error));
  EXPECT_EQ(error, "cannot open RACES.BAK: a link, not a file");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/PACERY.BAK"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/RACES.BAK"));
  EXPECT_EQ(synced.Read("runs.bak"), "older backup");
  EXPECT_FALSE(synced.Exists("races.bak"));

  auto through_link = disk.OpenReplacement(dir.Path() + "/PACERY.BAK");
  ASSERT_TRUE(through_link.ok()) << through_link.Reason();
  const Status appended = (*through_link)->Append("runs");
  const Status closed = appended.ok() ? (*through_link)->Close() : appended;
  EXPECT_TRUE(closed.ok()) << closed.Reason();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/PACERY.BAK"));
  EXPECT_EQ(synced.Read("runs.bak"), "runs");
  for (const std::string& folder : {dir.Path(), synced.Path()}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find(kTemporaryMark), std::string::npos) << entry.path();
    }
  }
}

// Each replacement has a temporary file of its own, so that two writers of one file at once
// both succeed, the last one whole; a file of the runner's that looks like an older
// temporary one is left alone.
TEST_F(FilesTest, TwoReplacementsOfOneFileAtOnceBothSucceed) {
  dir.Write("runs.csv.TMP", "the runner's own");
  auto first = disk.OpenReplacement("runs.csv");
  ASSERT_TRUE(first.ok()) << first.Reason();
  auto second = disk.OpenReplacement("runs.csv");
  ASSERT_TRUE(second.ok()) << second.Reason();
  EXPECT_TRUE((*first)->Append("first").ok() && (*second)->Append("second").ok());
  const Status second_closed = (*second)->Close();
  EXPECT_TRUE(second_closed.ok()) << second_closed.Reason();
  const Status first_closed = (*first)->Close();
  EXPECT_TRUE(first_closed.ok()) << first_closed.Reason();
  EXPECT_EQ(dir.Read("runs.csv"), "first");
  EXPECT_EQ(dir.Read("runs.csv.TMP"), "the runner's own");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"runs.csv", "runs.csv.TMP"}));
}

// No link, pipe or device stands in for a file of the log: it is refused by name, nothing is
// written through it, and a link's target is left as it was.
TEST_F(FilesTest, ALinkPipeOrDeviceInPlaceOfAFileOfTheLogIsRefused) {
  const TempDir runners;
  runners.Write("letter.txt", "dear");
  std::filesystem::create_symlink(runners.Path() + "/letter.txt", dir.Path() + "/PACERY.RUN");
  std::filesystem::create_symlink(runners.Path() + "/none.txt", dir.Path() + "/PACERY.JNL");
  std::filesystem::create_symlink("/dev/null", dir.Path() + "/RACES.RUN");
  ASSERT_EQ(::mkfifo((dir.Path() + "/PACERY.BAK").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {{"PACERY.RUN", "a link, not a file"},
                             {"PACERY.JNL", "a link, not a file"},
                             {"RACES.RUN", "a link, not a file"},
                             {"PACERY.BAK", "not a file"}};
  // A device of its own can be made by the superuser alone.
  if (::mknod((dir.Path() + "/RACES.BAK").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
    cases.push_back({"RACES.BAK", "not a file"});
  for (const Case& c : cases) {
    EXPECT_TRUE(disk.Exists(c.name)) << c.name;
    for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Replace}) {
      const Result<std::unique_ptr<File>> opened = disk.Open(c.name, mode);
      EXPECT_FALSE(opened.ok()) << c.name;
      EXPECT_EQ(opened.Reason(), "cannot open " + c.name + ": " + c.reason);
    }
    const Result<std::unique_ptr<File>> replacement = disk.OpenReplacement(c.name);
    EXPECT_FALSE(replacement.ok()) << c.name;
    EXPECT_EQ(replacement.Reason(), "cannot open " + c.name + ": " + c.reason);
  }
  EXPECT_EQ(runners.Read("letter.txt"), "dear");
  EXPECT_FALSE(runners.Exists("none.txt"));

  // The runner's own files are reached through their links.
  DiskFileSystem runner_files(dir.Path(), DiskFileSystem::Links::Followed);
  auto letter = runner_files.Open("PACERY.RUN", OpenMode::ReadOnly);
  ASSERT_TRUE(letter.ok()) << letter.Reason();
  const Result<std::string> text = (*letter)->ReadAt(0, 10);
  EXPECT_TRUE(text.ok());
  EXPECT_EQ(*text, "dear");
}

// Puts a directory of stand-in programs in front of the PATH for one test.
class PathGuard {
 public:
  explicit PathGuard(const std::string& directory, bool keep_the_rest = true) {
    const char* old = std::getenv("PATH");
    // The value is copied because a later setenv may invalidate the pointer from getenv.
    old_ = old ? old : "";
    const std::string path = keep_the_rest ? directory + ":" + old_ : directory;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathGuard() { ::setenv("PATH", old_.c_str(), 1); }
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  std::string old_;
};

class PrinterTest : public ::testing::Test {
 protected:
  // Writes an executable shell script into bin. Scripts name /bin/cat in full, since PATH may hold
  // nothing but bin.
  void Spooler(const std::string& name, const std::string& body) const {
    const std::string path = bin.Path() + "/" + name;
    bin.Write(name, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  std::string Printed() const { return paper.Read("printed"); }
  std::string PrintTo() const { return "/bin/cat > '" + paper.Path() + "/printed'"; }

  TempDir bin;
  TempDir paper;
  DiskFileSystem disk{paper.Path()};
};

TEST_F(PrinterTest, TheReportGoesToLp) {
  Spooler("lp", PrintTo());
  Spooler("lpr", "exit 1");
  PathGuard path(bin.Path());
  TextOut out;
  ASSERT_TRUE(out.Open(disk, "LPT1:").ok());
  EXPECT_TRUE(out.WriteLine("PACERY RUN STATS").ok());
  EXPECT_TRUE(out.Write("\f").ok());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_EQ(Printed(), "PACERY RUN STATS\r\n\f");
  EXPECT_FALSE(paper.Exists("LPT1:"));
}

TEST_F(PrinterTest, LprServesWhenThereIsNoLp) {
  Spooler("lpr", PrintTo());
  PathGuard path(bin.Path(), false);
  TextOut out;
  ASSERT_TRUE(out.Open(disk, "LPT1:").ok());
  EXPECT_TRUE(out.WriteLine("VIA LPR").ok());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_EQ(Printed(), "VIA LPR\r\n");
}

TEST_F(PrinterTest, AFailingSpoolerIsReported) {
  Spooler("lp", "/bin/cat > /dev/null; exit 3");
  PathGuard path(bin.Path());
  TextOut out;
  ASSERT_TRUE(out.Open(disk, "LPT1:").ok());
  (void)out.WriteLine("LOST");
  const Status closed = out.Close();
  EXPECT_FALSE(closed.ok());
  EXPECT_EQ(closed.Reason(), "printer not ready");
}

TEST_F(PrinterTest, NoSpoolerAtAll) {
  PathGuard path(bin.Path(), false);
  TextOut out;
  const Status opened = out.Open(disk, "LPT1:");
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.Reason(), "no printer (lp or lpr) found");
  EXPECT_FALSE(out.WriteLine("NOWHERE").ok());
}

}  // namespace
}  // namespace pacery
