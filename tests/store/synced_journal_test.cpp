// A journal a sync tool carried to another computer's copy of the log before its change was
// settled: judged there as any journal is, it is applied to the files it was made on (or a
// change of them it cut short), and never onto files that have changed since, so a journal
// that arrives late, or again, is never applied twice.
#include <gtest/gtest.h>

#include "store/changes.h"
#include "store/dates.h"
#include "store/journal.h"
#include "support/session.h"

namespace pacery {
namespace {

using testing::Describe;
using testing::LogOnDisk;
using testing::TempDir;
using testing::TestRun;

const std::vector<TestRun> kBase = {
    {2026, 12, 1, 500, 2400, ""}, {2026, 12, 3, 620, 2800, "CITY 10K"}, {2026, 12, 5, 800, 3900, ""}};

Run On(int day, int hundredths) {
  return {MakeDateCode(2026, 12, day), static_cast<std::int16_t>(hundredths), 2400};
}

// The journal of a change on the log in `dir`, as it stands when the change begins.
std::string JournalOf(const TempDir& dir, LogEdit (*change)(Log)) {
  DiskFileSystem files(dir.Path());
  Log log;
  LoadLog(log, files);
  const LogEdit edit = change(log);
  return EncodeJournal(WithDetails(edit.log, files, edit.change).MadeOn(files));
}

LogEdit AddRunOn9(Log log) { return AddRun(std::move(log), On(9, 300), ""); }
LogEdit AddRaceOn10(Log log) { return AddRun(std::move(log), On(10, 400), "PARK"); }
LogEdit DeleteTheRace(Log log) { return DeleteRun(std::move(log), 1); }

// The log after a change, made on a copy of the base log.
std::string LogAfter(LogEdit (*change)(Log)) {
  TempDir dir;
  WriteLogFiles(dir, kBase);
  DiskFileSystem files(dir.Path());
  Log log;
  LoadLog(log, files);
  CommitEdit(log, files, change(log));
  return Describe(LogOnDisk(dir));
}

void Apply(const TempDir& dir, LogEdit (*change)(Log)) {
  DiskFileSystem files(dir.Path());
  Log log;
  LoadLog(log, files);
  ASSERT_TRUE(CommitEdit(log, files, change(log)).Clean());
}

TEST(SyncedJournalTest, AppliedOnlyToTheFilesItWasMadeOn) {
  TempDir laptop;
  WriteLogFiles(laptop, kBase);
  for (LogEdit (*change)(Log) : {AddRunOn9, AddRaceOn10, DeleteTheRace}) {
    const std::string journal = JournalOf(laptop, change);
    // The desktop holds the log as the laptop did: the journal's change is made there.
    {
      TempDir desktop;
      WriteLogFiles(desktop, kBase);
      desktop.Write("PACERY.JNL", journal);
      EXPECT_EQ(Describe(LogOnDisk(desktop)), LogAfter(change));
      EXPECT_FALSE(desktop.Exists("PACERY.JNL"));
    }
    // The desktop changed its log first: the journal arrives late and is discarded, the
    // desktop's own change stands.
    {
      TempDir desktop;
      WriteLogFiles(desktop, kBase);
      Apply(desktop, [](Log log) { return ChangeRun(std::move(log), 2, On(5, 810), ""); });
      const std::string own = Describe(LogOnDisk(desktop));
      desktop.Write("PACERY.JNL", journal);
      EXPECT_EQ(Describe(LogOnDisk(desktop)), own);
      EXPECT_FALSE(desktop.Exists("PACERY.JNL"));
    }
    // Applied once, the log changed since, the same journal arriving again is not applied twice.
    {
      TempDir desktop;
      WriteLogFiles(desktop, kBase);
      desktop.Write("PACERY.JNL", journal);
      LogOnDisk(desktop);
      Apply(desktop, [](Log log) { return DeleteRun(std::move(log), 0); });
      const std::string later = Describe(LogOnDisk(desktop));
      desktop.Write("PACERY.JNL", journal);
      EXPECT_EQ(Describe(LogOnDisk(desktop)), later);
    }
  }
}

TEST(SyncedJournalTest, ARecordCutShortInItsWriteIsStillTheChangeGivingWayToTheOld) {
  TempDir dir;
  WriteLogFiles(dir, kBase);
  const std::string journal = JournalOf(dir, AddRunOn9);
  const std::string before = dir.Read("PACERY.RUN");
  const std::string after_record = RunRecord(MakeDateCode(2026, 12, 9), 300, 2400);
  // Record 4 with its first k bytes written: every k is a write cut short, applied again.
  for (std::size_t k = 0; k <= after_record.size(); ++k) {
    std::string torn = before;
    torn.replace(3 * 6, k, after_record.substr(0, k));
    dir.Write("PACERY.RUN", torn);
    dir.Write("PACERY.JNL", journal);
    EXPECT_EQ(Describe(LogOnDisk(dir)), LogAfter(AddRunOn9)) << k;
  }
  // A byte of another record changed since, or of the record itself: no longer its files.
  for (const std::size_t at : {std::size_t{0}, std::size_t{3 * 6 + 5}}) {
    std::string changed = before;
    changed[at] = static_cast<char>(changed[at] ^ 0x40);
    dir.Write("PACERY.RUN", changed);
    dir.Write("PACERY.JNL", journal);
    const Result<Journal> judged = [&] {
      DiskFileSystem files(dir.Path());
      return ReadJournal(files);
    }();
    ASSERT_TRUE(judged.ok()) << judged.Reason();
    EXPECT_EQ(judged->state, JournalState::Broken) << at;
  }
}

}  // namespace
}  // namespace pacery
