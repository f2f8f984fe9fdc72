/*
 * Runs the real program from a key script on a headless device, with its files in a temporary
 * directory, and notes each write to the two data files on the way. Start puts the log files in
 * the directory itself, so that setup is not among the recorded writes, and then calls Run. A test
 * afterwards reads the screen, the program's log, the files and the record numbers from the
 * session.
 */
#include "entry_session.h"

namespace pacery::testing {

namespace {

// The 6 is right for PACERY.RUN only; WriteAt asks after IsDataFile has ruled out other names.
int RecordSize(std::string_view name) { return name == "RACES.RUN" ? 21 : 6; }
bool IsDataFile(std::string_view name) { return name == "PACERY.RUN" || name == "RACES.RUN"; }

class RecordingFile : public File {
 public:
  RecordingFile(std::unique_ptr<File> inner, RecordingFileSystem& owner, std::string name)
      : inner_(std::move(inner)), owner_(owner), name_(std::move(name)) {}
  bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) override {
    return Pass(inner_->ReadAt(offset, length, out));
  }
  bool WriteAt(std::int64_t offset, std::string_view bytes) override {
    if (IsDataFile(name_)) {
      // Counted at the first write through this handle, so an opening that only reads adds
      // nothing.
      if (!wrote_) ++owner_.write_openings;
      wrote_ = true;
      // Records that follow one another may go out in one write: each is recorded alone.
      const std::size_t size = static_cast<std::size_t>(RecordSize(name_));
      // Assumes writes start on a record boundary: offset 12 in PACERY.RUN is record 3, and 12
      // bytes there are recorded as records 3 and 4.
      const int first = static_cast<int>(offset / RecordSize(name_)) + 1;
      for (std::size_t at = 0; at < bytes.size(); at += size) {
        owner_.writes.push_back(
            {name_, first + static_cast<int>(at / size), std::string(bytes.substr(at, size))});
      }
    }
    // The write is already recorded here, so one that fails below is listed too.
    return Pass(inner_->WriteAt(offset, bytes));
  }
  bool Append(std::string_view bytes) override { return Pass(inner_->Append(bytes)); }
  bool Sync() override { return Pass(inner_->Sync()); }
  bool Close() override { return Pass(inner_->Close()); }
  std::int64_t Size() override { return inner_->Size(); }

 private:
  bool Pass(bool ok) {
    // The caller sees only this wrapper, so the inner file's error text has to be copied up.
    if (!ok) error_ = inner_->Error();
    return ok;
  }
  std::unique_ptr<File> inner_;
  RecordingFileSystem& owner_;
  std::string name_;
  bool wrote_ = false;
};

void PutInt16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

std::unique_ptr<File> RecordingFileSystem::Open(std::string_view name, OpenMode mode, std::string& error) {
  auto file = inner_.Open(name, mode, error);
  if (!file) return nullptr;
  return std::make_unique<RecordingFile>(std::move(file), *this, std::string(name));
}

std::string RunBytes(int date_code, int hundredths, int seconds) {
  std::string bytes;
  PutInt16(bytes, date_code);
  PutInt16(bytes, hundredths);
  PutInt16(bytes, seconds);
  return bytes;
}

std::string RaceBytes(int run, std::string_view description) {
  std::string bytes;
  PutInt16(bytes, run);
  std::string text(description);
  text.resize(19, ' ');
  return bytes + text;
}

std::vector<TestRun> DailyRuns(int count) {
  std::vector<TestRun> runs;
  for (int i = 0; i < count; ++i) {
    runs.push_back({1994 + i / 336, 1 + (i % 336) / 28, 1 + i % 28, 300 + i % 500, 1500 + i % 700, ""});
  }
  return runs;
}

// Each layer wraps the one before it, so the members must stay declared in this order.
EntrySession::EntrySession(std::shared_ptr<TempDir> shared_dir)
    : dir(std::move(shared_dir)),
      disk(dir->Path()),
      faulty(disk),
      files(faulty),
      platform(device, files),
      program(platform) {}

bool EntrySession::Run(std::string_view script) {
  device.AddKeys(script);
  try {
    RunPacery(program);
    return true;
  } catch (const KeyScriptEnded&) {
    // The script ran out while a key was awaited; screen and log stay as they were for the test to
    // examine.
    return false;
  }
}

bool EntrySession::Start(const std::vector<TestRun>& runs, std::string_view script) {
  WriteLogFiles(*dir, runs);
  return Run(script);
}

std::unique_ptr<EntrySession> After(const std::vector<TestRun>& runs, std::string_view script) {
  auto session = std::make_unique<EntrySession>();
  // The result is dropped because a script that stops midway is the normal case here.
  session->Start(runs, script);
  return session;
}

std::vector<int> EntrySession::Written(std::string_view file) const {
  std::vector<int> records;
  for (const RecordedWrite& write : files.writes) {
    if (write.file == file) records.push_back(write.record);
  }
  return records;
}

}  // namespace pacery::testing
