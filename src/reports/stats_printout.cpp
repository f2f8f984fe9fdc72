// The print-out: one calendar year or all years as CR LF lines, a line per run, totals per
// month, year and in all, to the printer or "PACERY.OUT". A page ends with a form feed line
// once it holds 55 lines; the next page's heading comes with the next run of the log. No
// other control code is ever written.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/records.h"
#include "reports/report_screens.h"
#include "reports/reports.h"
#include "screens/run_list.h"
#include "screens/status_box.h"
#include "store/bests.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

constexpr std::string_view kReportFile = "PACERY.OUT";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\f';
constexpr int kPageLines = 55;
constexpr int kPromptRow = kStatusFirstLine;
constexpr int kTypedYearColumn = 71;
constexpr int kYearDigits = 4;
constexpr std::string_view kColumnHeadings =
    "   DATE        RACE                 MILES      TIME   PACE      L7 DYS  L30 DYS";
// In kilometres: one decimal, the figure and its heading ending where the miles' do.
constexpr std::string_view kKilometreColumnHeadings =
    "   DATE        RACE                    KM      TIME   PACE      L7 DYS  L30 DYS";

// The report as it is written: lines counted on the current page.
class Report {
 public:
  explicit Report(Units units) : units_(units) {}
  void Line(std::string_view text) {
    text_ += text;
    text_ += kLineEnd;
    ++lines_;
  }
  void PageHeading() {
    Line("RUNNING LOG" + std::string(59, ' ') + "PAGE" + PlainNumber(page_));
    Line("");
    Line("");
    Line(units_ == Units::Miles ? kColumnHeadings : kKilometreColumnHeadings);
    Line("");
  }
  void EndPage() {
    Line(std::string(1, kFormFeed));
    lines_ = 0;
    ++page_;
  }
  int Lines() const { return lines_; }
  // Sheets of paper: the last page ends with the grand total's form feed.
  int Pages() const { return page_; }
  const std::string& Text() const { return text_; }

 private:
  Units units_;
  std::string text_;
  int lines_ = 0;
  int page_ = 1;
};

std::string ReportDate(std::int32_t code) {
  const int day = DayOf(code);
  const std::string year = PlainNumber(YearOf(code));
  if (day < 10) return std::string(MonthName(MonthOf(code))) + FormatMask(" #", day) + "," + year + "  ";
  return std::string(MonthName(MonthOf(code))) + FormatMask(" ##", day) + "," + year + " ";
}

// A description as the printer gets it: a race file from elsewhere may hold control codes
// (an escape would start a printer command), so every byte outside plain ASCII is a "?".
std::string PrintableDescription(std::string_view race) {
  std::string description(race.substr(0, kDescriptionLength));
  for (char& c : description) {
    if (c < ' ' || c > '~') c = '?';
  }
  description.resize(kDescriptionLength, ' ');
  return description;
}

// A span total to the tenth, right-aligned in `width` places; from 1,000 on (runs of a day
// add up) it takes the blanks before it.
std::string SpanColumn(long long hundredths, Units units, std::size_t width) {
  std::string figure = WithoutOverflowSign(FormatDistance("###.#", hundredths, units));
  if (figure.size() < width) figure.insert(0, width - figure.size(), ' ');
  return figure;
}

std::string RunLine(const Log& log, int i, std::string_view race, Units units) {
  const int distance = log.runs.distance[i];
  const int time = log.runs.time[i];
  const std::string description = PrintableDescription(race);
  const SpanTotal span = SpanTotals(log, i);
  const std::string_view distance_mask = units == Units::Miles ? "  ###.##" : "   ###.#";
  return ReportDate(log.runs.date[i]) + description + FormatDistance(distance_mask, distance, units) + "   " +
         ElapsedTime(time) + "  " + PaceForm(time, distance, units) + SpanColumn(span.seven, units, 11) +
         SpanColumn(span.thirty, units, 9);
}

struct Totals {  // hundredths of a mile
  std::int64_t month = 0;
  std::int64_t year = 0;
  std::int64_t grand = 0;
};

// The words of a total line, "** TOTAL MILEAGE" or in kilometres "** TOTAL KM", with what it
// totals ("FOR JAN 1995 "), then dashes to column 32.
std::string TotalHead(std::string_view what, Units units) {
  constexpr std::size_t kHeadWidth = 32;
  std::string head =
      std::string(units == Units::Miles ? "** TOTAL MILEAGE " : "** TOTAL KM ") + std::string(what);
  head.resize(std::max(kHeadWidth, head.size() + 1), '-');
  return head;
}

// A total line: its figure ends in column 41, under the 7-day miles of the runs, whatever its
// size; one too wide for the blanks before it takes the place of dashes, one blank and a
// dash always left.
std::string TotalLine(std::string_view what, long long hundredths, Units units) {
  constexpr std::size_t kFigureEnd = 41;
  std::string figure = FormatDistance("###,###,###.#", hundredths, units);
  figure.erase(0, figure.find_first_not_of(' '));
  std::string head = TotalHead(what, units);
  const std::size_t last_word_end = head.find_last_not_of('-') + 1;
  // The columns before the figure; none left makes the line longer.
  const std::size_t before = figure.size() < kFigureEnd ? kFigureEnd - figure.size() : 0;
  if (head.size() >= before) {
    head.resize(std::max(last_word_end + 1, before > 0 ? before - 1 : 0));
    head += ' ';
  }
  head.resize(std::max(head.size(), before), ' ');
  return head + figure + " " + std::string(UnitsName(units));
}

// After a printed run that ends its month (or the log): the month's total and, when the
// year ends too, the year's.
void MonthBlock(Report& report, const Log& log, int i, Totals& totals, Units units) {
  const std::int32_t code = log.runs.date[i];
  const bool last_run = i == log.LastRun;
  const std::int32_t next = last_run ? 0 : log.runs.date[i + 1];
  const bool year_ends = last_run || YearOf(next) > YearOf(code);
  const bool month_ends = year_ends || MonthOf(next) != MonthOf(code);
  if (!month_ends || !(totals.month > 0)) return;
  const std::string year = PlainNumber(YearOf(code));
  report.Line("");
  report.Line(TotalLine("FOR " + std::string(MonthName(MonthOf(code))) + year, totals.month, units));
  totals.month = 0;
  if (year_ends) {
    report.Line(TotalLine("FOR" + year, totals.year, units));
    totals.year = 0;
  }
  report.Line("");
}

// The whole report for one year (0 for all years).
Report BuildReport(const Log& log, int year, Units units) {
  Report report(units);
  Totals totals;
  int race = 0;
  for (int i = 0; i <= log.LastRun; ++i) {
    if (report.Lines() == 0) report.PageHeading();
    const int run_year = YearOf(log.runs.date[i]);
    const int miles = log.runs.distance[i];  // hundredths
    if (year == 0 || run_year <= year) totals.grand += miles;
    while (race <= log.LastRace && log.races.run[static_cast<std::size_t>(race)] < i) ++race;
    std::string_view description;
    if (race <= log.LastRace && log.races.run[static_cast<std::size_t>(race)] == i) {
      description = log.races.description[static_cast<std::size_t>(race++)];
    }
    if (year != 0 && run_year != year) continue;
    report.Line(RunLine(log, i, description, units));
    totals.month += miles;
    totals.year += miles;
    MonthBlock(report, log, i, totals, units);
    if (report.Lines() >= kPageLines) report.EndPage();
  }
  report.Line(TotalLine("", totals.grand, units) + std::string(1, kFormFeed));
  return report;
}

// The year prompt: digits that can begin a year from 1990 to 2099, and Enter with none
// (all years) or with a year of the log. Returns false on Esc.
bool AskYear(Program& program, int first_year, int last_year, int& year) {
  Console& console = program.console();
  console.WriteAt(kPromptRow, kStatusTextColumn, kBrightColour, "YEAR ");
  console.WriteAt(kPromptRow, kStatusTextColumn + 5, kNormalColour,
                  FormatMask("(####", first_year) + "-" + FormatMask("####)?", last_year));
  std::string digits;
  for (;;) {
    std::string shown = digits;
    shown.resize(kYearDigits, ' ');
    console.WriteAt(kPromptRow, kTypedYearColumn, kBrightColour, shown);
    const char c = TypedCharacter(
        program.keyboard().WaitKeyAt(kPromptRow, kTypedYearColumn + static_cast<int>(digits.size())));
    year = digits.empty() ? 0 : std::stoi(digits);
    if (c == keys::kEsc) return false;
    if (c == keys::kEnter && digits.empty()) return true;
    if (c == keys::kEnter && digits.size() == kYearDigits) {
      if (year >= first_year && year <= last_year) return true;
      ShowRefusal(program, kPromptRow + 1,
                  "ONLY " + std::to_string(first_year) + " TO " + std::to_string(last_year));
    }
    if (c == keys::kEnter && !digits.empty() && digits.size() < kYearDigits) {
      ShowRefusal(program, kPromptRow + 1, kWholeYear);
    }
    if (c == keys::kBackspace && !digits.empty()) digits.pop_back();
    if (c < '0' || c > '9' || digits.size() == kYearDigits) continue;
    const bool fits = digits.size() >= 2 && digits != "19";
    if (fits || (digits.empty() && (c == '1' || c == '2')) || (digits == "1" && c == '9') ||
        (digits == "2" && c == '0') || (digits == "19" && c == '9')) {
      digits.push_back(c);
    }
  }
}

// The destination prompt: P or Enter the printer, F the file; empty on Esc.
std::string_view AskDestination(Program& program) {
  Console& console = program.console();
  console.WriteAt(kPromptRow, kStatusTextColumn, kBrightColour, "TO PRINTER OR FILE ");
  console.WriteAt(kPromptRow, 72, kNormalColour, "(P)?");
  const int answer_column = console.CursorColumn();
  for (;;) {
    const char c = TypedCharacter(UpperCase(program.keyboard().WaitKeyAt(kPromptRow, answer_column)));
    if (c == 'P' || c == keys::kEnter) return kPrinterDevice;
    if (c == 'F') return kReportFile;
    if (c == keys::kEsc) return {};
  }
}

std::string PagesText(int pages) { return std::to_string(pages) + (pages == 1 ? " PAGE" : " PAGES"); }

// Writes the report to the printer or the file and says, in upper case as the status box
// speaks, where it went or why it did not get there whole.
std::string WriteReport(Program& program, std::string_view destination, const Report& report) {
  const bool printer = destination == kPrinterDevice;
  TextOut out;
  Status written = out.Open(program.io.files, destination);
  if (written.ok()) written = out.Write(report.Text());
  // The first failure, the opening's or the writing's, else the closing's.
  const Status closed = out.Close();
  if (written.ok()) written = closed;
  if (!written.ok()) return UpperCase((printer ? "NOT PRINTED: " : "NOT WRITTEN: ") + written.Reason());
  const std::string where = printer ? "SENT TO THE PRINTER" : "WRITTEN TO " + std::string(kReportFile);
  return where + ": " + PagesText(report.Pages());
}

}  // namespace

void StatsPrintout(Program& program) {
  Console& console = program.console();
  const Log& log = program.log;
  if (log.LastRun < 0) return;
  ShowStatusTitle(console, "STATS PRINTOUT ");
  const int first_year = YearOf(log.runs.date[0]);
  const int last_year = YearOf(log.runs.date[log.LastRun]);
  int year = first_year;
  bool go_on = true;
  if (first_year < last_year) {
    go_on = AskYear(program, first_year, last_year, year);
    BlankStatusLine(console, kPromptRow);
  }
  std::string_view destination;
  if (go_on) {
    destination = AskDestination(program);
    BlankStatusLine(console, kPromptRow);
  }
  const std::string outcome =
      destination.empty() ? "" : WriteReport(program, destination, BuildReport(log, year, program.units));
  RestoreStatusBox(console);
  if (!outcome.empty()) PostNotice(program, outcome);
}

}  // namespace pacery
