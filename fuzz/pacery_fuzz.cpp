// The libFuzzer target: arbitrary bytes as the files Pacery reads (the two data files, the
// journal, the glyph, logo and help files), then start-up and every screen on them through
// the headless frontend, with the print-out written to a file. The input is six sections,
// each a 16-bit little-endian length (0xFFFF: no such file) and that many bytes, in the
// order of kFiles (so a data file may grow past a full log's 60,000 and 20,979 bytes); whatever follows is
// extra keys, one byte each (0 and the next byte make an extended key).
// Inputs that begin with a word of their own reach the import instead: "IMPORT" one activity
// file, read whole and in pieces; "FITREC" the records of a FIT file the target wraps in a
// sound header and CRC, so that the messages (and a file without a session) are reached;
// "ZIP" a zip file read as an import reads one; "STRAVA" a bulk export's folder (the list,
// in any language, and one activity file under activities/), read and judged; "FOLDER" the
// log-folder rules' inputs, one section each.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "display/headless.h"
#include "import/activity.h"
#include "import/byte_source.h"
#include "import/formats.h"
#include "import/import_files.h"
#include "import/import_runs.h"
#include "platform/files.h"
#include "platform/log_folder.h"
#include "screens/program.h"
#include "store/dates.h"
#include "store/details_file.h"

namespace {

constexpr std::array<std::string_view, 6> kFiles = {"PACERY.RUN",   "RACES.RUN", "PACERY.JNL",
                                                    "GRAPHICS.RUN", "LOGO.PXL",  "PACERY.DOC"};
constexpr std::uint16_t kAbsent = 0xFFFF;
constexpr std::size_t kMostExtraKeys = 64;
constexpr std::string_view kImportMagic = "IMPORT";
// Bytes as a details file beside a small log: they attach or go aside, and what is written
// of them reads back the same.
constexpr std::string_view kDetailsMagic = "DETAILS";
constexpr std::string_view kFitRecordsMagic = "FITREC";
constexpr std::string_view kZipMagic = "ZIP";
constexpr std::string_view kStravaMagic = "STRAVA";
constexpr std::string_view kFolderMagic = "FOLDER";
constexpr std::array<std::string_view, 8> kImportNames = {"a.csv",    "a.fit",    "a.tcx",    "a.gpx",
                                                          "a.csv.gz", "a.fit.gz", "a.tcx.gz", "a.gpx.gz"};

// Each script starts Pacery afresh and tours some functions, each closed by its own keys
// (keys of a function that does not open, an empty log's chart say, do nothing on the main
// screen), then quits: the charts, statistics and help; a new run, a change, a deletion and
// an insertion; the print-out to a file.
constexpr std::array<std::string_view, 3> kScripts = {
    "Mx"
    "R{PgDn}{Down}{PgUp}{Up}x"
    "T{PgDn}{Down}1{PgUp}5{Up}x"
    "P3.1{Enter}{Down}{Down}{Up}{PgDn}{Esc}"
    "{F1}{PgDn}{Down}{PgDn}{Up}{PgUp}{Esc}{Esc}",
    " DEC20{Enter}{Enter}5{Enter}4000{Enter}YFUZZ RACE{Enter}{Esc}"
    "E{Up}{Up}{Enter}C{Enter}{Enter}7{Enter}{Enter}N{Esc}"
    "E{PgUp}{Down}{Enter}DY"
    "E{Enter}I{Enter}{Enter}{Enter}3000{Enter}{Enter}{Esc}{Esc}",
    "{F10}{Enter}F{F10}1999{Enter}F{Esc}",
};

// The files of the scratch directory, with no printer: a print-out to "LPT1:" fails at once
// instead of starting the spooler.
class FuzzFiles : public pacery::PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  pacery::Result<std::unique_ptr<pacery::File>> OpenPrinter() override {
    return pacery::Status::Failure("no printer");
  }
};

// One directory for the whole run, emptied before every input; on the memory file system
// when there is one, since Pacery syncs what it writes.
const std::string& ScratchDirectory() {
  static const std::string path = [] {
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "pacery-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    return pattern;
  }();
  // Registered after the path, so it runs before the path is destroyed.
  static const int removed_at_exit = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDirectory(), ignored);
  });
  static_cast<void>(removed_at_exit);
  return path;
}

void EmptyDirectory(const std::string& directory) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

struct Input {
  std::string_view bytes;
  std::size_t at = 0;

  std::size_t Left() const { return bytes.size() - at; }
  // The next section, or nothing for an absent file (also once the input has run out).
  std::optional<std::string_view> Section() {
    if (Left() < 2) {
      at = bytes.size();
      return std::nullopt;
    }
    const auto length = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                   (static_cast<unsigned char>(bytes[at + 1]) << 8));
    at += 2;
    if (length == kAbsent) return std::nullopt;
    const std::size_t size = std::min<std::size_t>(length, Left());
    const std::string_view section = bytes.substr(at, size);
    at += size;
    return section;
  }
};

void WriteFile(const std::string& directory, std::string_view name, std::string_view bytes) {
  const std::string path = directory + "/" + std::string(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) ::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ::abort();
  std::fclose(file);
}

void RunScript(pacery::FileSystem& files, std::string_view tail, const std::vector<pacery::Key>& keys) {
  pacery::HeadlessDevice device;
  pacery::Surroundings surroundings(device, files, std::string(tail));
  pacery::Program program(surroundings);
  for (const pacery::Key key : keys) device.AddKey(key);
  try {
    pacery::RunPacery(program);
  } catch (const pacery::KeyScriptEnded&) {
  }
}

std::vector<pacery::Key> ExtraKeys(std::string_view bytes) {
  std::vector<pacery::Key> keys;
  for (std::size_t i = 0; i < bytes.size() && keys.size() < kMostExtraKeys; ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.push_back(pacery::Key::Extended(static_cast<unsigned char>(bytes[i + 1])));
      ++i;
    } else {
      keys.emplace_back(bytes[i]);
    }
  }
  return keys;
}

// Which fault of a damaged file is met first may depend on the pieces; whether it is readable
// and what it holds may not.
bool SameActivities(const pacery::FileResult& a, const pacery::FileResult& b) {
  if (a.ok() != b.ok()) return false;
  if (!a.ok()) return true;
  if (a.value().size() != b.value().size()) return false;
  for (std::size_t i = 0; i < a.value().size(); ++i) {
    const pacery::FoundActivity& x = a.value()[i];
    const pacery::FoundActivity& y = b.value()[i];
    if (!(x.date == y.date) || x.hundredths != y.hundredths || x.seconds != y.seconds || x.race != y.race ||
        x.is_run != y.is_run || x.skipped != y.skipped) {
      return false;
    }
  }
  return true;
}

// The file read whole and read in pieces of a few bytes: the readers must not crash on it,
// and where the pieces are cut must not change what they find.
void ReadActivityInput(std::string_view input) {
  if (input.empty()) return;
  const std::string_view name = kImportNames[static_cast<unsigned char>(input[0]) % kImportNames.size()];
  const std::string_view bytes = input.substr(1);
  const pacery::FileResult whole = pacery::ReadActivityBytes(name, bytes);
  pacery::MemorySource pieces(bytes, 7);
  const pacery::FileResult in_pieces = pacery::ReadActivitySource(name, pieces, pacery::MachineLocalDate);
  if (!SameActivities(whole, in_pieces)) ::abort();
}

void ReadDetailsInput(std::string_view bytes) {
  pacery::Log log;
  for (int i = 0; i < 3; ++i) {
    log.runs.date[static_cast<std::size_t>(i)] = pacery::MakeDateCode(1994, 3, 1 + i / 2);
    log.runs.distance[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(300 + i / 2);
    log.runs.time[static_cast<std::size_t>(i)] = 1500;
  }
  log.LastRun = 2;
  pacery::ReadDetails(log, bytes);
  if (log.details_file.Damaged()) return;
  const std::string written = pacery::EncodeDetails(log);
  pacery::Log again = log;
  pacery::ReadDetails(again, written);
  if (again.details_file.Damaged() || pacery::EncodeDetails(again) != written) abort();
}

std::uint16_t FitCrc(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

void AppendLittle(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The records in a FIT file a watch could have written: a 14-byte header and both CRCs right.
void ReadFitRecords(std::string_view records) {
  std::string file;
  file += static_cast<char>(14);
  file += static_cast<char>(0x20);
  AppendLittle(file, 2132, 2);
  AppendLittle(file, static_cast<std::uint32_t>(records.size()), 4);
  file += ".FIT";
  AppendLittle(file, FitCrc(file), 2);
  file += records;
  AppendLittle(file, FitCrc(file), 2);
  ReadActivityInput(std::string("\x01") + file);
}

// The files found and read as the import reads them, then judged against an empty log.
void ImportPaths(const std::string& directory, const std::vector<std::string>& paths) {
  pacery::DiskFileSystem disk(directory);
  const std::vector<pacery::ReadFile> read = pacery::ReadImportFiles(disk, paths, {});
  const pacery::ImportPlan plan = pacery::PlanImport(pacery::Log{}, read);
  static_cast<void>(plan);
}

void ReadZipInput(std::string_view bytes) {
  const std::string& directory = ScratchDirectory();
  EmptyDirectory(directory);
  WriteFile(directory, "in.zip", bytes);
  ImportPaths(directory, {directory + "/in.zip"});
}

void ReadStravaInput(std::string_view bytes) {
  const std::string& directory = ScratchDirectory();
  EmptyDirectory(directory);
  Input input{bytes};
  const std::string folder = directory + "/export";
  std::filesystem::create_directories(folder + "/activities");
  WriteFile(folder, "activities.csv", input.Section().value_or(""));
  const std::string_view name =
      kImportNames[input.Left() > 0 ? static_cast<unsigned char>(bytes[input.at]) % kImportNames.size() : 0];
  if (input.Left() > 0) ++input.at;
  WriteFile(folder + "/activities", name, input.bytes.substr(input.at));
  ImportPaths(directory, {folder});
}

// The rules choose a folder, or say why none, from any inputs; and show any path.
void ChooseFolderInput(std::string_view bytes) {
  Input input{bytes};
  pacery::LogFolderPlaces places;
  if (const auto option = input.Section()) places.dir_option = std::string(*option);
  places.pacery_dir = input.Section().value_or("");
  places.current_folder = input.Section().value_or("");
  places.data_home = input.Section().value_or("");
  places.home = input.Section().value_or("");
  places.account_home = input.Section().value_or("");
  places.current_folder_has_log = input.Left() > 0 && (bytes[input.at] & 1) != 0;
  const pacery::LogFolder folder = pacery::ChooseLogFolder(places);
  static_cast<void>(pacery::ShownPath(folder.path, folder.home));
  static_cast<void>(pacery::ShownPath(places.current_folder, places.home));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  static constexpr std::array<std::pair<std::string_view, void (*)(std::string_view)>, 5> kImportInputs = {{
      {kImportMagic, ReadActivityInput},
      {kFitRecordsMagic, ReadFitRecords},
      {kZipMagic, ReadZipInput},
      {kStravaMagic, ReadStravaInput},
      {kFolderMagic, ChooseFolderInput},
  }};
  for (const auto& [magic, read] : kImportInputs) {
    if (all.substr(0, magic.size()) == magic) {
      read(all.substr(magic.size()));
      return 0;
    }
  }
  if (all.substr(0, kDetailsMagic.size()) == kDetailsMagic) {
    ReadDetailsInput(all.substr(kDetailsMagic.size()));
    return 0;
  }
  const std::string& directory = ScratchDirectory();
  EmptyDirectory(directory);
  Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
  for (const std::string_view name : kFiles) {
    if (const auto section = input.Section()) WriteFile(directory, name, *section);
  }
  const std::vector<pacery::Key> extra = ExtraKeys(input.bytes.substr(input.at));

  pacery::DiskFileSystem disk(directory);
  FuzzFiles files(disk);
  for (const std::string_view script : kScripts) RunScript(files, "", pacery::KeyScript(script));
  RunScript(files, "", extra);
  RunScript(files, "NEW", pacery::KeyScript("x{Esc}"));
  return 0;
}
