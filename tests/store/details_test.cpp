// The details file beside the run and race files: made when a run first has a detail,
// written whole in the same change as their records (which stay byte for byte what they are
// without it), every field read back as written, and each record attached to the run it
// names again after a program that knows nothing of details changed the run file, or kept
// aside and named, never shown on another run.
#include <gtest/gtest.h>

#include "store/changes.h"
#include "store/dates.h"
#include "store/details_file.h"
#include "store/journal.h"
#include "support/file_doubles.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::FaultyFileSystem;
using testing::TempDir;
using testing::TestRun;

const std::vector<TestRun> kFiveRuns = {
    {1994, 3, 1, 310, 1500, ""},       {1994, 3, 5, 620, 3000, "10K CLASSIC"}, {1994, 3, 9, 500, 2400, ""},
    {1994, 3, 12, 1311, 6000, "HALF"}, {1994, 3, 20, 400, 2000, ""},
};

Run RunOn(int month, int day, int hundredths, int seconds) {
  return {MakeDateCode(1994, month, day), static_cast<std::int16_t>(hundredths),
          static_cast<std::int16_t>(seconds)};
}

RunDetails Named(std::string name) {
  RunDetails details;
  details.name = std::move(name);
  return details;
}

// Every field a run's details hold, at its longest where it has a limit.
RunDetails EveryField() {
  RunDetails d;
  d.start = StartTime{781'000'000, -300};
  d.millimetres = 10'500'000;
  d.moving_seconds = 2'950;
  d.average_heart_rate = 151;
  d.max_heart_rate = 187;
  for (int k = 0; k < kMaxNameCharacters / 5; ++k) d.name += "Ré €😀";  // of 1, 2, 3 and 4 bytes
  for (int k = 0; k < kMaxNoteCharacters / 10; ++k) d.note += "a, \"b\"\r\n\xC3\xA9";
  d.sport = "running";
  d.source_file = "activities/123 4.fit.gz";
  d.source_digest = std::string(kDigestBytes, '\xAB');
  d.strava_id = 12'345'678'901ULL;
  d.source_race = true;
  d.changed_utc = 1'800'000'000;
  d.changed_host = "laptop";
  d.shoe = 3;
  d.unknown = {{15, "later"}, {200, std::string("\0\1", 2)}};
  return d;
}

class DetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteLogFiles(dir, kFiveRuns);
    ASSERT_EQ(LoadLog(log, disk).Message(), "");
  }
  Log Reloaded(std::string* message = nullptr) {
    Log fresh;
    const std::string text = LoadLog(fresh, disk).Message();
    if (message) *message = text;
    return fresh;
  }
  std::string NameOf(const Log& l, int i) {
    const RunDetails* d = DetailsOf(l, i);
    return d ? d->name : "-";
  }
  std::string Names(const Log& l) {
    std::string names;
    for (int i = 0; i <= l.LastRun; ++i) names += NameOf(l, i) + "|";
    return names;
  }
  TempDir dir;
  DiskFileSystem disk{dir.Path()};
  Log log;
};

TEST_F(DetailsTest, EveryFieldComesBackAsWrittenAndALogWithoutDetailsMakesNoFile) {
  ASSERT_TRUE(CommitEdit(log, disk, AddRun(log, RunOn(4, 1, 300, 1400), "")).Clean());
  EXPECT_FALSE(dir.Exists(kDetailsFile));
  SetDetails(log, 2, EveryField());
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  ASSERT_TRUE(dir.Exists(kDetailsFile));
  EXPECT_EQ(dir.Read(kDetailsFile).substr(0, 8), "PACERYD1");
  const Log back = Reloaded();
  ASSERT_NE(DetailsOf(back, 2), nullptr);
  EXPECT_EQ(*DetailsOf(back, 2), EveryField());
  for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(DetailsOf(back, i), nullptr) << i;
}

// The same changes on two copies of a log, one with details and one without: the run and
// race files come out the same bytes, and each run keeps its own details through the shifts.
TEST_F(DetailsTest, RunAndRaceFilesAreTheSameBytesWithDetailsAndTheDetailsFollowTheirRuns) {
  TempDir plain_dir;
  WriteLogFiles(plain_dir, kFiveRuns);
  DiskFileSystem plain_disk(plain_dir.Path());
  Log plain;
  LoadLog(plain, plain_disk);

  const auto both = [&](auto edit, bool detail, int run) {
    LogEdit with = edit(log);
    if (detail) SetDetails(with.log, run, Named("run " + std::to_string(run) + " é"));
    ASSERT_TRUE(CommitEdit(log, disk, std::move(with)).Clean());
    ASSERT_TRUE(CommitEdit(plain, plain_disk, edit(plain)).Clean());
  };
  both([](const Log& l) { return AddRun(l, RunOn(4, 2, 800, 4000), "SPRING 8"); }, true, 5);
  both([](const Log& l) { return ChangeRun(l, 1, RunOn(3, 5, 620, 2990), "10K CLASSIC"); }, true, 1);
  both([](const Log& l) { return InsertRun(l, 0, RunOn(2, 1, 100, 500), "FIRST"); }, false, 0);
  both([](const Log& l) { return DeleteRun(l, 3); }, false, 0);
  both([](const Log& l) { return ChangeRun(l, 2, RunOn(3, 6, 700, 3300), ""); }, false, 0);

  EXPECT_EQ(dir.Read("PACERY.RUN"), plain_dir.Read("PACERY.RUN"));
  EXPECT_EQ(dir.Read("RACES.RUN"), plain_dir.Read("RACES.RUN"));
  EXPECT_FALSE(plain_dir.Exists(kDetailsFile));
  // Inserted ahead: run 1 moved to 2; run 5 (the new one) to 6, then 5 after the deletion.
  EXPECT_EQ(Names(log), "-|-|run 1 é|-|-|run 5 é|");
  EXPECT_EQ(Names(Reloaded()), Names(log));
}

// An older Pacery or a hand edit changes the run file: the details follow their runs by
// what the runs are, and those whose run went are kept aside, named, and still written.
TEST_F(DetailsTest, DetailsAttachAgainByTheirRunOrAreKeptAsideAndNamed) {
  for (int i = 0; i <= log.LastRun; ++i) SetDetails(log, i, Named("n" + std::to_string(i)));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());

  // A run inserted ahead, run 2 deleted, run 3's time changed, by a program without details.
  std::vector<TestRun> edited = kFiveRuns;
  edited[3].seconds = 6001;
  edited.erase(edited.begin() + 2);
  edited.insert(edited.begin(), TestRun{1994, 2, 1, 100, 500, ""});
  WriteLogFiles(dir, edited);

  std::string message;
  Log back = Reloaded(&message);
  EXPECT_EQ(Names(back), "-|n0|n1|-|n4|");
  EXPECT_EQ(message,
            "DETAILS OF 2 RUNS NOT IN THE LOG KEPT ASIDE IN DETAILS.RUN: MAR 9, 1994 5.00 0:40:00, "
            "MAR 12, 1994 13.11 1:40:00");
  // A change keeps them in the file; the run typed back as it was finds its details again.
  ASSERT_TRUE(CommitEdit(back, disk, ChangeRun(back, 3, RunOn(3, 12, 1311, 6000), "HALF")).Clean());
  EXPECT_EQ(Names(Reloaded(&message)), "-|n0|n1|n3|n4|");
  EXPECT_EQ(message, "DETAILS OF 1 RUN NOT IN THE LOG KEPT ASIDE IN DETAILS.RUN: MAR 9, 1994 5.00 0:40:00");
}

// A notice names three runs set aside and counts the rest.
TEST_F(DetailsTest, TheNoticeNamesThreeRunsSetAsideAndCountsTheRest) {
  for (int i = 0; i <= log.LastRun; ++i) SetDetails(log, i, Named("n" + std::to_string(i)));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  for (const int gone : {3, 4}) {
    WriteLogFiles(dir, std::vector<TestRun>(kFiveRuns.begin() + gone, kFiveRuns.end()));
    std::string message;
    Reloaded(&message);
    const bool counted = message.find(" AND 1 MORE") != std::string::npos;
    EXPECT_EQ(counted, gone == 4) << message;
    EXPECT_NE(message.find("DETAILS OF " + std::to_string(gone) + " RUNS"), std::string::npos) << message;
    EXPECT_NE(message.find("MAR 9, 1994"), std::string::npos) << message;
    EXPECT_EQ(message.find("MAR 12, 1994"), std::string::npos) << message;
  }
}

// Runs alike in date, distance and time are told apart by their order among themselves.
TEST_F(DetailsTest, RunsAlikeKeepTheirOwnDetailsByTheirOrder) {
  for (int k = 0; k < 3; ++k) {
    LogEdit edit = AddRun(log, RunOn(4, 1, 300, 1400), "");
    if (k != 1) SetDetails(edit.log, edit.log.LastRun, Named("twin " + std::to_string(k)));
    ASSERT_TRUE(CommitEdit(log, disk, std::move(edit)).Clean());
  }
  EXPECT_EQ(Names(Reloaded()), "-|-|-|-|-|twin 0|-|twin 2|");
  EXPECT_EQ(IdentityOf(log, 7).ordinal, 2);
  EXPECT_EQ(Identities(log)[7], IdentityOf(log, 7));
}

// Entries and fields of a later version are written back as they were read.
TEST_F(DetailsTest, EntriesOfKindsNotKnownAreKeptThroughAChange) {
  SetDetails(log, 0, EveryField());
  log.details_file.kept_entries = {std::string("\x09\x04\0\0\0next", 9)};
  const std::string bytes = EncodeDetails(log);
  dir.Write(kDetailsFile, bytes);
  Log back = Reloaded();
  ASSERT_TRUE(CommitEdit(back, disk, AddRun(back, RunOn(4, 1, 300, 1400), "")).Clean());
  EXPECT_EQ(dir.Read(kDetailsFile), bytes);
  EXPECT_EQ(*DetailsOf(Reloaded(), 0), EveryField());
}

// A details file that is damaged is said and never written over, while the runs go on.
TEST_F(DetailsTest, ADamagedDetailsFileIsSaidAndLeftAsItIs) {
  SetDetails(log, 1, Named("kept"));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  std::string bytes = dir.Read(kDetailsFile);
  for (const std::size_t at : {std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    dir.Write(kDetailsFile, damaged);
    std::string message;
    Log back = Reloaded(&message);
    EXPECT_NE(message.find("DETAILS.RUN "), std::string::npos) << at;
    EXPECT_NE(message.find("; it is left as it is"), std::string::npos) << at;
    EXPECT_EQ(DetailsOf(back, 1), nullptr);
    ASSERT_TRUE(CommitEdit(back, disk, AddRun(back, RunOn(4, 1, 300, 1400), "")).Clean());
    EXPECT_EQ(dir.Read(kDetailsFile), damaged);
    EXPECT_EQ(Reloaded().LastRun, back.LastRun);
    WriteLogFiles(dir, kFiveRuns);
  }
}

// The details file reaches the disk through the journal with the records: when the disk
// fills at it, the whole change waits in the journal and loading reads it from there.
TEST_F(DetailsTest, DetailsTheDiskCannotTakeWaitInTheJournalWithTheRecords) {
  FaultyFileSystem faulty(disk);
  LogEdit edit = AddRun(log, RunOn(4, 1, 300, 1400), "");
  SetDetails(edit.log, 5, Named("journalled"));
  const LogChange change = WithDetails(edit.log, faulty, edit.change);
  ASSERT_TRUE(change.details);
  const std::optional<LogChange> decoded = DecodeJournal(EncodeJournal(change));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, change);
  // The journal (write, sync, folder), the run file (write, sync): then the details fail.
  faulty.FailAfter(5);
  const CommitResult result = CommitEdit(log, faulty, std::move(edit));
  EXPECT_EQ(result.landing, Landing::JournalOnly);
  EXPECT_FALSE(dir.Exists(kDetailsFile));
  EXPECT_EQ(NameOf(log, 5), "journalled");
  faulty.Heal();
  Log back;
  EXPECT_EQ(LoadLog(back, faulty).Message(), "");
  EXPECT_EQ(NameOf(back, 5), "journalled");
  EXPECT_TRUE(dir.Exists(kDetailsFile));
  EXPECT_FALSE(dir.Exists(kJournalFile));
}

TEST_F(DetailsTest, NewBacksTheDetailsUpWithTheOthersAndStartsWithoutThem) {
  SetDetails(log, 1, Named("before NEW"));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  const std::string details = dir.Read(kDetailsFile);
  ASSERT_EQ(StartNewLog(disk).error, "");
  EXPECT_EQ(dir.Read(kDetailsBackup), details);
  EXPECT_FALSE(dir.Exists(kDetailsFile));
  EXPECT_EQ(Reloaded().LastRun, -1);

  // A log without details leaves no older details backup beside its new backups.
  WriteLogFiles(dir, kFiveRuns);
  ASSERT_EQ(StartNewLog(disk).error, "");
  EXPECT_FALSE(dir.Exists(kDetailsBackup));
}

}  // namespace
}  // namespace pacery
