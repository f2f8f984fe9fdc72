// The pacery command: a few informative options, the chart export and the log's functions
// beside the screens, otherwise the program on the terminal or in a window, on the log of
// the folder the command line, the environment or the current folder chooses.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/log_commands.h"
#include "app/startup.h"
#include "display/terminal/terminal.h"
#include "display/window/window.h"
#include "platform/files.h"
#include "platform/log_folder.h"
#include "platform/log_lock.h"
#include "reports/monthly_chart.h"
#include "screens/program.h"
#include "store/datafiles.h"
#include "store/dates.h"

namespace {

// Printed after pacery::Usage() and before the log's folder, so the text opens and closes with an
// empty line that keeps the three apart. The file names, the 200-month limit and the default scale
// are plain words here, with nothing tying them to the code, so a change there has to be made here
// by hand.
constexpr std::string_view kDescription =
    "\n"
    "A keyboard-driven running log. Pacery keeps its log (PACERY.RUN and RACES.RUN, with the\n"
    "backups, journal and print-out beside them) in one folder: the one --dir names, else the\n"
    "one the PACERY_DIR environment variable names, else the current folder when it holds\n"
    "PACERY.RUN, else $XDG_DATA_HOME/pacery (~/.local/share/pacery), made on first use and\n"
    "open to you alone. Every other name on the command line is taken from the current\n"
    "folder, and nothing is written over a file of the log. The word NEW backs the log up to\n"
    "PACERY.BAK and RACES.BAK and starts an empty one.\n"
    "\n"
    "export writes the whole log as CSV (date, miles, km, time, pace, pace_km, race), oldest\n"
    "run first, to FILE, or to standard output when FILE is -:\n"
    "    pacery export runs.csv\n"
    "import adds the runs of watch and Strava files to the log: FIT, TCX and GPX files (also\n"
    "gzipped), a Strava bulk export folder or zip and Pacery's own CSV; a folder is read with\n"
    "all it holds. Runs the log already has are skipped. A run's time is its elapsed time;\n"
    "--moving-time takes its moving time. --dry-run only says what it would do:\n"
    "    pacery import ~/watch/2026 export_12345678 runs.csv\n"
    "\n"
    "--chart-png writes the monthly mileage chart of the log, as the M key shows it, to a\n"
    "640 x 350 PNG picture; of a log of more than 200 months, the latest ten years, or with\n"
    "--chart-from YEAR the ten years from January of YEAR. --window shows Pacery in a window of its own, as "
    "the EGA showed\n"
    "it, scaled by N (2 unless --scale says otherwise); --aspect stretches its rows to the\n"
    "4:3 monitor's shape. --km shows and takes distances in kilometres (one decimal, paces\n"
    "per km) on the screens, the chart and the print-out, as PACERY_UNITS=km does; --miles\n"
    "keeps miles, the default. The log stays in miles either way. \"--\" ends the options.\n"
    "man pacery tells the rest.\n"
    "\n";
// Goes between the usage line that RunLogCommand builds and the line naming the log's folder.
constexpr std::string_view kExportHelp =
    "\n"
    "Writes the whole log as CSV, one line a run, oldest first: date, miles, km, time, pace\n"
    "per mile and per km (0:08:03, as a spreadsheet reads minutes and seconds) and the race's\n"
    "description. FILE is replaced only once it is whole; - writes to standard output. It\n"
    "may run beside the screens, an import or another export: it reads the log as it stands\n"
    "between two changes, never half of one.\n"
    "    pacery export runs.csv\n"
    "    pacery export - | head -3\n"
    "\n";
// Used like kExportHelp. The exit statuses it promises are written out as digits, so 1 and 2 must
// stay in step with kExitFailure and kExitUsage.
constexpr std::string_view kImportHelp =
    "\n"
    "Adds the runs of watch and Strava files to the log: FIT, TCX and GPX files (also\n"
    "gzipped), a Strava bulk export (its folder, the one holding activities.csv, or the zip\n"
    "Strava sends) and a CSV that pacery export wrote; a folder or a zip is read with\n"
    "everything in it. Each run is checked as one typed in. A run goes in with its elapsed\n"
    "time, from start to finish with its pauses, as a race is timed; --moving-time takes the\n"
    "time in motion instead, where the file tells it apart. A run the log already has on that\n"
    "day (by its elapsed or its moving time) is skipped, and so is the same activity found\n"
    "again in a later file (started within two minutes, distance within 3 %): the first path\n"
    "given is kept. The rest go in at their dates, all of them or, should the log have no room\n"
    "or the disk fail, none. One line a run and file says what became of it, and a last line\n"
    "counts them.\n"
    "\n"
    "With no path, the runs come from the import sources: the folders the log remembers\n"
    "and each watch mounted as a drive under /media/$USER, /run/media/$USER or /mnt (or\n"
    "the folders PACERY_MOUNT_PLACES names, separated by ':') that holds GARMIN/Activity\n"
    "or Garmin/Activities. A file judged before is passed over unread until it changes;\n"
    "the last line counts the files seen before. The screens notice new files there and\n"
    "offer them on the I key.\n"
    "\n"
    "--dry-run      says what would happen and changes nothing; it may run beside the screens\n"
    "--moving-time  takes each run's moving time in place of its elapsed time\n"
    "--remember     adds the folders to the sources, as absolute paths; nothing is imported\n"
    "--forget       takes the folders off the sources\n"
    "--sources      lists the sources and the runs new in each\n"
    "\n"
    "Exit status: 0 when every file could be read, 1 when one could not (the rest is still\n"
    "imported) or nothing could be added, 2 for a command line that makes no sense.\n"
    "    pacery import --dry-run ~/watch export_12345678.zip\n"
    "    pacery import --moving-time ~/watch/2026 runs.csv\n"
    "    pacery import --remember ~/Sync/runs && pacery import\n"
    "\n";

// Gives back the exit status, so that a caller can report and leave in one step with return
// Fail(...).
int Fail(const std::string& message) {
  // The message is an argument and not the format, so a percent sign in a file name prints as it
  // stands.
  std::fprintf(stderr, "pacery: %s\n", message.c_str());
  return pacery::kExitFailure;
}

// A command line that makes no sense starts nothing and touches no file: the usage and what
// was wrong.
int RefuseWords(const std::string& what) {
  // The usage goes first, so that the reason is the last thing on the terminal and not scrolled
  // away by the longer text.
  std::fputs(pacery::Usage().c_str(), stderr);
  std::fprintf(stderr, "pacery: %s\n", what.c_str());
  return pacery::kExitUsage;
}

// The last line of a help: the folder of the log as things stand, and why that one.
std::string LogFolderLine(const pacery::LogFolder& folder) {
  constexpr std::string_view kOther = "--dir or PACERY_DIR chooses another";
  // Tested before the path is used: when no folder could be chosen, the reason takes the path's
  // place. Help still prints in full then, and PrintHelp still returns 0.
  if (!folder.named.ok())
    return "log: none, as " + folder.named.Reason() + " (--dir or PACERY_DIR chooses one)\n";
  // Leaves a parenthesis open, which each return below closes with its own reason, as in "log:
  // FOLDER (named by --dir)".
  const std::string shown = "log: " + pacery::ShownPath(folder.path, folder.home) + " (";
  switch (folder.rule) {
    case pacery::LogFolderRule::DirOption:
      return shown + "named by --dir)\n";
    case pacery::LogFolderRule::Environment:
      return shown + "named by PACERY_DIR; --dir chooses another)\n";
    case pacery::LogFolderRule::CurrentFolder:
      return shown + "the current folder holds PACERY.RUN; " + std::string(kOther) + ")\n";
    // Shares the return after the switch. With no default label, a compiler that warns about
    // unhandled enumerators can point here when a rule is added.
    case pacery::LogFolderRule::DataHome:
      break;
  }
  return shown + "the default; " + std::string(kOther) + ")\n";
}

int PrintHelp(std::string_view text, const pacery::LogFolder& folder) {
  // Joined into a std::string because a string_view need not end in a null character, which fputs
  // relies on. The temporary lives until the call is over, so its c_str() stays valid throughout.
  std::fputs((std::string(text) + LogFolderLine(folder)).c_str(), stdout);
  return 0;
}

// Called by main for Export and Import alone, so whatever is not an export is an import; a third
// command sent here would run as an import.
int RunLogCommand(const pacery::CommandLine& line, const pacery::LogFolder& folder) {
  const bool is_export = line.command == pacery::Command::Export;
  // Asked before anything is dispatched, so a command line with a request for help neither reads
  // nor changes the log, whatever other words it holds.
  if (line.command_help) {
    const std::string with_dir = "pacery [--dir DIR] ";
    const std::string usage = is_export
                                  ? pacery::UsageLines({with_dir + std::string(pacery::kExportForm)})
                                  : pacery::UsageLines({with_dir + std::string(pacery::kImportForm),
                                                        with_dir + std::string(pacery::kImportSourcesForm)});
    return PrintHelp(usage + std::string(is_export ? kExportHelp : kImportHelp), folder);
  }
  // Only the import is given units, for the lines it prints. The export needs none, as its CSV has
  // both a miles and a km column. ChosenUnits lets the option win over the environment and takes
  // the null that getenv returns for an unset variable as miles.
  return is_export
             ? pacery::ExportCommand(line.words, folder)
             : pacery::ImportCommand(line.words, folder,
                                     pacery::ChosenUnits(line.units, std::getenv(pacery::kUnitsVariable)));
}

// The year a chart of a long log is to begin with: four digits, a year the log can hold.
std::optional<int> ChartYear(std::string_view word) {
  // The length test makes sure of the four digits, as from_chars alone would take "24" or "02024".
  // "20x4" stops at the x, so end falls short of the word's end; an empty word is an error. "-123"
  // has four characters and parses, and is turned away by the range test on the next line but one.
  int year = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), year);
  if (error != std::errc() || end != word.data() + word.size() || word.size() != 4) return std::nullopt;
  if (year < pacery::kFirstYear || year > pacery::YearOf(pacery::LastStorableDateCode())) return std::nullopt;
  return year;
}

int ExportChart(const pacery::CommandLine& line, const pacery::LogFolder& folder) {
  // The refusals here run from the cheapest to the costliest, and the picture is begun only after
  // the last of them.
  if (line.chart_file.empty()) return Fail("--chart-png needs the name of the picture file to write");
  if (const pacery::Status prepared = pacery::PrepareLogFolder(folder, false); !prepared.ok())
    return Fail(prepared.Reason());
  // Resolved against the current folder, since the files object below is bound to the log's folder
  // and not to where the runner typed the name. The resolved path is what gets checked and
  // written; the typed name is kept for the message.
  const std::string path = pacery::FromCurrentFolder(line.chart_file);
  if (const pacery::Status kept_off = pacery::KeepsOffTheLog(path, line.chart_file, folder.path);
      !kept_off.ok())
    return Fail(kept_off.Reason());
  pacery::DiskFileSystem files(folder.path);
  // Left empty without --chart-from, which lets the chart choose its own span. A year that was
  // given but cannot be used is refused, not quietly dropped in favour of that default.
  std::optional<int> from_year;
  if (line.chart_from) {
    from_year = ChartYear(*line.chart_from);
    // The two years in the message are written out, while ChartYear tests against the store's
    // limits, so a change of those limits has to be made here too.
    if (!from_year)
      return Fail("--chart-from needs a year from 1992 to 2098, not \"" + *line.chart_from + "\"");
  }
  const pacery::Status exported = pacery::ExportMonthlyChart(
      files, path, pacery::ChosenUnits(line.units, std::getenv(pacery::kUnitsVariable)), from_year);
  return exported.ok() ? 0 : Fail(exported.Reason());
}

int RunScreens(const pacery::CommandLine& line, const pacery::LogFolder& folder) {
  // The words the command line left over are read as the request for a window or the terminal; one
  // that does not fit ends with the usage and status 2, not 1.
  const pacery::Result<pacery::FrontendRequest> read = pacery::ReadFrontendRequest(line.words);
  if (!read.ok()) return RefuseWords(read.Reason());
  const pacery::FrontendRequest& frontend = *read;
  // A window that cannot open, like a terminal that cannot show Pacery, is refused before any
  // file is touched; the terminal itself is taken over only once the log is Pacery's.
  std::unique_ptr<pacery::Device> device;
  // After this step device is set for a window and still null for the terminal, whose type has
  // only been checked. The test of device further down relies on that difference.
  if (frontend.window) {
    pacery::Result<std::unique_ptr<pacery::Device>> window = pacery::OpenWindow(frontend.options);
    if (!window.ok()) return Fail(window.Reason());
    device = std::move(*window);
  } else if (const pacery::Status shown = pacery::TerminalTypeCanShowPacery(); !shown.ok()) {
    return Fail(shown.Reason());
  }
  if (const pacery::Status prepared = pacery::PrepareLogFolder(folder, true); !prepared.ok())
    return Fail(prepared.Reason());
  // From loading to quitting no other Pacery may change the log; a second one stops here.
  pacery::LogLock lock;
  // The lock is declared ahead of files, surroundings and program, so it is destroyed after them,
  // on the early returns below as well.
  if (const pacery::Status locked = lock.Acquire(folder.path); !locked.ok()) return Fail(locked.Reason());
  if (!device) {
    pacery::Result<std::unique_ptr<pacery::Device>> terminal = pacery::OpenTerminal();
    if (!terminal.ok()) return Fail(terminal.Reason());
    device = std::move(*terminal);
  }
  pacery::DiskFileSystem files(folder.path);
  // NEW empties nothing here. The word travels in the surroundings to LoadAtStart, which starts
  // the new log once the lock is held and the display is open.
  pacery::Surroundings surroundings(*device, files,
                                    line.new_log ? std::string(pacery::kNewWord) : std::string());
  // Runs that come in by themselves are looked for in the runner's own files.
  pacery::DiskFileSystem outside(".", pacery::DiskFileSystem::Links::Followed);
  // The surroundings get bare pointers, while outside and watch are owned by this function and so
  // outlive RunPacery. RunPacery starts watching the sources only when both pointers are set; a
  // null watch just leaves that step out.
  const std::unique_ptr<pacery::FolderWatch> watch = pacery::OpenFolderWatch();
  surroundings.outside = &outside;
  surroundings.folder_watch = watch.get();
  surroundings.mount_places = pacery::MountPlaces();
  pacery::Program program(surroundings);
  program.week_start = pacery::WeekStartNamed(std::getenv(pacery::kWeekStartVariable));
  // Set before RunPacery, because loading already uses the units, in the notice about worn-out
  // shoes.
  program.units = pacery::ChosenUnits(line.units, std::getenv(pacery::kUnitsVariable));
  return pacery::RunPacery(program);
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's name. With argc 0 the min gives 0, so the range is empty and does not
  // begin past its end. The views point into argv, which lasts as long as the program.
  const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
  const pacery::Result<pacery::CommandLine> read = pacery::ReadCommandLine(words);
  if (!read.ok()) return RefuseWords(read.Reason());
  const pacery::CommandLine& line = *read;
  // Chosen ahead of the switch because help names the folder too. A failed choice does not stop
  // main here: it waits in folder.named, so help and the version still work without a usable
  // folder.
  const pacery::LogFolder folder =
      pacery::ChooseLogFolder(pacery::ReadLogFolderPlaces(line.folder, pacery::kRunFile));
  switch (line.command) {
    case pacery::Command::Help:
      return PrintHelp(pacery::Usage() + std::string(kDescription), folder);
    case pacery::Command::Version:
      std::printf("pacery %s\n", std::string(pacery::kVersion).c_str());
      return 0;
    case pacery::Command::Export:
    case pacery::Command::Import:
      return RunLogCommand(line, folder);
    case pacery::Command::ChartPng:
      return ExportChart(line, folder);
    case pacery::Command::Screens:
      break;
  }
  return RunScreens(line, folder);
}
