/*
 * Sets up data files in a temporary directory, drives the whole program over them with scripted
 * keys, and turns the resulting log into text that tests can compare. A list of runs is first
 * encoded into the bytes of the run file and the race file. A session then starts the program on
 * that directory through stacked file systems, and its state stays readable after the keys run
 * out. The files must be written before the program starts, because it loads them at start-up.
 */
#include "support/session.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "store/datafiles.h"
#include "store/dates.h"

namespace pacery::testing {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

// mkdtemp replaces the X's in place, so it gets a mutable string, and path_ is taken from that
// string only after success.
TempDir::TempDir(const std::string& base) {
  std::string pattern = (std::filesystem::path(base) / "pacery-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

// Entries can't be removed from a directory without write permission, so the owner's rights come
// back first. The error_code overloads keep a failed clean-up from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A file that can't be opened reads as an empty string, the same as an empty file; Exists tells
// the two apart.
std::string TempDir::Read(std::string_view name) const {
  std::ifstream in(path_ + "/" + std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ + "/" + std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDir::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ + "/" + std::string(name));
}

namespace {
// Low byte first: 620 is 0x026C and becomes 6C 02. Bits above the sixteenth are dropped.
void PutInt16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}
}  // namespace

std::string RunFileBytes(const std::vector<TestRun>& runs) {
  std::string bytes;
  for (const TestRun& run : runs) {
    PutInt16(bytes, EncodeFileDate(MakeDateCode(run.year, run.month, run.day)));
    PutInt16(bytes, run.hundredths);
    PutInt16(bytes, run.seconds);
  }
  // Zero bytes fill the file up to its initial record count; the max keeps a longer list of runs
  // from being cut.
  bytes.resize(std::max(bytes.size(), std::size_t{kNewRunFileRecords * kRunRecordSize}), '\0');
  return bytes;
}

std::string RaceFileBytes(const std::vector<TestRun>& runs) {
  std::string bytes;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].race.empty()) continue;
    // The record holds the run's index from 0, counting ordinary runs too, so a race in the third
    // run stores 2.
    PutInt16(bytes, static_cast<int>(i));
    std::string text = runs[i].race;
    // Pads or cuts to exactly 19 characters: "SPRING 5K" gets ten blanks.
    text.resize(19, ' ');
    bytes += text;
  }
  while (bytes.size() < std::size_t{kNewRaceFileRecords * kRaceRecordSize}) {
    PutInt16(bytes, kEmptyRaceFileRun);
    bytes += std::string(19, ' ');
  }
  return bytes;
}

void LimitFileSizes(std::size_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
  // The hard limit drops too, so an unprivileged process can't raise it again.
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteLogFiles(const TempDir& dir, const std::vector<TestRun>& runs) {
  dir.Write("PACERY.RUN", RunFileBytes(runs));
  dir.Write("RACES.RUN", RaceFileBytes(runs));
}

std::string Describe(const Log& log) {
  std::ostringstream out;
  // LastRun and LastRace are indices, so -1 prints as 0 and its loop is skipped.
  out << "runs " << log.LastRun + 1 << " races " << log.LastRace + 1 << " total " << log.TotalHundredths
      << " year " << log.YearHundredths << " best7 " << log.bests.Best7 << "@" << log.bests.Best7End
      << " best30 " << log.bests.Best30 << "@" << log.bests.Best30End << "\n";
  for (int i = 0; i <= log.LastRun; ++i) {
    out << "run " << i << ": " << log.runs.date[i] << " " << log.runs.distance[i] << " " << log.runs.time[i]
        << " day " << log.runs.day[i] << "\n";
  }
  for (int r = 0; r <= log.LastRace; ++r) {
    out << "race " << r << ": " << log.races.run[r] << " '" << log.races.description[r] << "'\n";
  }
  for (int i = 0; i <= log.LastRun; ++i) {
    const RunDetails* d = DetailsOf(log, i);
    if (!d) continue;
    // Absent optional values print as "-", which keeps them distinct from a stored zero.
    out << "details " << i << ": '" << d->name << "' '" << d->note << "' start "
        << (d->start ? std::to_string(d->start->utc) : "-") << " mm "
        << (d->millimetres ? std::to_string(*d->millimetres) : "-") << " source '" << d->source_file
        << "' strava " << (d->strava_id ? std::to_string(*d->strava_id) : "-") << " shoe "
        << (d->shoe ? std::to_string(*d->shoe) : "-") << "\n";
  }
  out << "aside " << log.details_file.aside.size() << "\n";
  for (const ShoePair& pair : log.shoes.pairs) {
    out << "pair " << pair.id << ": '" << pair.name << "' before " << pair.before_millimetres << " limit "
        << pair.limit_millimetres << (pair.retired ? " retired" : "")
        << (log.shoes.default_pair == pair.id ? " chosen" : "") << "\n";
  }
  return out.str();
}

Log LogOnDisk(const TempDir& dir) {
  DiskFileSystem disk(dir.Path());
  Log log;
  LoadLog(log, disk);
  return log;
}

Session::Session(std::string command_tail) : Session(std::make_shared<TempDir>(), std::move(command_tail)) {}

// Members are initialised in declaration order, and each layer is built on an earlier one, so
// reordering them in the class would break this chain.
Session::Session(std::shared_ptr<TempDir> shared_dir, std::string command_tail)
    : dir(std::move(shared_dir)),
      disk(dir->Path()),
      files(disk),
      recorded(files),
      surroundings(device, recorded, std::move(command_tail)),
      program(surroundings) {}

bool Session::Run(std::string_view script) {
  device.AddKeys(script);
  try {
    RunPacery(program);
    return true;
  } catch (const KeyScriptEnded&) {
    return false;
  }
}

bool Session::Start(const std::vector<TestRun>& runs, std::string_view script) {
  WriteLogFiles(*dir, runs);
  return Run(script);
}

// Repeated writes of one record appear repeatedly.
std::vector<int> Session::Written(std::string_view file) const {
  std::vector<int> records;
  for (const RecordedWrite& write : recorded.writes) {
    if (write.file == file) records.push_back(write.record);
  }
  return records;
}

std::unique_ptr<Session> After(const std::vector<TestRun>& runs, std::string_view script) {
  auto session = std::make_unique<Session>();
  session->Start(runs, script);
  return session;
}

}  // namespace pacery::testing
