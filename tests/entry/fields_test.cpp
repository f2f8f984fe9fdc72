// The entry fields through the real program: keys typed after Space (or after the edit
// screen's C and I), then what the field shows at column 70 of its row, its prompt, and
// what it stored once accepted. The last run of the log is 5.00 miles on 1 March 1994.
#include <gtest/gtest.h>

#include "entry_logs.h"

namespace pacery {
namespace {

using testing::After;
using testing::Session;
using testing::TestRun;

// As a date code this run is 4000 + 301 = 4301. The new run must not come before it, so MAR1 of
// 1994 passes as the same day while FEB28 of 1994, code 4228, is refused.
const std::vector<TestRun> kOneRun = {{1994, 3, 1, 500, 2400, ""}};
constexpr int kCode1994 = 4000;  // (1994 - 1992) x 2000

// The tests put their own keys in front of `keys` to reach the field. `shown` has to be padded
// with blanks to the full width that is read back, so a character left over behind the text fails
// the case too.
struct TypedCase {
  const char* keys;
  const char* shown;
};

// Runs the keys after Space and returns what the field shows at row `row`, column 70.
std::string TypedAfter(const std::string& keys, int row, int width) {
  // A new session for every case, so that no typed key, stored run or screen content carries over
  // from the case before.
  Session s;
  EXPECT_FALSE(s.Start(kOneRun, " " + keys)) << keys;
  return s.Text(row, 70, width);
}

TEST(DateFieldTest, ShowsTheTitleAndTodayAsTheDefault) {
  Session s;
  // The day has to be set before Start, since the prompt is built from it. Tests that set no day
  // get the same default, 20 December 2026, and depend on it in what they expect.
  s.device.SetToday({2026, 12, 20});
  s.Start(kOneRun, " ");
  EXPECT_EQ(s.Text(34, 58, 15), "ENTER NEW DATA ");
  EXPECT_EQ(s.ColourAt(34, 58), 31);
  EXPECT_EQ(s.Text(36, 53, 14), "DATE (DEC 20)?");
  EXPECT_EQ(s.ColourAt(36, 53), 15);
  // The bracketed default, from the bracket in column 58 to the question mark in column 66, is in
  // colour 7. The prompt word before it and the typing place at column 70 are in colour 15.
  EXPECT_EQ(s.ColourAt(36, 58), 7);
  EXPECT_EQ(s.ColourAt(36, 66), 7);
  EXPECT_EQ(s.ColourAt(36, 70), 15);
}

TEST(DateFieldTest, ASingleDigitDefaultDayHasNoPadding) {
  Session s;
  s.device.SetToday({2026, 3, 5});
  s.Start(kOneRun, " ");
  // The prompt is one character shorter here, so the fourteenth character read is the blank behind
  // the question mark.
  EXPECT_EQ(s.Text(36, 53, 14), "DATE (MAR 5)? ");
}

TEST(DateFieldTest, KeyTable) {
  // A letter is taken only while the text can still become a month, so JE stays J. The blank comes
  // by itself after the third letter and goes with that letter on Bksp. Day digits are checked
  // against the month: FEB30 keeps the 3 and refuses the 0, while FEB29 passes because the year is
  // not known yet. A zero day can be typed; Enter is what refuses it. {Right} arrives as a zero
  // and an M, and the M begins a month, unlike the H of {Up}.
  const TypedCase cases[] = {
      {"J", "J     "},
      {"JUN", "JUN   "},
      {"JUL", "JUL   "},
      {"JAN", "JAN   "},
      {"MAR", "MAR   "},
      {"MAY", "MAY   "},
      {"APR", "APR   "},
      {"AUG", "AUG   "},
      {"SEP", "SEP   "},
      {"OCT", "OCT   "},
      {"NOV", "NOV   "},
      {"DEC", "DEC   "},
      {"FEB", "FEB   "},
      {"JE", "J     "},
      {"MO", "M     "},
      {"BQ", "      "},
      {"MARX", "MAR   "},
      {"MAR{Bksp}", "MA    "},
      {"MAR{Bksp}Y", "MAY   "},
      {"{Bksp}", "      "},
      {"MA{Bksp}", "M     "},
      {"MAR15", "MAR 15"},
      {"MAR155", "MAR 15"},
      {"MAR15X", "MAR 15"},
      {"5", "      "},
      {"MA5", "MA    "},
      {"FEB29", "FEB 29"},
      {"FEB30", "FEB 3 "},
      {"FEB3", "FEB 3 "},
      {"APR31", "APR 3 "},
      {"JUN31", "JUN 3 "},
      {"SEP31", "SEP 3 "},
      {"NOV31", "NOV 3 "},
      {"JAN31", "JAN 31"},
      {"DEC31", "DEC 31"},
      {"AUG32", "AUG 3 "},
      {"MAR05", "MAR 05"},
      {"MAR00", "MAR 00"},
      {"MAR4", "MAR 4 "},
      {"MAR40", "MAR 4 "},
      {"MAR15{Bksp}", "MAR 1 "},
      {"MAR15{Bksp}{Bksp}", "MAR   "},
      {"MAR15{Bksp}{Bksp}{Bksp}", "MA    "},
      {"mar1", "MAR 1 "},
      {"{Right}", "M     "},
      {"{Up}", "      "},
      {"MAR{Enter}", "MAR   "},
      {"MAR0{Enter}", "MAR 0 "},
      {"J{Enter}", "J     "},
      {"{Tab}{Space}", "      "},
  };
  for (const TypedCase& c : cases) EXPECT_EQ(TypedAfter(c.keys, 36, 6), c.shown) << c.keys;
}

TEST(DateFieldTest, AcceptsOnlyACompleteDateOrTheDefault) {
  struct Case {
    const char* keys;
    bool accepted;
    const char* row36;  // columns 53 to 60 once accepted
    // The date code before the year is known: month x 100 + day, so MAR 5 is 305 and the default
    // DEC 20 is 1220.
    int partial;
  } cases[] = {
      {"{Enter}", true, "DEC 20  ", 1220},
      {"MAR5{Enter}", true, "MAR 5   ", 305},
      {"MAR05{Enter}", true, "MAR 5   ", 305},
      {"FEB29{Enter}", true, "FEB 29  ", 229},
      {"MAR{Enter}", false, "", 0},
      {"MAR0{Enter}", false, "", 0},
      {"J{Enter}", false, "", 0},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(kOneRun, std::string(" ") + c.keys);
    // The year prompt on the next row is the sign that the date was accepted; after a refusal the
    // program is still in the date field.
    const bool year_prompt = s.Text(37, 53, 4) == "YEAR";
    EXPECT_EQ(year_prompt, c.accepted) << c.keys;
    if (!c.accepted) continue;
    EXPECT_EQ(s.Text(36, 53, 8), c.row36) << c.keys;
    EXPECT_EQ(s.ColourAt(36, 53), 7) << c.keys;
    // Columns 61 to 77 must be blank, which covers the end of the old prompt and the text typed at
    // column 70.
    EXPECT_EQ(s.Text(36, 61, 17), std::string(17, ' ')) << c.keys;
    // Index 1 is the new run, as the log's single run holds index 0.
    EXPECT_EQ(s.program.log.runs.date[1], c.partial) << c.keys;
  }
}

TEST(YearFieldTest, ShowsTheDefaultYear) {
  Session s;
  // MAR 15 lies before the device's 20 December 2026, so the default is that same year.
  s.Start(kOneRun, " MAR15{Enter}");
  EXPECT_EQ(s.Text(37, 53, 12), "YEAR (2026)?");
  EXPECT_EQ(s.ColourAt(37, 56), 15);
  EXPECT_EQ(s.ColourAt(37, 57), 7);
}

// A new run's date after today's month and day is last year's by default; today and the
// days before it are this year's. The edit screen's change keeps the run's own year.
TEST(YearFieldTest, ADateAfterTodayDefaultsToLastYear) {
  // An empty `date` takes today with Enter, and today is not after itself, hence 2027. DEC26 on 4
  // January compares as 1226 against 104, so it falls back to 2026.
  struct Case {
    CalendarDate today;
    const char* date;
    const char* prompt;
  } cases[] = {
      {{2027, 1, 4}, "DEC26", "YEAR (2026)?"},   {{2027, 1, 4}, "JAN5", "YEAR (2026)?"},
      {{2027, 1, 4}, "JAN4", "YEAR (2027)?"},    {{2027, 1, 4}, "JAN3", "YEAR (2027)?"},
      {{2027, 1, 4}, "", "YEAR (2027)?"},        {{2026, 12, 31}, "DEC31", "YEAR (2026)?"},
      {{2026, 12, 30}, "DEC31", "YEAR (2025)?"}, {{2026, 3, 1}, "FEB28", "YEAR (2026)?"},
      {{2026, 3, 1}, "MAR2", "YEAR (2025)?"},
  };
  for (const Case& c : cases) {
    Session s;
    s.device.SetToday(c.today);
    s.Start(kOneRun, std::string(" ") + c.date + "{Enter}");
    EXPECT_EQ(s.Text(37, 53, 12), c.prompt) << c.date << " on " << c.today.month << "/" << c.today.day;
  }
  // Taken with Enter: the December just past.
  Session taken;
  taken.device.SetToday({2027, 1, 4});
  taken.Start(kOneRun, " DEC26{Enter}{Enter}");
  EXPECT_EQ(taken.program.log.runs.date[1], (2026 - 1992) * 2000 + 1226);
  // A change of the last run (MAR 1, 1994) to a day after today's keeps 1994.
  Session changed;
  changed.device.SetToday({2027, 1, 4});
  changed.Start(kOneRun, "E{Enter}CDEC26{Enter}");
  EXPECT_EQ(changed.Text(37, 53, 12), "YEAR (1994)?");
}

TEST(YearFieldTest, KeyTable) {
  // The first digit must be 1 or 2, and the second must complete 19 or 20; the last two are free.
  // So 18 stays 1, 21 stays 2, and 209 is kept. Enter with fewer than four digits leaves the text
  // as it is. The M that {Right} sends is refused here, and the 2 after it is typed normally.
  const TypedCase cases[] = {
      {"1", "1   "},
      {"2", "2   "},
      {"3", "    "},
      {"0", "    "},
      {"21", "2   "},
      {"20", "20  "},
      {"18", "1   "},
      {"19", "19  "},
      {"198", "19  "},
      {"199", "199 "},
      {"1994", "1994"},
      {"19945", "1994"},
      {"2009", "2009"},
      {"209", "209 "},
      {"2099", "2099"},
      {"1994{Bksp}", "199 "},
      {"1994{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}", "    "},
      {"199{Enter}", "199 "},
      {"X1", "1   "},
      {"{Right}2", "2   "},
  };
  for (const TypedCase& c : cases)
    EXPECT_EQ(TypedAfter(std::string("MAR15{Enter}") + c.keys, 37, 4), c.shown) << c.keys;
}

// The date must keep the log in order (not before the last run), be a real day, and lie
// within what the run file can hold.
TEST(YearFieldTest, AcceptsOnlyDatesInOrderThatTheFileCanHold) {
  // The upper limit falls inside a year: JAN1 of 2098 is 106 x 2000 + 101 = 212101 and passes,
  // DEC31 of 2098 is 213231 and does not. A check of the year alone would get one of the two
  // wrong. The last case takes both defaults.
  struct Case {
    const char* keys;
    bool accepted;
  } cases[] = {
      {"FEB28{Enter}1994{Enter}", false}, {"MAR1{Enter}1994{Enter}", true},
      {"MAR2{Enter}1994{Enter}", true},   {"JAN1{Enter}1995{Enter}", true},
      {"MAR1{Enter}1993{Enter}", false},  {"FEB29{Enter}1996{Enter}", true},
      {"FEB29{Enter}1995{Enter}", false}, {"FEB29{Enter}2024{Enter}", true},
      {"FEB29{Enter}2025{Enter}", false}, {"JAN1{Enter}2098{Enter}", true},
      {"DEC31{Enter}2098{Enter}", false}, {"JAN1{Enter}2099{Enter}", false},
      {"{Enter}{Enter}", true},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(kOneRun, std::string(" ") + c.keys);
    EXPECT_EQ(s.Text(37, 53, 6) == "MILES ", c.accepted) << c.keys;
  }
}

TEST(YearFieldTest, TheYearsBefore1992AreRefusedEvenInAnEmptyLog) {
  // With no earlier run the order rule cannot refuse anything, so this isolates the lower limit.
  // JAN1 of 1992 has the code 101; the same day of 1991 would come out at 101 - 2000, below zero.
  for (const char* year : {"1990", "1991", "1992"}) {
    Session s;
    s.Start({}, std::string(" JAN1{Enter}") + year + "{Enter}");
    EXPECT_EQ(s.Text(37, 53, 6) == "MILES ", std::string(year) == "1992") << year;
  }
}

TEST(YearFieldTest, ARefusedYearStaysForCorrection) {
  const auto refused = After(kOneRun, " FEB28{Enter}1994{Enter}");
  EXPECT_EQ(refused->Text(37, 53, 4), "YEAR");
  EXPECT_EQ(refused->Text(37, 70, 4), "1994");
  // Bksp takes the 4 off the refused 1994 and the 5 makes it 1995, which is after the last run: 3
  // x 2000 + 228 = 6228.
  const auto corrected = After(kOneRun, " FEB28{Enter}1994{Enter}{Bksp}5{Enter}");
  EXPECT_EQ(corrected->Text(37, 53, 6), "MILES ");
  EXPECT_EQ(corrected->program.log.runs.date[1], 3 * 2000 + 228);
}

TEST(YearFieldTest, TheAcceptedYearFollowsTheDay) {
  Session s;
  s.Start(kOneRun, " MAR5{Enter}1994{Enter}");
  // The 25 characters cover the row from column 53 to 77, so the test also fails if any of the
  // typed date is left at column 70.
  EXPECT_EQ(s.Text(36, 53, 25), "MAR 5, 1994              ");
  EXPECT_EQ(s.ColourAt(36, 58), 7);
  Session t;
  t.Start(kOneRun, " MAR15{Enter}1994{Enter}");
  EXPECT_EQ(t.Text(36, 53, 25), "MAR 15, 1994             ");
  EXPECT_EQ(t.program.log.runs.date[1], kCode1994 + 315);
}

TEST(DistanceFieldTest, PromptShowsTheLastRunsDistance) {
  Session s;
  // Distances are held in hundredths of a mile: 1311 is shown as 13.11. The two Enters take the
  // default date and year.
  s.Start({{1994, 3, 1, 1311, 5400, ""}}, " {Enter}{Enter}");
  EXPECT_EQ(s.Text(37, 53, 14), "MILES (13.11)?");
  EXPECT_EQ(s.Text(37, 59, 1), "(");
  EXPECT_EQ(s.ColourAt(37, 59), 7);
  Session t;
  t.Start(kOneRun, " {Enter}{Enter}");
  EXPECT_EQ(t.Text(37, 53, 13), "MILES (5.00)?");
  EXPECT_EQ(t.Text(36, 53, 13), "DEC 20, 2026 ");
}

TEST(DistanceFieldTest, KeyTable) {
  // Whole miles fill columns 70 and 71 from the right, the point stands in column 72 and two
  // decimals follow. A single 1 therefore shows in column 71 and moves left when the 2 arrives. A
  // point needs a digit before it, so .5 becomes 5, and a leading zero gives way to the next
  // digit, so 05 becomes 5 as well.
  const TypedCase cases[] = {
      {"", "     "},
      {"1", " 1   "},
      {"12", "12   "},
      {"123", "12   "},
      {"12.", "12.  "},
      {"12.3", "12.3 "},
      {"12.34", "12.34"},
      {"12.345", "12.34"},
      {"12.34{Bksp}", "12.3 "},
      {"12.34{Bksp}{Bksp}", "12.  "},
      {"12.34{Bksp}{Bksp}{Bksp}", "12   "},
      {"12.34{Bksp}{Bksp}{Bksp}{Bksp}", " 1   "},
      {"12.34{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}", "     "},
      {"0.5", " 0.5 "},
      {".5", " 5   "},
      {"1..5", " 1.5 "},
      {"05", " 5   "},
      {"{Bksp}", "     "},
      {"X", "     "},
      {"K", "     "},
      {"{Down}", "     "},
      {"9.9.", " 9.9 "},
  };
  for (const TypedCase& c : cases)
    EXPECT_EQ(TypedAfter(std::string("MAR1{Enter}1994{Enter}") + c.keys, 37, 5), c.shown) << c.keys;
}

TEST(DistanceFieldTest, EnterAndTheShortcutsAccept) {
  // H and M store fixed distances and drop what was typed, as 12.3M shows. K converts the typed
  // kilometres and rounds to the nearest hundredth: 5 km is 3.107 miles, stored as 311. K on an
  // empty field does nothing, so the Enter after it takes the default, as it does for a typed
  // zero. The arrows act through their second byte: {Up} is H, {Right} is M and {Left} is K.
  struct Case {
    const char* keys;
    int hundredths;
    const char* shown;  // row 37 from column 53
  } cases[] = {
      {"{Enter}", 500, "5.00 MILES"},
      {"0.5{Enter}", 50, "0.50 MILES"},
      {"12.34{Enter}", 1234, "12.34 MILES"},
      {"0.{Enter}", 500, "5.00 MILES"},
      {"H", 1311, "13.11 MILES"},
      {"12.3M", 2622, "26.22 MILES"},
      {"10K", 621, "6.21 MILES"},
      {"5K", 311, "3.11 MILES"},
      {"21.1K", 1311, "13.11 MILES"},
      {"42.2K", 2622, "26.22 MILES"},
      {"0.01K", 1, "0.01 MILES"},
      {"99.99K", 6213, "62.13 MILES"},
      {"K{Enter}", 500, "5.00 MILES"},
      {"{Up}", 1311, "13.11 MILES"},
      {"{Right}", 2622, "26.22 MILES"},
      {"10{Left}", 621, "6.21 MILES"},
      {"h", 1311, "13.11 MILES"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(kOneRun, std::string(" MAR1{Enter}1994{Enter}") + c.keys);
    EXPECT_EQ(s.program.log.runs.distance[1], c.hundredths) << c.keys;
    // The expected text is padded to the 25 columns, so remains of the longer prompt or of the
    // typed digits are caught.
    EXPECT_EQ(s.Text(37, 53, 25), (std::string(c.shown) + std::string(25, ' ')).substr(0, 25)) << c.keys;
    EXPECT_EQ(s.ColourAt(37, 53), 7) << c.keys;
    EXPECT_EQ(s.Text(38, 53, 5), "TIME ") << c.keys;
  }
}

TEST(DistanceFieldTest, TheFirstRunDefaultsToThreeMiles) {
  EXPECT_EQ(After({}, " MAR1{Enter}1994{Enter}")->Text(37, 53, 13), "MILES (3.00)?");
  // In an empty log the new run goes to index 0, not 1 as in the tests on kOneRun.
  EXPECT_EQ(After({}, " MAR1{Enter}1994{Enter}{Enter}")->program.log.runs.distance[0], 300);
}

TEST(TimeFieldTest, KeyTable) {
  // Digits enter at the right and push the others left, with the colons placed by position: 123 is
  // 1:23 and 12345 is 1:23:45. A fifth digit is refused when it would make nine hours, so 90000
  // stays 90:00, and a sixth is refused too. 8:99:99 can be typed, because minutes and seconds are
  // not checked before Enter.
  const TypedCase cases[] = {
      {"", "       "},     {"5", "      5"},        {"12", "     12"},         {"123", "   1:23"},
      {"1234", "  12:34"}, {"12345", "1:23:45"},    {"123456", "1:23:45"},     {"2430", "  24:30"},
      {"9000", "  90:00"}, {"90000", "  90:00"},    {"9000{Bksp}", "   9:00"}, {"12345{Bksp}", "  12:34"},
      {"100", "   1:00"},  {"5{Bksp}", "       "},  {"{Bksp}", "       "},     {"89999", "8:99:99"},
      {"a:1", "      1"},  {"{Right}7", "      7"},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(TypedAfter(std::string("MAR1{Enter}1994{Enter}3{Enter}") + c.keys, 38, 7), c.shown) << c.keys;
  }
}

// With 3.00 miles a pace of 4:00 a mile is 12:00; the pace must be slower.
TEST(TimeFieldTest, EnterChecksTimePaceAndTheSixties) {
  // The pace check works on the exact distance. At 4:00 a mile, 6.12 miles take 1468.8 seconds, so
  // 24:30 (1470) is slower and passes; 6.13 miles take 1471.2, so the same time is refused. 60:00
  // and 23:60 fail on the sixties although their pace is slow enough. One hour has to be typed as
  // 10000.
  struct Case {
    const char* distance;
    const char* keys;
    int stored;  // 0: refused
    // A one-digit minute keeps the blank of its missing tens place, hence the space in " 5:07"; a
    // time with hours starts directly with the hour.
    const char* shown;
  } cases[] = {
      {"3", "1200{Enter}", 0, ""},
      {"3", "1201{Enter}", 721, "12:01"},
      {"6.12", "2430{Enter}", 1470, "24:30"},
      {"6.13", "2430{Enter}", 0, ""},
      {"3", "10000{Enter}", 3600, "1:00:00"},
      {"3", "5959{Enter}", 3599, "59:59"},
      {"3", "6000{Enter}", 0, ""},
      {"3", "2360{Enter}", 0, ""},
      {"3", "9000{Enter}", 0, ""},
      {"3", "{Enter}", 0, ""},
      {"3", "85959{Enter}", 32399, "8:59:59"},
      {"3", "10203{Enter}", 3723, "1:02:03"},
      {"3", "2507{Enter}", 1507, "25:07"},
      {"0.5", "507{Enter}", 307, " 5:07"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(kOneRun, std::string(" MAR1{Enter}1994{Enter}") + c.distance + "{Enter}" + c.keys);
    const bool accepted = s.Text(39, 53, 5) == "RACE ";
    EXPECT_EQ(accepted, c.stored != 0) << c.distance << " " << c.keys;
    if (!accepted) {
      EXPECT_EQ(s.Text(38, 53, 5), "TIME ") << c.keys;
      continue;
    }
    EXPECT_EQ(s.program.log.runs.time[1], c.stored) << c.keys;
    EXPECT_EQ(s.Text(38, 53, 25), (std::string(c.shown) + std::string(25, ' ')).substr(0, 25)) << c.keys;
  }
}

TEST(TimeFieldTest, ARefusedTimeCanBeCorrected) {
  const std::string keys = " MAR1{Enter}1994{Enter}3{Enter}1200{Enter}";
  EXPECT_EQ(After(kOneRun, keys)->Text(38, 70, 7), "  12:00");
  // Unlike the refused default, a refused typed time stays. Bksp turns 12:00 into 1:20 and the 1
  // then gives 12:01, which is 721 seconds.
  EXPECT_EQ(After(kOneRun, keys + "{Bksp}1{Enter}")->program.log.runs.time[1], 721);
}

// The 1-second default of a new run never passes; refusing it leaves the field empty, so
// the next digit starts a new time.
TEST(TimeFieldTest, TheNewRunDefaultIsRefusedAndLeavesNothingBehind) {
  const std::string keys = " MAR1{Enter}1994{Enter}3{Enter}";
  EXPECT_EQ(After(kOneRun, keys)->Text(38, 53, 12), "TIME (0:01)?");
  const auto refused = After(kOneRun, keys + "{Enter}");
  EXPECT_EQ(refused->Text(38, 70, 7), "       ");
  EXPECT_EQ(refused->Text(39, 53, 25), "4:00 A MILE OR FASTER    ");  // no race prompt, the reason
  // If the refused 1 second were still in the field, the 5 would join it and show 15.
  EXPECT_EQ(After(kOneRun, keys + "{Enter}5")->Text(38, 70, 7), "      5");
}

TEST(RaceFieldTest, PromptAndDescriptionEditor) {
  // The first key answers the race prompt: X and the P of {Down} are ignored there, and Y opens
  // the description. That field turns letters into capitals and stops at 19 characters. It accepts
  // any letter, so the H of {Up} lands in the text, and Bksp on an empty description does not lead
  // back to the prompt.
  const TypedCase cases[] = {
      {"Y", "                   "},
      {"Yboston 10k", "BOSTON 10K         "},
      {"Y12345678901234567890", "1234567890123456789"},
      {"Y{Bksp}", "                   "},
      {"YAB{Bksp}", "A                  "},
      {"Y{Up}~", "H~                 "},
      {"YA\x7F\x1FZ", "AZ                 "},  // delete and the other control codes are refused
      {"X{Down}Y", "                   "},
  };
  for (const TypedCase& c : cases) {
    Session s;
    s.Start(kOneRun, std::string(" MAR1{Enter}1994{Enter}3{Enter}2000{Enter}") + c.keys);
    EXPECT_EQ(s.Text(39, 53, 6), "DESC? ") << c.keys;
    EXPECT_EQ(s.Text(39, 59, 19), c.shown) << c.keys;
    EXPECT_EQ(s.ColourAt(39, 53), 15) << c.keys;
  }
  Session s;
  s.Start(kOneRun, " MAR1{Enter}1994{Enter}3{Enter}2000{Enter}");
  EXPECT_EQ(s.Text(39, 53, 26), "RACE (NO)?                ");
  EXPECT_EQ(s.ColourAt(39, 53), 15);
  EXPECT_EQ(s.ColourAt(39, 58), 7);
}

}  // namespace
}  // namespace pacery
