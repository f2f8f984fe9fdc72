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
#include "store/little_endian.h"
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
  EXPECT_EQ(dir.Read(kDetailsFile).substr(0, 8), "PACERYD2");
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
  ASSERT_EQ(StartNewLog(disk).status.Reason(), "");
  EXPECT_EQ(dir.Read(kDetailsBackup), details);
  EXPECT_FALSE(dir.Exists(kDetailsFile));
  EXPECT_EQ(Reloaded().LastRun, -1);

  // A log without details leaves no older details backup beside its new backups.
  WriteLogFiles(dir, kFiveRuns);
  ASSERT_EQ(StartNewLog(disk).status.Reason(), "");
  EXPECT_FALSE(dir.Exists(kDetailsBackup));
}

// Records are found by their runs however another program ordered the run file: runs out of
// date order, and runs alike on one day with another run between them.
TEST_F(DetailsTest, DetailsFindTheirRunsInAnyOrderOfTheRunFile) {
  for (int i = 0; i <= log.LastRun; ++i) SetDetails(log, i, Named("n" + std::to_string(i)));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  struct Case {
    std::vector<int> order;  // of kFiveRuns
    std::string names;
  };
  for (const Case& c : std::vector<Case>{{{4, 3, 2, 1, 0}, "n4|n3|n2|n1|n0|"},
                                         {{0, 1, 3, 2, 4}, "n0|n1|n3|n2|n4|"},
                                         {{0, 2, 1, 3, 4}, "n0|n2|n1|n3|n4|"},
                                         {{1, 2, 3, 4}, "n1|n2|n3|n4|"}}) {
    std::vector<TestRun> runs;
    for (const int k : c.order) runs.push_back(kFiveRuns[static_cast<std::size_t>(k)]);
    WriteLogFiles(dir, runs);
    std::string message;
    EXPECT_EQ(Names(Reloaded(&message)), c.names) << c.names;
    EXPECT_EQ(message.find("KEPT ASIDE") != std::string::npos, c.order.size() < kFiveRuns.size()) << message;
  }

  WriteLogFiles(dir, kFiveRuns);
  log = Reloaded();
  for (const int hundredths : {300, 500, 300, 300}) {
    LogEdit edit = AddRun(log, RunOn(4, 1, hundredths, 1400), "");
    if (edit.log.LastRun != 6)
      SetDetails(edit.log, edit.log.LastRun, Named("day " + std::to_string(edit.log.LastRun)));
    ASSERT_TRUE(CommitEdit(log, disk, std::move(edit)).Clean());
  }
  EXPECT_EQ(Names(Reloaded()), "n0|n1|n2|n3|n4|day 5|-|day 7|day 8|");
}

RunDetails Unknown(int tag, std::string bytes) {
  RunDetails details;
  details.unknown = {{tag, std::move(bytes)}};
  return details;
}

// Runs alike (A) and another run (R) reordered by another program: each record goes to the run
// of its ordinal among the runs alike, not to the first run alike after the record before it.
TEST_F(DetailsTest, RunsAlikeReorderedKeepTheirOwnDetails) {
  const TestRun r{1994, 4, 1, 500, 2000, ""};
  const TestRun a{1994, 4, 2, 300, 1400, ""};
  const TestRun a_first_day{1994, 4, 1, 300, 1400, ""};
  struct Case {
    std::vector<TestRun> runs;  // as this Pacery wrote them, the first two with details
    std::vector<int> order;     // as the other program left them
    std::string names;
  };
  for (const Case& c : std::vector<Case>{{{r, a_first_day, a_first_day}, {1, 0, 2}, "a|r|-|"},
                                         {{r, a, a}, {1, 0, 2}, "a|r|-|"},
                                         {{r, a, a}, {0, 1, 2}, "r|a|-|"}}) {
    WriteLogFiles(dir, c.runs);
    Log written = Reloaded();
    SetDetails(written, 0, Named("r"));
    SetDetails(written, 1, Named("a"));
    ASSERT_TRUE(CommitChange(written, disk, {}).Clean());
    std::vector<TestRun> reordered;
    for (const int k : c.order) reordered.push_back(c.runs[static_cast<std::size_t>(k)]);
    WriteLogFiles(dir, reordered);
    EXPECT_EQ(Names(Reloaded()), c.names) << c.names;
  }
}

// A record as read goes back into the file as read, under the identity its run has now; a
// field whose value does not fit its tag is kept as read among the fields not known.
TEST_F(DetailsTest, RecordsAsReadAreWrittenBackAsRead) {
  const auto field = [](int tag, std::string_view value) {
    std::string bytes;
    PutLittle(bytes, static_cast<std::uint32_t>(tag), 1);
    PutLittle(bytes, static_cast<std::uint32_t>(value.size()), 2);
    return bytes + std::string(value);
  };
  struct Case {
    std::string fields;
    RunDetails details;
  };
  RunDetails started = Named("a");
  started.start = StartTime{0x0102030405060708, 0x0A0B};
  RunDetails changed;
  changed.changed_utc = 0x0102030405060708;
  const std::string ten = "\x08\x07\x06\x05\x04\x03\x02\x01\x0B\x0A";
  for (const Case& c : std::vector<Case>{
           {field(7, "b") + field(200, "x") + field(6, "a"),
            [] {
              RunDetails d = Named("a");
              d.note = "b";
              d.unknown = {{200, "x"}};
              return d;
            }()},
           {field(1, ten) + field(6, "a"), started},
           {field(1, ten.substr(0, 9)), Unknown(1, ten.substr(0, 9))},
           {field(1, ten + "!"), Unknown(1, ten + "!")},
           {field(13, ten.substr(0, 8)), changed},
           {field(13, ten.substr(0, 7)), Unknown(13, ten.substr(0, 7))},
       }) {
    WriteLogFiles(dir, kFiveRuns);
    Log plain = Reloaded();
    SetDetails(plain, 2, {});  // what the case before left
    std::string entry =
        RunRecord(plain.runs.date[2], plain.runs.distance[2], plain.runs.time[2]) + '\0' + '\0';
    entry += c.fields;
    plain.details_file.kept_entries = {'\x01' + std::string(1, static_cast<char>(entry.size())) +
                                       std::string(3, '\0') + entry};
    dir.Write(kDetailsFile, EncodeDetails(plain));

    Log back = Reloaded();
    ASSERT_NE(DetailsOf(back, 2), nullptr);
    EXPECT_EQ(*DetailsOf(back, 2), c.details) << c.fields.size();
    ASSERT_TRUE(CommitEdit(back, disk, InsertRun(back, 0, RunOn(2, 1, 100, 500), "")).Clean());
    const std::string written = dir.Read(kDetailsFile);
    EXPECT_NE(written.find(RunRecord(back.runs.date[3], back.runs.distance[3], back.runs.time[3]) +
                           std::string(2, '\0') + c.fields),
              std::string::npos);
    EXPECT_EQ(*DetailsOf(Reloaded(), 3), c.details);
  }
}

// The details a run had when read stay whole while anything holds them, after the log has
// gone; and those of another reading of the file are other details.
TEST_F(DetailsTest, DetailsReadOutliveTheirLog) {
  SetDetails(log, 1, Named("kept"));
  ASSERT_TRUE(CommitChange(log, disk, {}).Clean());
  DetailsRef held;
  {
    const Log first = Reloaded();
    held = first.runs.details[1];
    EXPECT_EQ(held, first.runs.details[1]);
  }
  const Log second = Reloaded();
  EXPECT_EQ(held->name, "kept");
  EXPECT_FALSE(held == second.runs.details[1]);
  EXPECT_EQ(*held, *second.runs.details[1]);
}

}  // namespace
}  // namespace pacery
