/*
 * Paints the unchanging characters of the main screen at fixed rows and columns, and keeps no
 * state of its own. DrawMainFrame clears the screen and then calls one helper per area: the run
 * list on the left, and down the right side the bests, band legend, paging keys, hot keys, status
 * box and further keys. DrawRunList later writes its values into the gaps left here, so the frame
 * has to be drawn first, and the columns used here and in run_list.cpp have to change together.
 */
#include "screens/main_frame.h"

#include <array>
#include <string>

#include "display/cp437.h"
#include "display/frame.h"
#include "screens/colours.h"
#include "screens/status_box.h"
#include "store/format.h"

namespace pacery {

namespace {

using namespace cp437;

constexpr RuleChars kBoxTop{kTopLeft, kHorizontal, kTopTee, kTopRight};
constexpr RuleChars kBoxBottom{kBottomLeft, kHorizontal, kBottomTee, kBottomRight};

// DATE stands on row 2 with nothing below it because DrawYearHeader writes the year or range of
// years there, on row 3. The distance heading is not in the table since its text depends on the
// unit.
constexpr std::array<Label, 7> kListHeadings = {{
    {2, 4, "DATE"},
    {3, 22, "TIME"},
    {3, 30, "PACE"},
    {2, 36, "LAST 7"},
    {2, 43, "LAST 30"},
    {3, 37, "DAYS"},
    {3, 44, "DAYS"},
}};
constexpr int kDistanceHeadingRow = 3;
constexpr int kDistanceHeadingColumn = 12;

constexpr std::array<Label, 4> kBestLabels = {{
    {2, 52, "PERSONAL BESTS"},
    {2, 67, "DATE/DIST"},
    {4, 53, "7-DAY SPAN"},
    {7, 53, "30-DAY SPAN"},
}};

struct HotKeyEntry {
  std::string_view key;
  std::string_view text;
};

constexpr int kHotKeyFirstRow = 22;
constexpr std::array<HotKeyEntry, 9> kHotKeyEntries = {{
    {"SPC", "ENTER A NEW RUN"},
    {"E", "EDIT/INSERT/DELETE"},
    {"M", "MONTHLY RUN STATS"},
    {"R", "RACE STATISTICS"},
    {"T", "TRAINING STATISTICS"},
    {"P", "PACE CHART"},
    {"F10", "PRINT RUN STATS"},
    {"F1", "ON-LINE HELP"},
    {"ESC", "QUIT/ABORT"},
}};

void DrawListFrame(Console& console, Units units) {
  // These inner widths put the vertical rules at columns 1, 10, 18, 28, 35, 42 and 50. The 7-day
  // total is written six places wide from column 36 and so ends at 41, right against a rule; a
  // narrower column would let values overwrite the frame.
  DrawTableFrame(console, 1, 1, 40, {4}, {8, 7, 9, 6, 6, 7});
  DrawLabels(console, kNormalColour, kListHeadings);
  console.WriteAt(kDistanceHeadingRow, kDistanceHeadingColumn, kNormalColour, UnitsHeading(units));
}

void DrawBestBox(Console& console) {
  DrawTableFrame(console, 51, 1, 9, {3, 6}, {14, 12});
  DrawLabels(console, kNormalColour, kBestLabels);
}

void DrawBandLegend(Console& console, Units units) {
  const int width = BandWidth(units);
  const std::string name = " " + std::string(UnitsName(units));
  // The bands fill three rows and then a second column 14 further right: band 2 lands on row 13,
  // column 51, and band 3 on row 11, column 65. The figure is the band's upper limit, so band 3 in
  // miles shows 3 * 3 + 3 = 12.
  for (int band = 0; band < kTopBand; ++band) {
    const std::string text = " < " + ShortNumber(width * band + width) + name;
    console.WriteAt(band % 3 + 11, band / 3 * 14 + 51, TextColour(BandColour(band)), text);
  }
  // The open-ended band takes the sixth place of the grid and shows the limit it starts from, 15
  // miles or 25 km.
  console.WriteAt(13, 65, TextColour(BandColour(kTopBand)), " >= " + ShortNumber(kTopBand * width) + name);
}

void DrawHotKeyBox(Console& console) {
  console.WriteAt(20, 59, kBrightColour, "HOT KEYS");
  console.SetColour(kNormalColour);
  DrawRule(console, 21, 51, kBoxTop, {5, 21});
  // Rows 22 to 30 match the nine entries of kHotKeyEntries one for one. Each row is written whole,
  // blanks included, so this has to precede the texts or it would wipe them out. A text has
  // columns 59 to 78, 20 characters, before the rule at 79.
  for (int row = kHotKeyFirstRow; row <= 30; ++row) {
    console.MoveCursor(row, 51);
    console.WriteText(std::string(1, kVertical) + std::string(5, ' ') + kVertical + std::string(21, ' ') +
                      kVertical);
  }
  DrawRule(console, 31, 51, kBoxBottom, {5, 21});
  int row = kHotKeyFirstRow;
  for (const HotKeyEntry& entry : kHotKeyEntries) {
    console.WriteAt(row, 53, kNormalColour, entry.key);
    console.WriteAt(row, 59, kNormalColour, entry.text);
    ++row;
  }
}

// The hot-key box is full: the keys it has no room for stand below the status box, in the
// form of the paging keys.
constexpr int kMoreKeysRow = 41;
constexpr std::array<HotKeyEntry, 3> kMoreKeys = {{
    {"W", "THE WEEKS"},
    {"B", "BESTS BY DISTANCE"},
    {"G", "GO TO A DATE"},
}};

// The shoes, beside the shortest of them.
constexpr HotKeyEntry kShoesKey = {"S", "SHOES"};
// This is row 43, the last of the screen, where GO TO A DATE ends at column 69. One row higher,
// BESTS BY DISTANCE reaches column 74 and would be overwritten.
constexpr int kShoesKeyRow = kMoreKeysRow + 2;
constexpr int kShoesKeyColumn = 72;

void DrawMoreKeys(Console& console) {
  int row = kMoreKeysRow;
  for (const HotKeyEntry& entry : kMoreKeys) {
    console.WriteAt(row, 52, kNormalColour, entry.key);
    console.WriteAt(row, 58, kNormalColour, entry.text);
    ++row;
  }
  console.WriteAt(kShoesKeyRow, kShoesKeyColumn, kNormalColour, kShoesKey.key);
  console.WriteAt(kShoesKeyRow, kShoesKeyColumn + 2, kNormalColour, kShoesKey.text);
}

void DrawStatusBoxFrame(Console& console) {
  console.SetColour(kNormalColour);
  DrawRule(console, 33, 51, kDoubleTopRule, {kStatusWidth});
  const std::string side(1, kDoubleVertical);
  // Nothing pads the title, so kStatusTitle must be kStatusWidth characters long for the right
  // side to meet the rules above and below.
  console.WriteAt(kStatusTitleRow, 51, kNormalColour, side + std::string(kStatusTitle) + side);
  DrawRule(console, 35, 51, kDividerRule, {kStatusWidth});
  const std::string blank_line = side + std::string(kStatusWidth, ' ') + side;
  for (int row = kStatusFirstLine; row <= kStatusLastLine; ++row)
    console.WriteAt(row, 51, kNormalColour, blank_line);
  DrawRule(console, 40, 51, kDoubleBottomRule, {kStatusWidth});
}

}  // namespace

// An arrow and five blanks are as wide as "PgUp" and two, so LAST and NEXT start at column + 6 on
// all four rows.
void DrawPagingLegend(Console& console, int row, int column, std::string_view items, std::string_view item) {
  const std::string thirty = " 30 " + std::string(items);
  console.WriteAt(row, column, kNormalColour, "PgUp  LAST" + thirty);
  console.WriteAt(row + 1, column, kNormalColour, "PgDn  NEXT" + thirty);
  console.WriteAt(row + 2, column, kNormalColour,
                  std::string(1, kArrowUp) + "     LAST " + std::string(item));
  console.WriteAt(row + 3, column, kNormalColour,
                  std::string(1, kArrowDown) + "     NEXT " + std::string(item));
}

void DrawMainFrame(Console& console, Units units) {
  console.SetColour(kNormalColour);
  console.ClearScreen();
  DrawListFrame(console, units);
  DrawBestBox(console);
  DrawBandLegend(console, units);
  DrawPagingLegend(console, 15, 52, "RUNS", "RUN");
  DrawHotKeyBox(console);
  DrawStatusBoxFrame(console);
  DrawMoreKeys(console);
}

}  // namespace pacery
