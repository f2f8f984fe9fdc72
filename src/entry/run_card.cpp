// The run card: one run whole on a screen of its own, its figures at the top and its name
// and note below, where the runner types them, and the pair of shoes it was run in. A name,
// a note or a pair changed is saved at once, as a change of the log like any other.
#include "entry/run_card.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/frame.h"
#include "screens/save_edit.h"
#include "screens/status_box.h"
#include "store/csv_details.h"
#include "store/csv_export.h"
#include "store/format.h"
#include "store/run_text.h"
#include "store/shoes.h"

namespace pacery {

namespace {

constexpr int kLabelColumn = 3;
constexpr int kValueColumn = 16;
constexpr int kTextColumn = 3;
constexpr int kTextWidth = 76;
constexpr int kNameRow = 16;
constexpr int kNameRows = 2;
constexpr int kNoteRow = 20;
constexpr int kNoteRows = 18;
constexpr int kShoeRow = 12;
constexpr int kKeysRow = 41;
constexpr int kLastRow = 42;
constexpr int kDigestShown = 16;            // hexadecimal digits of the digest shown
constexpr char kLineBreakKey = keys::kTab;  // a line end in the note (Enter keeps it)

std::string StartText(const StartTime& start) {
  // The ISO form's time and offset: "07:15:02+01:00" reads as "07:15:02  UTC+01:00".
  const std::string iso = IsoStartTime(start);
  const std::string zone = iso.substr(19);
  return iso.substr(11, 8) + "  UTC" + (zone == "Z" ? std::string() : zone);
}

// The kilometres of run i: exactly as typed or read when the run has its exact distance
// (10.5 km shows as 10.5), else to two places from the hundredths of a mile.
std::string Kilometres(const Log& log, int i) {
  if (const auto exact = ExactMillimetres(log, i)) {
    const std::int64_t metres = (*exact + 500) / 1000;
    std::string text = std::to_string(metres / 1000);
    std::string fraction = std::to_string(1000 + metres % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
  }
  return TwoDecimals(KilometresOf(log.runs.distance[i], 2));
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string()
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The lines of text wrapped at `width` cells, at line ends and where a line is full.
std::vector<std::string> Wrapped(std::string_view codes, int width) {
  std::vector<std::string> lines(1);
  for (const char c : codes) {
    if (c == kCp437LineEnd) {
      lines.emplace_back();
      continue;
    }
    if (static_cast<int>(lines.back().size()) == width) lines.emplace_back();
    lines.back() += c;
  }
  return lines;
}

// `rows` rows of wrapped text from `row`, the rest blank; the typing cursor behind the text
// while it is typed.
void DrawText(Console& console, int row, int rows, std::string_view utf8, bool typing) {
  const std::vector<std::string> lines = Wrapped(Cp437Of(utf8), kTextWidth);
  const int first = std::max(0, static_cast<int>(lines.size()) - rows);
  for (int r = 0; r < rows; ++r) {
    const auto k = static_cast<std::size_t>(first) + static_cast<std::size_t>(r);
    console.WriteField(row + r, kTextColumn, kBrightColour, k < lines.size() ? lines[k] : "", kTextWidth);
  }
  if (!typing) return;
  const int last = std::min(static_cast<int>(lines.size()) - first, rows) - 1;
  console.ShowTypingCursor(row + last,
                           kTextColumn + std::min(static_cast<int>(lines.back().size()), kTextWidth - 1));
}

void Line(Console& console, int row, std::string_view label, std::string_view value) {
  console.WriteAt(row, kLabelColumn, kNormalColour, label);
  console.WriteField(row, kValueColumn, kBrightColour, value, kTextWidth + kTextColumn - kValueColumn);
}

// A pair as the card names it.
std::string ShoeText(const Log& log, const ShoePair* pair) {
  if (!pair) return log.shoes.pairs.empty() ? "" : "NONE";
  return Cp437Of(pair->name) + (pair->retired ? "   (RETIRED)" : "");
}

void DrawFigures(Console& console, const Program& program, int i) {
  const Log& log = program.log;
  const RunDetails none;
  const RunDetails& d = DetailsOf(log, i) ? *DetailsOf(log, i) : none;
  const int hundredths = log.runs.distance[i];
  const int seconds = log.runs.time[i];
  Line(console, 3, "DATE", LongDate(log.runs.date[i]) + (d.start ? "    START " + StartText(*d.start) : ""));
  std::string distance = HundredthsText(hundredths) + " MILES   " + Kilometres(log, i) + " KM";
  if (const auto exact = ExactMillimetres(log, i)) distance += "   EXACTLY " + MetresText(*exact) + " M";
  Line(console, 4, "DISTANCE", distance);
  Line(console, 5, "TIME",
       HoursMinutesSeconds(seconds) +
           (d.moving_seconds ? "   MOVING " + HoursMinutesSeconds(*d.moving_seconds) : ""));
  const std::string moving_pace =
      d.moving_seconds ? "   MOVING " + Trim(PaceForm(*d.moving_seconds, hundredths, program.units)) : "";
  Line(console, 6, "PACE",
       Trim(PaceForm(seconds, hundredths, Units::Miles)) + " A MILE   " +
           Trim(PaceForm(seconds, hundredths, Units::Kilometres)) + " A KM" + moving_pace);
  std::string heart;
  if (d.average_heart_rate) heart += "AVERAGE " + std::to_string(*d.average_heart_rate) + "   ";
  if (d.max_heart_rate) heart += "MAXIMUM " + std::to_string(*d.max_heart_rate);
  Line(console, 7, "HEART RATE", heart);
  const int race = RaceOfRun(log, i);
  std::string race_text = race >= 0 ? log.races.description[static_cast<std::size_t>(race)] : "";
  if (d.source_race)
    race_text += race_text.empty() ? "(THE SOURCE MARKS IT A RACE)" : "   (THE SOURCE MARKS IT A RACE)";
  Line(console, 8, "RACE", race_text);
  Line(console, 9, "SPORT", Cp437Of(d.sport));
  Line(console, 10, "SOURCE", Cp437Of(d.source_file));
  std::string ids;
  if (d.strava_id) ids += "STRAVA ACTIVITY " + std::to_string(*d.strava_id) + "   ";
  if (!d.source_digest.empty()) ids += "SHA-256 " + HexOf(d.source_digest).substr(0, kDigestShown) + "...";
  Line(console, 11, "", ids);
  Line(console, kShoeRow, "SHOES", ShoeText(log, ShoeOfRun(log, i)));
}

void DrawCard(Program& program, int i) {
  Console& console = program.console();
  console.ClearScreen();
  DrawTableFrame(console, 1, 1, kLastRow + 1, {}, {kScreenColumns - 2});
  console.WriteAt(1, 35, kBrightColour, " RUN CARD ");
  DrawFigures(console, program, i);
  const RunDetails* d = DetailsOf(program.log, i);
  console.WriteAt(kNameRow - 1, kLabelColumn, kNormalColour, "NAME");
  DrawText(console, kNameRow, kNameRows, d ? d->name : "", false);
  console.WriteAt(kNoteRow - 1, kLabelColumn, kNormalColour, "NOTE");
  DrawText(console, kNoteRow, kNoteRows, d ? d->note : "", false);
  console.WriteAt(kKeysRow, kLabelColumn, kNormalColour,
                  "N  TYPE THE NAME   O  TYPE THE NOTE   S  CHOOSE THE SHOES   ESC  MAIN SCREEN");
}

// The text without its last character.
void DropLastCharacter(std::string& utf8) {
  while (!utf8.empty()) {
    const auto byte = static_cast<unsigned char>(utf8.back());
    utf8.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

int CharacterCount(std::string_view utf8) {
  return static_cast<int>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Typing into the name or the note: characters go on at the end, Backspace takes the last
// one, Tab starts a new line of a note, Enter keeps the text and Esc the one before.
bool TypeText(Program& program, int row, int rows, std::string& text, int most, bool lines) {
  Console& console = program.console();
  std::string typed = text;
  console.WriteAt(kKeysRow, kLabelColumn, kBrightColour,
                  std::string(lines ? "ENTER  KEEP THE NOTE   TAB  NEW LINE   ESC  LEAVE IT AS IT WAS"
                                    : "ENTER  KEEP THE NAME   ESC  LEAVE IT AS IT WAS") +
                      std::string(12, ' '));
  for (;;) {
    DrawText(console, row, rows, typed, true);
    const Key key = program.keyboard().WaitKey();
    // The arrows and function keys type nothing here.
    if (key.IsExtended() || key.IsNone()) continue;
    const char c = key.Character();
    if (c == keys::kEsc) return false;
    if (c == keys::kEnter) {
      text = typed;
      return true;
    }
    if (c == keys::kBackspace) {
      DropLastCharacter(typed);
    } else if (CharacterCount(typed) >= most) {
      ShowRefusal(program, kKeysRow - 1, lines ? "THE NOTE IS FULL" : "THE NAME IS FULL");
    } else if (c == kLineBreakKey && lines) {
      typed += '\n';
    } else if (c != 0) {
      typed += Utf8OfCp437(static_cast<unsigned char>(c));
    }
  }
}

// A card has no status box: the question takes the rows of the keys.
bool AskOnCard(Program& program, std::string_view held_by) {
  return AskOnRows(program, held_by, kKeysRow - 1, kKeysRow, kLabelColumn, kTextWidth);
}

// The pairs the card offers for run i: none, each pair in use, and the run's own pair even
// when it is retired.
std::vector<std::optional<std::uint32_t>> OfferedPairs(const Log& log, int i) {
  std::vector<std::optional<std::uint32_t>> offered{std::nullopt};
  const ShoePair* own = ShoeOfRun(log, i);
  for (const ShoePair& pair : log.shoes.pairs) {
    if (!pair.retired || &pair == own) offered.emplace_back(pair.id);
  }
  return offered;
}

// Left and Right (or Space) go through the pairs offered; Enter keeps the one shown, Esc the
// one before. True when the run is to have another pair.
bool ChoosePair(Program& program, int i, std::optional<std::uint32_t>& chosen) {
  Console& console = program.console();
  const std::vector<std::optional<std::uint32_t>> offered = OfferedPairs(program.log, i);
  const ShoePair* own = ShoeOfRun(program.log, i);
  const auto is_own = [own](const std::optional<std::uint32_t>& pair) {
    return own ? pair == own->id : !pair;
  };
  auto k = static_cast<std::size_t>(std::find_if(offered.begin(), offered.end(), is_own) - offered.begin());
  console.WriteField(kKeysRow, kLabelColumn, kBrightColour,
                     std::string(1, cp437::kArrowLeft) + " " + std::string(1, cp437::kArrowRight) +
                         "  ANOTHER PAIR   ENTER  KEEP IT   ESC  LEAVE IT AS IT WAS",
                     kTextWidth);
  for (;;) {
    const ShoePair* shown = offered[k] ? FindShoe(program.log.shoes, *offered[k]) : nullptr;
    console.WriteField(kShoeRow, kValueColumn, kBrightColour,
                       std::string(1, cp437::kArrowLeft) + " " +
                           (shown ? ShoeText(program.log, shown) : "NONE") + " " +
                           std::string(1, cp437::kArrowRight),
                       kTextWidth + kTextColumn - kValueColumn);
    const Key key = program.keyboard().WaitKey();
    if (key == keys::kEsc) return false;
    if (key == keys::kEnter) {
      chosen = offered[k];
      return !is_own(offered[k]);
    }
    if (key == keys::kRight || key == keys::kSpace) k = (k + 1) % offered.size();
    if (key == keys::kLeft) k = (k + offered.size() - 1) % offered.size();
  }
}

// The run takes the name, note or pair chosen, as one change of the log.
void SaveDetails(Program& program, int i, const RunDetails& details) {
  LogEdit edit{program.log, {}};
  SetDetails(edit.log, i, details);
  RememberChange(edit, program.log, i, StampNow(program));
  SaveEdit(program, edit, AskOnCard);
}

// The card's state: the run it shows.
struct CardView {
  Program& program;
  int run;
};

constexpr std::string_view kDamaged = "DETAILS.RUN IS DAMAGED: NOT CHANGED";

// A refusal stands on the row above the keys until the next key.
void SayRefusal(CardView& view, std::string_view refusal) {
  ShowRefusal(view.program, kKeysRow - 1, refusal);
  view.program.keyboard().WaitKey();
}

bool Writable(const CardView& view) { return !view.program.log.details_file.Damaged(); }

RunDetails DetailsOfCard(const CardView& view) {
  const RunDetails* details = DetailsOf(view.program.log, view.run);
  return details ? *details : RunDetails{};
}

// N types the name, O the note; Enter keeps it, saved as a change.
template <bool name>
KeyResult TypeNameOrNote(CardView& view) {
  RunDetails details = DetailsOfCard(view);
  std::string& text = name ? details.name : details.note;
  const bool kept = name ? TypeText(view.program, kNameRow, kNameRows, text, kMaxNameCharacters, false)
                         : TypeText(view.program, kNoteRow, kNoteRows, text, kMaxNoteCharacters, true);
  view.program.console().HideTypingCursor();
  if (kept && name) text = OneLineName(text);
  if (kept) SaveDetails(view.program, view.run, details);
  return KeyResult::Stay;
}

KeyResult ChooseShoes(CardView& view) {
  if (view.program.log.shoes.pairs.empty()) {
    SayRefusal(view, "NO SHOES YET");
    return KeyResult::Stay;
  }
  RunDetails details = DetailsOfCard(view);
  if (ChoosePair(view.program, view.run, details.shoe)) SaveDetails(view.program, view.run, details);
  return KeyResult::Stay;
}

KeyResult Leave(CardView&) { return KeyResult::Leave; }

constexpr std::array<KeyBinding<CardView>, 4> kCardKeys = {{
    {'N', Writable, TypeNameOrNote<true>, kDamaged},
    {'O', Writable, TypeNameOrNote<false>, kDamaged},
    {'S', Writable, ChooseShoes, kDamaged},
    {keys::kEsc, Always, Leave},
}};

}  // namespace

void RunCard(Program& program, int i) {
  if (i < 0 || i > program.log.LastRun) return;
  CardView view{program, i};
  do {
    DrawCard(program, i);
    program.console().HideTypingCursor();
  } while (ActOnKey(kCardKeys, view, UpperCase(program.keyboard().WaitKey()), KeyResult::Stay) !=
           KeyResult::Leave);
  // The main screen is drawn again by the screen that opened the card.
}

}  // namespace pacery
