/*
 * Finds the runs whose name, note or race description contains a typed text, and moves the run
 * list to them. FindRun asks for the text in the status box and stores it, FindNextRun reuses the
 * stored one, and both go through FindFrom, which scrolls the window and leaves the answer in
 * program.notice. Texts are compared in folded form, and the folded details are kept between
 * searches. The found run is remembered together with the window it was shown in, which is how
 * CardRun notices that the list has moved since.
 */
#include "screens/run_search.h"

#include "screens/program.h"
#include "screens/status_box.h"
#include "screens/typed_line.h"
#include "store/format.h"
#include "store/run_text.h"

namespace pacery {

void RunSearch::SetText(std::string_view utf8) {
  text_ = std::string(utf8);
  folded_ = FoldedForSearch(utf8);
  // Run numbers found for the earlier text mean nothing for this one; -1 makes FindNextRun start
  // from the top of the window.
  found_run = -1;
}

// Details never change in place, so a run whose details are the same object as when they
// were folded needs no folding again.
void RunSearch::Refresh(const Log& log) {
  const auto runs = static_cast<std::size_t>(log.RunCount());
  // The kept words go by run number, so a run inserted in the middle shifts the later ones and
  // they are folded again.
  folded_from_.resize(runs);
  folded_words_.resize(runs);
  for (std::size_t i = 0; i < runs; ++i) {
    const DetailsRef& details = log.runs.details[i];
    if (folded_from_[i] == details && (details || folded_words_[i].empty())) continue;
    folded_from_[i] = details;
    folded_words_[i].clear();
    if (!details) continue;
    FoldForSearch(details->name, folded_words_[i]);
    // The line end keeps a match from running out of the name into the note: "PARK" and "RUN" do
    // not hold "KR".
    folded_words_[i] += '\n';
    FoldForSearch(details->note, folded_words_[i]);
  }
}

// Reads folded_words_ as it stands, so Refresh must have run on the same log. A run matching in
// both its details and its race counts once.
bool RunSearch::Holds(const Log& log, int i, const std::vector<int>& race_of_run) const {
  const auto k = static_cast<std::size_t>(i);
  if (folded_words_[k].find(folded_) != std::string::npos) return true;
  const int race = race_of_run[k];
  return race >= 0 && FoldedForSearch(log.races.description[static_cast<std::size_t>(race)]).find(folded_) !=
                          std::string::npos;
}

// Returns the first match after run `after`, wrapping round to the first of the log, or -1 if
// there is none. With matches at 2, 5 and 9, `after` 5 gives 9 as the third of 3, and `after` 9
// gives 2 as the first.
int RunSearch::FindNext(const Log& log, int after) {
  matches_ = 0;
  if (folded_.empty() || log.LastRun < 0) return -1;
  Refresh(log);
  std::vector<int> race_of_run(static_cast<std::size_t>(log.RunCount()), -1);
  for (int r = 0; r <= log.LastRace; ++r) {
    const int run = log.races.run[static_cast<std::size_t>(r)];
    if (run >= 0 && run <= log.LastRun) race_of_run[static_cast<std::size_t>(run)] = r;
  }
  int next = -1;
  int next_ordinal = 0;
  int first = -1;
  // The loop goes on past the match it will return, because Matches() has to count the whole log.
  for (int i = 0; i <= log.LastRun; ++i) {
    if (!Holds(log, i, race_of_run)) continue;
    ++matches_;
    if (first < 0) first = i;
    if (next < 0 && i > after) {
      next = i;
      next_ordinal = matches_;
    }
  }
  ordinal_ = next >= 0 ? next_ordinal : first >= 0 ? 1 : 0;
  return next >= 0 ? next : first;
}

}  // namespace pacery

namespace pacery {

namespace {

constexpr std::string_view kFindTitle = "  FIND A RUN   ";
constexpr int kQuestionRow = 36;
constexpr int kTypedRow = 37;
constexpr int kShownTextCharacters = 18;
constexpr int kMostTextCharacters = 60;

std::string Quoted(const std::string& utf8) {
  // Cutting is done on the converted text, where a character is one byte; cutting UTF-8 could
  // split a character. A text of 25 characters shows its first 18 and three points.
  std::string codes = Cp437Of(utf8);
  for (char& c : codes) {
    if (c == kCp437LineEnd) c = ' ';
  }
  if (codes.size() > static_cast<std::size_t>(kShownTextCharacters))
    codes = codes.substr(0, kShownTextCharacters) + "...";
  return "\"" + codes + "\"";
}

// Finds from the run after `after` and moves the list there, or says that nothing holds it.
KeyResult FindFrom(Program& program, int after) {
  RunSearch& search = program.search;
  const int found = search.FindNext(program.log, after);
  if (found < 0) {
    program.notice = "NO RUN HOLDS " + Quoted(search.Text()) + ".";
    search.found_run = -1;
    return KeyResult::Redraw;
  }
  ShowFrom(program.ListWindow, program.log.LastRun, found);
  search.found_run = found;
  // Taken only after ShowFrom has moved the window, since CardRun compares these with the window
  // as it then stands.
  search.found_top = program.ListWindow.top;
  search.found_bottom = program.ListWindow.bottom;
  program.notice =
      std::to_string(search.Matches()) + (search.Matches() == 1 ? " RUN HOLDS " : " RUNS HOLD ") +
      Quoted(search.Text()) + ". THIS IS " + std::to_string(search.Ordinal()) + ": " +
      LongDate(program.log.runs.date[static_cast<std::size_t>(found)]) + ", AT THE TOP. C: ITS CARD";
  return KeyResult::Redraw;
}

// The text typed in the status box, its last characters shown; false on Esc.
bool AskText(Program& program, std::string& utf8) {
  Console& console = program.console();
  ShowStatusTitle(console, kFindTitle);
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row) BlankStatusLine(console, row);
  console.WriteAt(kQuestionRow, kStatusTextColumn, kBrightColour, "FIND WHAT? (ENTER FINDS)");
  std::string codes;
  for (;;) {
    // Once the text outgrows the field its beginning scrolls out of view, so the cursor stays just
    // behind the last character typed. The full text remains in `codes`.
    const int width = kStatusWidth - 2;
    const std::string shown =
        codes.size() > static_cast<std::size_t>(width) ? codes.substr(codes.size() - width) : codes;
    console.WriteField(kTypedRow, kStatusTextColumn, kBrightColour, shown, width);
    const Key key =
        program.keyboard().WaitKeyAt(kTypedRow, kStatusTextColumn + static_cast<int>(shown.size()));
    const LineKey typed = TypeIntoLine(codes, key, kMostTextCharacters);
    if (typed == LineKey::Esc) return false;
    if (typed == LineKey::Enter) break;
  }
  utf8 = Utf8OfCodes(codes);
  return true;
}

}  // namespace

// The found run is the answer only while the window is exactly where the search left it; after any
// scrolling it is the bottom run again. The check against LastRun covers a log that has since
// become shorter.
int CardRun(const Program& program) {
  const RunSearch& search = program.search;
  if (search.found_run >= 0 && search.found_run <= program.log.LastRun &&
      search.found_top == program.ListWindow.top && search.found_bottom == program.ListWindow.bottom) {
    return search.found_run;
  }
  return program.ListWindow.bottom;
}

KeyResult FindRun(Program& program) {
  std::string text;
  const bool asked = AskText(program, text);
  RestoreStatusBox(program.console());
  // Esc and an empty line both leave the previous search in place for FindNextRun.
  if (!asked || text.empty()) return KeyResult::Stay;
  program.search.SetText(text);
  // One less than the top, so that the top run itself can be found: with top 40 the search starts
  // at run 40.
  return FindFrom(program, program.ListWindow.top - 1);
}

KeyResult FindNextRun(Program& program) {
  if (program.search.Text().empty()) {
    ShowRefusal(program, kStatusLastLine, "NO SEARCH YET: / ASKS");
    return KeyResult::Stay;
  }
  // Going on from the found run rather than the window keeps the sequence even if the list was
  // scrolled in between.
  const int after = program.search.found_run >= 0 ? program.search.found_run : program.ListWindow.top - 1;
  return FindFrom(program, after);
}

}  // namespace pacery
