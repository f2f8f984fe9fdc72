#include "entry/shoes_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/cp437.h"
#include "display/pc_colours.h"
#include "screens/colours.h"
#include "screens/save_edit.h"
#include "screens/status_box.h"
#include "screens/typed_line.h"
#include "store/dates.h"
#include "store/format.h"
#include "store/run_text.h"
#include "store/shoes.h"

namespace pacery {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstRow = 5;
constexpr int kRows = 34;
constexpr int kPromptRow = 40;
constexpr int kKeysRow = 42;
constexpr int kMarkColumn = 2;
constexpr int kDefaultColumn = 3;
constexpr int kNameColumn = 5;
constexpr int kRunsColumn = 36;
constexpr int kRunsWidth = 5;
constexpr int kDistanceColumn = 42;
constexpr int kDistanceWidth = 6;
constexpr int kFirstDateColumn = 49;
constexpr int kLastDateColumn = 59;
constexpr int kDateWidth = 9;
constexpr int kBarColumn = 69;
constexpr int kBarWidth = 11;
constexpr int kBandCount = 6;
constexpr int kMostDigits = 5;        // 99,999 miles or km before the log or as a limit
constexpr char kCursorMark = '\x10';  // a small arrow pointing right
constexpr char kEmptyCell = '\xFA';   // a middle dot
constexpr TextColour kRetiredColour{kDarkGrey};
constexpr std::string_view kDamaged = "DETAILS.RUN IS DAMAGED: NOT CHANGED";

// "05 MAR 26"; blank for no date.
std::string ShortDate(std::int32_t code) {
  if (code == 0) return {};
  return TwoDigits(DayOf(code)) + " " + std::string(MonthName(MonthOf(code))) + " " +
         TwoDigits(YearOf(code) % 100);
}

// Cells of the bar filled for this distance against the limit, each in the distance colour
// of its place along the bar: a pair shows the colours of the longer runs as it wears.
void DrawBar(Console& console, int row, std::int64_t millimetres, std::int64_t limit) {
  const std::int64_t filled =
      limit <= 0 ? kBarWidth : std::min<std::int64_t>(kBarWidth, millimetres * kBarWidth / limit);
  for (int cell = 0; cell < kBarWidth; ++cell) {
    const bool full = cell < filled;
    console.WriteAt(row, kBarColumn + cell,
                    full ? TextColour(BandColour(cell * kBandCount / kBarWidth)) : kNormalColour,
                    std::string(1, full ? cp437::kFullBlock : kEmptyCell));
  }
}

void DrawPair(Console& console, const Log& log, int row, const ShoePair& pair, bool at_cursor, Units units) {
  const ShoeFigures figures = FiguresOf(log, pair.id);
  const TextColour colour = pair.retired ? kRetiredColour : kBrightColour;
  console.WriteAt(row, kMarkColumn, kBrightColour, std::string(1, at_cursor ? kCursorMark : ' '));
  console.WriteAt(row, kDefaultColumn, kBrightColour, log.shoes.default_pair == pair.id ? "*" : " ");
  console.WriteField(row, kNameColumn, colour, Cp437Of(pair.name), kMaxShoeNameCharacters);
  console.WriteField(row, kRunsColumn, colour, FormatMask("#,###", static_cast<long long>(figures.runs)),
                     kRunsWidth);
  console.WriteField(row, kDistanceColumn, colour,
                     FormatMask("##,###", static_cast<long long>(WholeUnits(figures.millimetres, units))),
                     kDistanceWidth);
  console.WriteField(row, kFirstDateColumn, colour, ShortDate(figures.first_date), kDateWidth);
  console.WriteField(row, kLastDateColumn, colour, ShortDate(figures.last_date), kDateWidth);
  DrawBar(console, row, figures.millimetres, pair.limit_millimetres);
}

void DrawFixedParts(Console& console, Units units) {
  console.ClearScreen();
  console.WriteAt(kTitleRow, 37, kBrightColour, "SHOES");
  console.WriteAt(kHeadingRow, kNameColumn, kNormalColour, "PAIR");
  console.WriteAt(kHeadingRow, kRunsColumn + 1, kNormalColour, "RUNS");
  const std::string unit(UnitsName(units));
  console.WriteAt(kHeadingRow, kDistanceColumn + kDistanceWidth - static_cast<int>(unit.size()),
                  kNormalColour, unit);
  console.WriteAt(kHeadingRow, kFirstDateColumn, kNormalColour, "FIRST RUN");
  console.WriteAt(kHeadingRow, kLastDateColumn, kNormalColour, "LAST RUN");
  console.WriteAt(kHeadingRow, kBarColumn, kNormalColour, "OF ITS LIMIT");
  console.WriteAt(kKeysRow, 2, kNormalColour,
                  "A ADD  N RENAME  B BEFORE LOG  L LIMIT  R RETIRE/BACK  D DEFAULT  DEL DELETE");
  console.WriteAt(kKeysRow + 1, 2, kNormalColour,
                  std::string(1, cp437::kArrowUp) + std::string(1, cp437::kArrowDown) +
                      " PGUP PGDN HOME END: A PAIR   *: NEW RUNS TAKE IT   ESC: MAIN SCREEN");
}

// The pairs in the order the screen lists them: those in use, then the retired ones, each
// in the order they came into the log.
std::vector<std::uint32_t> ListedPairs(const ShoeList& shoes) {
  std::vector<std::uint32_t> listed;
  for (const bool retired : {false, true}) {
    for (const ShoePair& pair : shoes.pairs) {
      if (pair.retired == retired) listed.push_back(pair.id);
    }
  }
  return listed;
}

// The screen's state: the pairs as listed, the one at the cursor and the first one shown.
struct ShoesView {
  Program& program;
  std::vector<std::uint32_t> listed;
  int cursor = 0;
  int top = 0;
};

void DrawList(ShoesView& view) {
  Program& program = view.program;
  Console& console = program.console();
  const Log& log = program.log;
  view.listed = ListedPairs(log.shoes);
  const int count = static_cast<int>(view.listed.size());
  view.cursor = std::clamp(view.cursor, 0, std::max(0, count - 1));
  view.top = std::clamp(view.top, std::max(0, view.cursor - kRows + 1), view.cursor);
  for (int r = 0; r < kRows; ++r) {
    const int k = view.top + r;
    if (k < count) {
      DrawPair(console, log, kFirstRow + r, *FindShoe(log.shoes, view.listed[static_cast<std::size_t>(k)]),
               k == view.cursor, program.units);
    } else {
      console.WriteField(kFirstRow + r, 1, kNormalColour, "", kScreenColumns);
    }
  }
  const auto retired = std::count_if(log.shoes.pairs.begin(), log.shoes.pairs.end(),
                                     [](const ShoePair& pair) { return pair.retired; });
  const std::string summary = count == 0
                                  ? "NO SHOES YET: A ADDS A PAIR"
                                  : std::to_string(count - retired) + " IN USE, " + std::to_string(retired) +
                                        " RETIRED (IN GREY), OF " + std::to_string(kMaxShoes);
  console.WriteField(kPromptRow, 2, kNormalColour, summary, kScreenColumns - 2);
}

// A line typed on the prompt row behind `label`, of at most `most` characters (digits only
// when `digits`); false on Esc.
bool TypeLine(Program& program, std::string_view label, std::string& utf8, int most, bool digits) {
  Console& console = program.console();
  const int column = 2 + static_cast<int>(label.size());
  std::string codes = Cp437Of(utf8);
  for (;;) {
    console.WriteField(kPromptRow, 2, kBrightColour, std::string(label), kScreenColumns - 2);
    console.WriteAt(kPromptRow, column, kBrightColour, codes);
    const Key key = program.keyboard().WaitKeyAt(kPromptRow, column + static_cast<int>(codes.size()));
    const LineKey typed = TypeIntoLine(codes, key, static_cast<std::size_t>(most), digits);
    if (typed == LineKey::Esc) return false;
    if (typed == LineKey::Enter) break;
  }
  utf8 = Utf8OfCodes(codes);
  return true;
}

// Says why on the prompt row until the next key.
void Refuse(Program& program, std::string_view reason) {
  program.console().WriteField(kPromptRow, 2, kBrightColour, std::string(reason), kScreenColumns - 2);
  program.keyboard().WaitKey();
}

// The screen has no status box: a held log is said on the prompt row, the keys on the blank
// row below it.
bool AskOnShoes(Program& program, std::string_view held_by) {
  return AskOnRows(program, held_by, kPromptRow, kPromptRow + 1, 2, kScreenColumns - 2);
}

// The list as the log holds it with `change` made, saved as one change of the log. A change
// dropped while the log was held leaves no notice to show.
template <typename Change>
void SaveShoes(Program& program, Change change) {
  LogEdit edit{program.log, {}};
  change(edit.log.shoes);
  if (!SaveEdit(program, edit, AskOnShoes) && !program.notice.empty()) Refuse(program, program.notice);
}

// The cursor on pair `id` wherever the list now shows it; where it was when the list has
// it no more.
void Follow(ShoesView& view, std::uint32_t id) {
  view.listed = ListedPairs(view.program.log.shoes);
  const auto at = std::find(view.listed.begin(), view.listed.end(), id);
  if (at != view.listed.end()) view.cursor = static_cast<int>(at - view.listed.begin());
}

KeyResult AddPair(ShoesView& view) {
  Program& program = view.program;
  std::string name;
  if (!TypeLine(program, "NAME OF THE NEW PAIR: ", name, kMaxShoeNameCharacters, false))
    return KeyResult::Stay;
  if (const Status refusal = ShoeNameRefusal(program.log.shoes, name); !refusal.ok()) {
    Refuse(program, refusal.Reason());
    return KeyResult::Stay;
  }
  std::uint32_t id = 0;
  SaveShoes(program, [&](ShoeList& shoes) { id = AddShoe(shoes, name, program.units); });
  Follow(view, id);
  return KeyResult::Stay;
}

void Rename(Program& program, const ShoePair& pair) {
  std::string name = pair.name;
  if (!TypeLine(program, "NEW NAME: ", name, kMaxShoeNameCharacters, false)) return;
  if (const Status refusal = ShoeNameRefusal(program.log.shoes, name, pair.id); !refusal.ok()) {
    Refuse(program, refusal.Reason());
    return;
  }
  const std::uint32_t id = pair.id;
  SaveShoes(program, [&](ShoeList& shoes) { FindShoe(shoes, id)->name = ShoeName(name); });
}

// Before the log (`limit` false) or the limit, typed in whole units; a limit of 0 is refused.
void SetDistance(Program& program, const ShoePair& pair, bool limit) {
  const std::string unit(UnitsName(program.units));
  const std::int64_t now = limit ? pair.limit_millimetres : pair.before_millimetres;
  std::string typed;
  const std::string label = (limit ? "LIMIT IN " + unit : unit + " BEFORE THE LOG") + " (NOW " +
                            std::to_string(WholeUnits(now, program.units)) + "): ";
  if (!TypeLine(program, label, typed, kMostDigits, true) || typed.empty()) return;
  const std::int64_t value = std::stoll(typed);
  if (limit && value == 0) {
    Refuse(program, "A LIMIT OF NO DISTANCE");
    return;
  }
  const std::uint32_t id = pair.id;
  SaveShoes(program, [&](ShoeList& shoes) {
    ShoePair& changed = *FindShoe(shoes, id);
    (limit ? changed.limit_millimetres : changed.before_millimetres) = MillimetresOf(value, program.units);
  });
}

void ChooseDefault(Program& program, const ShoePair& pair) {
  if (pair.retired) {
    Refuse(program, "A RETIRED PAIR: R BRINGS IT BACK");
    return;
  }
  const std::uint32_t id = pair.id;
  SaveShoes(program, [&](ShoeList& shoes) {
    shoes.default_pair = shoes.default_pair == id ? std::nullopt : std::optional<std::uint32_t>(id);
  });
}

void Delete(Program& program, const ShoePair& pair) {
  if (const Status refusal = DeletionRefusal(program.log, pair.id); !refusal.ok()) {
    Refuse(program, refusal.Reason());
    return;
  }
  const std::uint32_t id = pair.id;
  SaveShoes(program, [&](ShoeList& shoes) { DeleteShoe(shoes, id); });
}

void SetBefore(Program& program, const ShoePair& pair) { SetDistance(program, pair, false); }
void SetLimit(Program& program, const ShoePair& pair) { SetDistance(program, pair, true); }
void Retire(Program& program, const ShoePair& pair) {
  SaveShoes(program, [&](ShoeList& shoes) { ToggleRetired(shoes, pair.id); });
}

// What a key does to the pair at the cursor, which it follows; nothing without a pair.
template <void (*act)(Program&, const ShoePair&)>
KeyResult OnPair(ShoesView& view) {
  if (view.listed.empty()) return KeyResult::Stay;
  // A copy: the change puts a new list in the log.
  const ShoePair pair = *FindShoe(view.program.log.shoes, view.listed[static_cast<std::size_t>(view.cursor)]);
  act(view.program, pair);
  Follow(view, pair.id);
  return KeyResult::Stay;
}

// The cursor `step` pairs on (back when negative), as far as the list goes.
template <int step>
KeyResult MoveBy(ShoesView& view) {
  view.cursor = std::clamp(view.cursor + step, 0, std::max(0, static_cast<int>(view.listed.size()) - 1));
  return KeyResult::Stay;
}

KeyResult Leave(ShoesView&) { return KeyResult::Leave; }

bool Writable(const ShoesView& view) { return !view.program.log.details_file.Damaged(); }

// What the key table refuses is said as every refusal of this screen.
void SayRefusal(ShoesView& view, std::string_view refusal) { Refuse(view.program, refusal); }

constexpr std::array<KeyBinding<ShoesView>, 14> kShoeKeys = {{
    {keys::kUp, Always, MoveBy<-1>},
    {keys::kDown, Always, MoveBy<1>},
    {keys::kPgUp, Always, MoveBy<-kRows>},
    {keys::kPgDn, Always, MoveBy<kRows>},
    {keys::kHome, Always, MoveBy<-kMaxShoes>},
    {keys::kEnd, Always, MoveBy<kMaxShoes>},
    {'A', Writable, AddPair, kDamaged},
    {'N', Writable, OnPair<Rename>, kDamaged},
    {'B', Writable, OnPair<SetBefore>, kDamaged},
    {'L', Writable, OnPair<SetLimit>, kDamaged},
    {'R', Writable, OnPair<Retire>, kDamaged},
    {'D', Writable, OnPair<ChooseDefault>, kDamaged},
    {keys::kDelete, Writable, OnPair<Delete>, kDamaged},
    {keys::kEsc, Always, Leave},
}};

}  // namespace

void ShoesScreen(Program& program) {
  ShoesView view{program, {}, 0, 0};
  DrawFixedParts(program.console(), program.units);
  for (;;) {
    DrawList(view);
    program.console().HideTypingCursor();
    const Key key = UpperCase(program.keyboard().WaitKey());
    if (ActOnKey(kShoeKeys, view, key, KeyResult::Stay) == KeyResult::Leave) return;
  }
}

}  // namespace pacery
