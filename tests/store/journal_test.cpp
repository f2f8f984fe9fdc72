// The journal: its bytes, the journals it refuses (cut short, damaged, whole but naming
// records no data file has, or no change Pacery makes on the files beside it), and what
// start-up does with each kind it finds: applies a whole one, drops a broken one, and
// refuses changes while one cannot be read.
#include "store/journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/dates.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::TempDir;
using testing::TestRun;

// CRC-32 bit by bit, as zlib defines it, to seal journals made by hand.
std::uint32_t Crc32(std::string_view bytes) {
  // The register starts as all ones, so that leading zero bytes still change the result, and it is
  // inverted at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    // The cast keeps a char of 0x80 or more from being sign-extended, which would flip the upper
    // 24 bits of the register as well.
    crc ^= static_cast<unsigned char>(c);
    // The mask stands in for a branch: when the low bit is 1, 0u - 1u is 0xFFFFFFFF and the
    // reflected polynomial is applied whole; when it is 0, the mask is 0 and only the shift
    // remains.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Lowest byte first, whatever the byte order of the machine: Little(2000, 2) is 0x07D0 written as
// D0 07. Bits above the given width are dropped.
std::string Little(std::uint32_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// A journal laid out by hand: the magic, the flags, the writes as given, the count and the
// checksum of all before it.
std::string Sealed(int flags, const std::string& writes, int count) {
  // The count is the caller's and is not worked out from the writes, so a test can seal a journal
  // whose count disagrees with them.
  std::string bytes = "PACERYJ1" + Little(static_cast<std::uint32_t>(flags), 1) + writes +
                      Little(static_cast<std::uint32_t>(count), 4);
  // The checksum is taken before it is appended, so it covers the magic, flags, writes and count
  // but not itself.
  return bytes + Little(Crc32(bytes), 4);
}

// One write is a byte for the file (1 for runs, 2 for races), two bytes for the record number,
// then the record. No length is stored: the file implies it, 6 bytes for a run and 21 for a race,
// so a write takes 9 or 24 bytes.
std::string Write(int file, int record, const std::string& bytes) {
  return Little(static_cast<std::uint32_t>(file), 1) + Little(static_cast<std::uint32_t>(record), 2) + bytes;
}

const std::string kRun = RunRecord(MakeDateCode(1994, 6, 1), 300, 2000);
const std::string kRace = RaceRecord(5, "PARK");

// Records count from 1 and the log's arrays from 0: run record 6 becomes index 5, which is the run
// that kRace points to.
LogChange NewRaceRun() {
  LogChange change;
  change.writes = {{DataFile::Runs, 6, kRun}, {DataFile::Races, 3, kRace}};
  return change;
}

TEST(JournalTest, BytesAreLaidOutAsDocumented) {
  // The hand-made checksum is proved first, because the journals sealed below rely on it and not
  // on the code under test.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the check value of CRC-32
  const std::string expected = Sealed(0, Write(1, 6, kRun) + Write(2, 3, kRace), 2);
  EXPECT_EQ(EncodeJournal(NewRaceRun()), expected);
  const std::optional<LogChange> back = DecodeJournal(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->writes, NewRaceRun().writes);
  EXPECT_FALSE(back->renew);

  // Two writes are enough here because decoding checks the form alone. Whether a renewal covers
  // both files in full is judged when it meets the data files, as ForeignJournalTest shows.
  LogChange renew;
  renew.renew = true;
  renew.writes = {{DataFile::Runs, 2000, EmptyRunRecord()}, {DataFile::Races, 200, EmptyRaceRecord()}};
  const std::optional<LogChange> renewed = DecodeJournal(EncodeJournal(renew));
  ASSERT_TRUE(renewed);
  EXPECT_TRUE(renewed->renew);
  EXPECT_EQ(renewed->writes, renew.writes);
}

TEST(JournalTest, AJournalCutShortOrDamagedAnywhereIsRefused) {
  const std::string whole = EncodeJournal(NewRaceRun());
  // The whole journal is 8 + 1 + 9 + 24 + 4 + 4 = 50 bytes, so each length from 0 to 49 is tried.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(DecodeJournal(whole.substr(0, length))) << length;
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // A CRC-32 catches every single-bit error, so a flip must be refused wherever it falls, in the
    // stored checksum too.
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = whole;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      EXPECT_FALSE(DecodeJournal(damaged)) << at << " " << bit;
    }
  }
  // Bytes after the checksum are refused too: the journal has to end where its checksum ends.
  EXPECT_FALSE(DecodeJournal(whole + "x"));
}

// Sealed computes a checksum over bad contents as readily as over good ones, so a matching
// checksum alone must not get a journal accepted.
TEST(JournalTest, ASealedJournalOutsideTheRecordsIsRefused) {
  const std::string run = Write(1, 1, kRun);
  // The largest change writes every record of both files of a full log once: 113,984 bytes.
  std::string every_record;
  for (int k = 1; k <= kMaxRuns; ++k) every_record += Write(1, k, kRun);
  for (int k = 1; k <= kMaxRaces; ++k) every_record += Write(2, k, kRace);
  const std::string largest = Sealed(0, every_record, kMaxRuns + kMaxRaces);
  // 9,999 runs of 9 bytes are 89,991, 999 races of 24 bytes are 23,976, and the magic, flags,
  // count and checksum add 17.
  ASSERT_EQ(largest.size(), 113984u);
  const struct {
    const char* what;
    // A std::string, since the little-endian numbers contain zero bytes that would end a C string
    // early.
    std::string bytes;
  } cases[] = {
      {"run record 0", Sealed(0, Write(1, 0, kRun), 1)},
      {"run record 10000", Sealed(0, Write(1, kMaxRuns + 1, kRun), 1)},
      {"race record 1000", Sealed(0, Write(2, kMaxRaces + 1, kRace), 1)},
      {"race record 65535", Sealed(0, Write(2, 65535, kRace), 1)},
      {"a third file", Sealed(0, Write(3, 1, kRun), 1)},
      {"a race record of run length", Sealed(0, Write(2, 1, kRun), 1)},
      {"a short last write", Sealed(0, run.substr(0, 5), 1)},
      {"one write too many", Sealed(0, run + run, 1)},
      {"one write too few", Sealed(0, run, 2)},
      {"unknown flags", Sealed(4, run, 1)},
      {"another magic", "PACERYJ2" + Sealed(0, run, 1).substr(8)},
      {"larger than any change", Sealed(0, std::string(120000, 'x'), 0)},
      {"one write past the largest change", Sealed(0, every_record + run, kMaxRuns + kMaxRaces + 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeJournal(c.bytes)) << c.what;
  // Decoding knows only the highest record numbers, not the length of the files, so 2001 and 201,
  // one past the end of a new log's files, pass as well as 2000 and 200.
  EXPECT_TRUE(DecodeJournal(Sealed(0, Write(1, 2000, kRun) + Write(2, 200, kRace), 2)));
  EXPECT_TRUE(DecodeJournal(Sealed(0, Write(1, 2001, kRun) + Write(2, 201, kRace), 2)));
  EXPECT_TRUE(DecodeJournal(Sealed(0, Write(1, kMaxRuns, kRun) + Write(2, kMaxRaces, kRace), 2)));
  EXPECT_TRUE(DecodeJournal(Sealed(0, "", 0)));
  // The size limit is inclusive: the largest change passes, while the same with one more write was
  // refused above.
  EXPECT_TRUE(DecodeJournal(largest));
}

// A log of five runs, the second a race, on disk in a temporary directory. SetUp keeps the bytes
// of both data files, so that a test can show exactly what start-up changed or left alone.
class JournalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteLogFiles(dir, log_runs);
    run_file = dir.Read("PACERY.RUN");
    race_file = dir.Read("RACES.RUN");
  }
  const std::vector<TestRun> log_runs = {{1994, 1, 10, 300, 1500, ""},
                                         {1994, 2, 5, 620, 2400, "10K"},
                                         {1994, 3, 1, 500, 2000, ""},
                                         {1994, 4, 9, 1311, 5400, ""},
                                         {1994, 5, 1, 800, 3600, ""}};
  TempDir dir;
  // Declared after dir because members are initialised in order of declaration and this one needs
  // dir's path.
  DiskFileSystem disk{dir.Path()};
  std::string run_file;
  std::string race_file;
  Log log;
};

TEST_F(JournalFileTest, AWholeJournalIsAppliedAtStartUpAndRemoved) {
  LogChange change = NewRaceRun();
  change.writes[1].record = 2;  // the race after "10K"
  dir.Write("PACERY.JNL", EncodeJournal(change));
  EXPECT_EQ(LoadLog(log, disk).Message(), "");
  // LastRun is the index of the last run, not a count: five runs end at 4, and the journal's sixth
  // makes it 5. The loaded log already has it, so the journal is applied before the files are
  // read.
  EXPECT_EQ(log.LastRun, 5);
  EXPECT_EQ(log.runs.distance[5], 300);
  EXPECT_EQ(log.LastRace, 1);
  EXPECT_EQ(log.races.description[1], "PARK");
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  std::string expected_runs = run_file;
  // Record k starts at (k - 1) times its length: run record 6 at 5 * 6 = 30, and race record 2
  // below at 1 * 21 = 21.
  expected_runs.replace(30, 6, kRun);
  EXPECT_EQ(dir.Read("PACERY.RUN"), expected_runs);
  std::string expected_races = race_file;
  expected_races.replace(21, 21, kRace);
  EXPECT_EQ(dir.Read("RACES.RUN"), expected_races);
}

// Nothing of a broken or hostile journal reaches the data files, whatever it holds.
TEST_F(JournalFileTest, ABrokenOrHostileJournalIsDroppedAndTheFilesKept) {
  const std::string whole = EncodeJournal(NewRaceRun());
  // The cut at 20 bytes falls inside the head of the second write, which starts at byte 18. The
  // two sealed journals are whole but name records out of range, and the last is longer than the
  // largest change.
  const std::string journals[] = {
      "",
      whole.substr(0, whole.size() - 1),
      whole.substr(0, 20),
      Sealed(0, Write(1, kMaxRuns + 1, kRun), 1),
      Sealed(0, Write(2, 0, kRace), 1),
      std::string(200000, '\xFF'),
  };
  // The cases share one directory without a reset, which works because each start must leave the
  // data files as they were and the journal gone.
  for (const std::string& journal : journals) {
    dir.Write("PACERY.JNL", journal);
    EXPECT_EQ(LoadLog(log, disk).Message(), "") << journal.size();
    EXPECT_EQ(log.LastRun, 4) << journal.size();
    EXPECT_FALSE(dir.Exists("PACERY.JNL")) << journal.size();
    EXPECT_EQ(dir.Read("PACERY.RUN"), run_file) << journal.size();
    EXPECT_EQ(dir.Read("RACES.RUN"), race_file) << journal.size();
  }
}

TEST_F(JournalFileTest, AJournalThatCannotBeReadStopsChangesButNotTheLog) {
  // A directory under the journal's name exists but cannot be read as a file, which gives the same
  // failure whatever rights the test runs with.
  std::filesystem::create_directory(dir.Path() + "/PACERY.JNL");
  EXPECT_EQ(LoadLog(log, disk).Message(), "cannot open PACERY.JNL: Is a directory");
  EXPECT_EQ(log.LastRun, 4);
  LogChange change;
  change.AddRuns(log, 0, 0);
  // Start-up went on without settling the journal, so each later change meets it again and must be
  // refused before it touches a data file.
  const ChangeResult result = ApplyChange(disk, change);
  EXPECT_FALSE(result.Saved());
  EXPECT_EQ(result.status.Reason(), "cannot open PACERY.JNL: Is a directory");
  EXPECT_NE(StartNewLog(disk).status.Reason(), "");
  EXPECT_EQ(dir.Read("PACERY.RUN"), run_file);
  // The refusal comes before the backups, so a "NEW" that fails leaves no backup file behind.
  EXPECT_FALSE(dir.Exists("PACERY.BAK"));
}

// "NEW" backs up the log as the journal completes it, and never over a change still waiting.
TEST_F(JournalFileTest, NewLogSettlesTheJournalBeforeTheBackups) {
  dir.Write("PACERY.JNL", EncodeJournal(NewRaceRun()));
  EXPECT_EQ(StartNewLog(disk).status.Reason(), "");
  // The sixth run was only in the journal, so finding it at offset 30 of the backup shows that the
  // journal was applied first.
  EXPECT_EQ(dir.Read("PACERY.BAK").substr(30, 6), kRun);
  // 2000 empty records of 6 bytes.
  EXPECT_EQ(dir.Read("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));

  // With a directory in place of the run file, the waiting change cannot be completed.
  std::filesystem::remove(dir.Path() + "/PACERY.RUN");
  std::filesystem::create_directory(dir.Path() + "/PACERY.RUN");
  dir.Write("PACERY.JNL", EncodeJournal(NewRaceRun()));
  // This backup still holds the old races, while RACES.RUN is by now that of a new log, so a
  // second backup would show as a difference.
  const std::string backup = dir.Read("RACES.BAK");
  EXPECT_EQ(StartNewLog(disk).status.Reason(), "cannot open PACERY.RUN: Is a directory");
  EXPECT_TRUE(dir.Exists("PACERY.JNL"));
  EXPECT_EQ(dir.Read("RACES.BAK"), backup);
}

// Journals sealed as whole but describing no change Pacery makes on the files beside them:
// each is dropped and leaves both data files byte for byte.
class ForeignJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Days stop at 28 to stay valid in February: i = 27 is January 28, i = 28 is February 1 and i
    // = 59 is March 4, so the dates rise with the index.
    for (int i = 0; i < 60; ++i) log_runs.push_back({1995, 1 + i / 28, 1 + i % 28, 300 + i, 1500 + i, ""});
    log_runs[10].race = "TEN";
    log_runs[40].race = "FORTY";
  }
  // The log's files as given, then a journal; what the next start does with them.
  void StartWith(const std::string& runs, const std::string& races, const std::string& journal) {
    dir.Write("PACERY.RUN", runs);
    dir.Write("RACES.RUN", races);
    dir.Write("PACERY.JNL", journal);
    error = LoadLog(log, disk).Message();
  }
  // Every write of a file from record `first` to `last`, in order.
  static std::string Writes(int file, int first, int last, const std::string& bytes) {
    std::string writes;
    for (int k = first; k <= last; ++k) writes += Write(file, k, bytes);
    return writes;
  }
  std::vector<TestRun> log_runs;
  TempDir dir;
  DiskFileSystem disk{dir.Path()};
  Log log;
  std::string error;
};

TEST_F(ForeignJournalTest, ARenewJournalOfOneRecordIsDroppedAndTheLogKept) {
  const std::string runs = testing::RunFileBytes(log_runs);
  const std::string races = testing::RaceFileBytes(log_runs);
  // Flag 1 marks a renewal, a new log in place of the old. Applied with a single record, it would
  // put the 60 runs at risk, so it must be dropped although its form is sound.
  const std::string one_run = Sealed(1, Write(1, 1, EmptyRunRecord()), 1);
  ASSERT_EQ(one_run.size(), 26u);
  const std::string one_race = Sealed(1, Write(2, 1, EmptyRaceRecord()), 1);
  for (const std::string& journal : {one_run, one_race}) {
    StartWith(runs, races, journal);
    EXPECT_EQ(error, "");
    EXPECT_EQ(log.LastRun, 59);
    EXPECT_EQ(log.LastRace, 1);
    EXPECT_EQ(dir.Read("PACERY.RUN"), runs);
    EXPECT_EQ(dir.Read("RACES.RUN"), races);
    EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  }
}

TEST_F(ForeignJournalTest, OnlyAChangePaceryMakesOnTheseFilesIsApplied) {
  const std::string all_runs = Writes(1, 1, kNewRunFileRecords, EmptyRunRecord());
  const std::string all_races = Writes(2, 1, kNewRaceFileRecords, EmptyRaceRecord());
  // Files holding just their records, as a log kept elsewhere may be: 60 runs, 2 races.
  const std::string short_runs = testing::RunFileBytes(log_runs).substr(0, 60 * 6);
  // With 60 runs and 2 races and no empty records after them, the next free records are exactly 61
  // and 3.
  const std::string short_races = testing::RaceFileBytes(log_runs).substr(0, 2 * 21);
  const std::string run = RunRecord(MakeDateCode(1995, 3, 20), 500, 2500);
  // Each of these has a matching checksum, so only its contents can get it refused. A renewal must
  // write every record of both new files; any other change may lengthen a file but leave no gap,
  // so run 62 without 61 is dropped, as is 63 without 62.
  const struct {
    const char* what;
    std::string journal;
  } refused[] = {
      {"renew without the race file", Sealed(1, all_runs, kNewRunFileRecords)},
      {"renew without the run file", Sealed(1, all_races, kNewRaceFileRecords)},
      {"renew without its last run record",
       Sealed(1, Writes(1, 1, kNewRunFileRecords - 1, EmptyRunRecord()) + all_races,
              kNewRunFileRecords - 1 + kNewRaceFileRecords)},
      {"renew without a race record in the middle",
       Sealed(1, all_runs + Writes(2, 1, 99, EmptyRaceRecord()) + Writes(2, 101, 200, EmptyRaceRecord()),
              kNewRunFileRecords + kNewRaceFileRecords - 1)},
      {"renew with nothing", Sealed(1, "", 0)},
      {"a run record two past the end", Sealed(0, Write(1, 62, run), 1)},
      {"the next run record and one after a gap", Sealed(0, Write(1, 61, run) + Write(1, 63, run), 2)},
      {"a race record two past the end", Sealed(0, Write(2, 4, kRace), 1)},
      {"a count that disagrees", Sealed(0, Write(1, 61, run), 2)},
      {"a count of none", Sealed(0, Write(1, 61, run), 0)},
  };
  for (const auto& c : refused) {
    StartWith(short_runs, short_races, c.journal);
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(log.LastRun, 59) << c.what;
    EXPECT_EQ(dir.Read("PACERY.RUN"), short_runs) << c.what;
    EXPECT_EQ(dir.Read("RACES.RUN"), short_races) << c.what;
    EXPECT_FALSE(dir.Exists("PACERY.JNL")) << c.what;
  }

  // The next records just past the end, in any order, and a new log written whole.
  StartWith(short_runs, short_races,
            Sealed(0, Write(1, 62, run) + Write(1, 61, run) + Write(2, 3, RaceRecord(61, "PARK")), 3));
  // Run 62 is written before 61, yet the journal is accepted: what counts is that the writes
  // together leave no gap. The race names index 61, which is run record 62 from the same journal.
  EXPECT_EQ(error, "");
  EXPECT_EQ(log.LastRun, 61);
  EXPECT_EQ(log.LastRace, 2);
  EXPECT_EQ(dir.Read("PACERY.RUN"), short_runs + run + run);
  EXPECT_EQ(dir.Read("RACES.RUN"), short_races + RaceRecord(61, "PARK"));
  EXPECT_FALSE(dir.Exists("PACERY.JNL"));
  StartWith(short_runs, short_races,
            Sealed(1, all_runs + all_races, kNewRunFileRecords + kNewRaceFileRecords));
  // -1 is the index of the last run in an empty log. The renewal also brings the 360-byte run file
  // to the full 12,000 bytes of a new one.
  EXPECT_EQ(log.LastRun, -1);
  EXPECT_EQ(dir.Read("PACERY.RUN"), std::string(12000, '\0'));
  EXPECT_EQ(dir.Read("RACES.RUN"), testing::RaceFileBytes({}));
}

}  // namespace
}  // namespace pacery
