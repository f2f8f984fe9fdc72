// The help viewer: the lines of "PACERY.DOC" on the 25-row text screen, 21 at a time on
// rows 3 to 23. Lines are counted from 0; the page shows lines top..bottom and moves by
// one line or by 20, so that the last line of one page is the first of the next.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/keyboard.h"
#include "display/screen_modes.h"
#include "extras/extras.h"
#include "platform/builtin_files.h"
#include "platform/records.h"
#include "screens/run_list.h"

namespace pacery {

namespace {

constexpr int kHelpRows = 25;
constexpr int kFirstPageRow = 3;
constexpr int kPageRows = 21;
constexpr int kPageSpan = kPageRows - 1;  // bottom - top of a full page
constexpr int kTitleColumn = 30;
constexpr int kKeyLineRow = 25;
constexpr std::size_t kLineWidth = kScreenColumns;
constexpr std::string_view kHelpTitle = "Pacery On-Line Help";
constexpr std::string_view kKeyLine =
    "Use arrow keys, PgUp, PgDn to move through Help file         ESC to leave Help";

struct HelpPage : Window {
  int last = -1;  // index of the last line; -1 for an empty file
};

bool CanGoBack(const HelpPage& page) { return page.top > 0; }
bool CanGoOn(const HelpPage& page) { return page.bottom < page.last; }

template <int n>
KeyResult Back(HelpPage& page) {
  MoveBack(page, page.last, n, kPageRows);
  return KeyResult::Redraw;
}
template <int n>
KeyResult On(HelpPage& page) {
  MoveForward(page, page.last, n, kPageRows);
  return KeyResult::Redraw;
}
KeyResult Leave(HelpPage&) { return KeyResult::Leave; }

// The letters that share the scan codes of the arrows and pages move as those keys do.
constexpr std::array<KeyBinding<HelpPage>, 9> kMoveKeys = {{
    {keys::kUp, CanGoBack, Back<1>},
    {'H', CanGoBack, Back<1>},
    {keys::kDown, CanGoOn, On<1>},
    {'P', CanGoOn, On<1>},
    {keys::kPgUp, CanGoBack, Back<kPageSpan>},
    {'I', CanGoBack, Back<kPageSpan>},
    {keys::kPgDn, CanGoOn, On<kPageSpan>},
    {'Q', CanGoOn, On<kPageSpan>},
    {keys::kEsc, Always, Leave},
}};

// The lines of the help file, or of its built-in copy when the directory has none; a file
// that is there but cannot be read gives one line that says so.
std::vector<std::string> ReadHelpLines(FileSystem& files) {
  WithBuiltinFiles data(files);
  TextIn in;
  std::vector<std::string> lines;
  if (const Status opened = in.Open(data, kHelpFile); !opened.ok()) {
    lines.push_back("The help file could not be read: " + opened.Reason());
  } else {
    while (!in.AtEnd()) lines.push_back(in.ReadLine());
  }
  for (std::string& line : lines) {
    if (line.size() > kLineWidth) line.resize(kLineWidth);
  }
  return lines;
}

void DrawPage(Console& console, const std::vector<std::string>& lines, const HelpPage& page) {
  for (int i = page.top; i <= page.bottom; ++i) {
    const int row = kFirstPageRow + (i - page.top);
    console.WriteAt(row, 1, kNormalColour, std::string(kLineWidth, ' '));
    console.WriteAt(row, 1, kNormalColour, lines[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void HelpViewer(Program& program) {
  Console& console = program.console();
  EnterTextMode(program.io.display, kHelpRows);
  console.WriteAt(1, kTitleColumn, kBrightColour, kHelpTitle);
  console.WriteAt(kKeyLineRow, 1, kBrightColour, kKeyLine);

  const std::vector<std::string> lines = ReadHelpLines(program.io.files);
  HelpPage page;
  page.last = static_cast<int>(lines.size()) - 1;
  page.bottom = std::min(kPageSpan, page.last);
  console.SetColour(kNormalColour);
  DrawPage(console, lines, page);

  for (;;) {
    const Key key = UpperCase(program.keyboard().WaitKey());
    const KeyResult result = ActOnKey(kMoveKeys, page, key, KeyResult::Stay);
    if (result == KeyResult::Leave) break;
    if (result == KeyResult::Redraw) DrawPage(console, lines, page);
  }
}

}  // namespace pacery
