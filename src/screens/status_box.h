// The status box of the main screen (rows 33 to 40, columns 51 to 79): the shared place
// where the entry, the edit screen and the print-out title themselves and prompt.
#pragma once

#include <string_view>

#include "screens/program.h"

namespace pacery {

inline constexpr int kStatusTitleRow = 34;
inline constexpr int kStatusTitleColumn = 52;
// Where a function's 15-character title covers the words of the plain title.
inline constexpr int kStatusFunctionTitleColumn = 58;
inline constexpr int kStatusFirstLine = 36;
inline constexpr int kStatusLastLine = 39;
inline constexpr int kStatusTextColumn = 53;
inline constexpr int kStatusWidth = 27;
inline constexpr std::string_view kStatusTitle = "      STATUS/INFO BOX      ";

// The plain title in colour 7 and the four message lines blank.
void RestoreStatusBox(Console& console);
// A function's title in blinking white over the words of the plain title.
void ShowStatusTitle(Console& console, std::string_view title);
void BlankStatusLine(Console& console, int row);
// Writes a failure message over the message lines (wrapped at word breaks).
void ShowNotice(Console& console, std::string_view message);

// Why the program refused what the runner typed: a few words in upper case, bright white,
// on one row of the status box (the row below the field, or the box's last row), cut to the
// box's width. They go with the next key, and the row is as it was.
void ShowRefusal(Program& program, int row, std::string_view reason);
inline constexpr int kRefusalWidth = kStatusWidth - 2;
// A new run or an insertion asked for when the log holds all the runs it can.
inline constexpr std::string_view kLogFull = "LOG FULL";
// Enter on a year of one to three digits, in the entry and in the print-out's prompt.
inline constexpr std::string_view kWholeYear = "TYPE THE WHOLE YEAR";

// Shows a message now (what became of a print-out, a failure of a file or device) and keeps
// it until the next key on the main screen.
void PostNotice(Program& program, std::string_view message);

}  // namespace pacery
