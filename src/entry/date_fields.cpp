// The date of an entry in two fields. The date field takes the month by the letters of its
// name and the day digits ("MAR 15", a blank after the third letter) and stores the partial
// code month x 100 + day; the year field completes the DateCode and keeps the log in date
// order. Only days that exist and that the run file can hold are accepted.
#include <string>

#include "entry/entry_fields.h"
#include "store/dates.h"
#include "store/format.h"

namespace pacery {

namespace {

constexpr int kDateWidth = 6;
constexpr int kYearWidth = 4;
constexpr int kMonthLetters = 3;
constexpr std::size_t kDayStart = kMonthLetters + 1;  // the text length once a month is complete
constexpr int kAcceptedBlanks = 20;
constexpr int kDateAfterShortDay = 58;
constexpr std::string_view kWholeDate = "TYPE THE WHOLE DATE";

struct MonthDay {
  int month = 0;
  int day = 0;
};

// What the date field holds while the runner types.
struct DateTyping {
  std::string text;
  int month = 0;
  int day = 0;
};

struct YearTyping {
  std::string text;
  int value = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitOf(char c) { return c - '0'; }

// A new run (or a date alone) defaults to today; a change or an insertion to run q (the run
// as it was, or the one the new run goes ahead of).
std::int32_t DefaultCode(Entry& entry) {
  if (!entry.ChangesOldRun()) {
    const CalendarDate today = entry.program.io.SystemDate();
    return MakeDateCode(today.year, today.month, today.day);
  }
  return entry.log().runs.date[entry.q];
}

// The month whose name the text would begin, or 0 for none.
int MonthStartingWith(std::string_view prefix) {
  for (int month = 1; month <= 12; ++month) {
    if (MonthNames[month].starts_with(prefix)) return month;
  }
  return 0;
}

void TypeMonthLetter(DateTyping& typing, char letter) {
  if (typing.text.size() >= kMonthLetters) return;
  const std::string candidate = typing.text + letter;
  const int month = MonthStartingWith(candidate);
  if (month == 0) return;
  typing.text = candidate;
  if (typing.text.size() == kMonthLetters) {
    typing.month = month;
    typing.text += ' ';
  }
}

std::string NoSuchDay(int month, int day) {
  return std::string(MonthName(month)) + " HAS NO DAY " + std::to_string(day);
}

// A day digit counts only while it keeps a day the month can have (29 February always, the
// year is not known yet); "MAR 00" stands as typed and Enter refuses it. A digit that would
// make no day is refused, a failure saying why; a digit with no place to go says nothing.
Status TypeDayDigit(DateTyping& typing, int digit) {
  const std::size_t length = typing.text.size();
  if (length != kDayStart && length != kDayStart + 1) return {};
  const int w = typing.day * 10 + digit;
  const bool fits = w <= MonthDays[typing.month] || (w == 29 && typing.month == 2);
  if (!fits) return Status::Failure(NoSuchDay(typing.month, w));
  typing.text += static_cast<char>('0' + digit);
  typing.day = w;
  return {};
}

void BackspaceDate(DateTyping& typing) {
  const std::size_t length = typing.text.size();
  if (length == 0) return;
  if (length > kDayStart) {
    typing.day /= 10;
    typing.text.pop_back();
  } else if (length == kDayStart) {
    typing.text.resize(kMonthLetters - 1);
    typing.month = 0;
  } else {
    typing.text.pop_back();
  }
}

// The date Enter accepts: the default on an empty field, else a complete month and day.
bool AcceptedDate(const DateTyping& typing, MonthDay fallback, MonthDay& date) {
  if (typing.text.empty()) {
    date = fallback;
    return true;
  }
  if (typing.text.size() <= kDayStart || typing.day == 0) return false;
  date = {typing.month, typing.day};
  return true;
}

void TypeYearDigit(YearTyping& typing, char c) {
  const int d = DigitOf(c);
  bool fits = false;
  switch (typing.text.size()) {
    case 0:
      fits = d == 1 || d == 2;
      break;
    case 1:
      fits = (typing.value == 1 && d == 9) || (typing.value == 2 && d == 0);
      break;
    case 2:
      fits = typing.value == 20 || d == 9;
      break;
    case 3:
      fits = true;
      break;
    default:
      break;
  }
  if (!fits) return;
  typing.text += c;
  typing.value = typing.value * 10 + d;
}

std::string NotBefore(std::int32_t code) { return "NOT BEFORE " + LongDate(code); }
std::string NotAfter(std::int32_t code) { return "NOT AFTER " + LongDate(code); }

// Why a date the file cannot hold will not do.
std::string UnstorableDateFault(int year, int month, int day) {
  if (year < kFirstYear) return NotBefore(MakeDateCode(kFirstYear, 1, 1));
  if (month == 2 && day == 29) return std::to_string(year) + " HAS NO FEB 29";
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return NoSuchDay(month, day);
  return NotAfter(LastStorableDateCode());
}

// Whether the complete date will do, or why not: it must be a real day the file can hold
// and keep the log in order, not before the run ahead of it and not after the run that
// follows (during a change the run as it was is run q, so the following run is q + 1; an
// insertion goes ahead of run q).
Status DateFits(Entry& entry, int year, std::int32_t partial) {
  const int month = partial / 100;
  const int day = partial % 100;
  if (!IsStorableDate(year, month, day)) return Status::Failure(UnstorableDateFault(year, month, day));
  const std::int32_t candidate = MakeDateCode(year, month, day);
  const RunTable& runs = entry.log().runs;
  const int q = entry.q;
  if (q > 0 && candidate < runs.date[q - 1]) return Status::Failure(NotBefore(runs.date[q - 1]));
  const bool changes_last_run = entry.mode == Mode::Change && q == entry.log().LastRun;
  const int following = entry.mode == Mode::Change ? q + 1 : q;
  if (entry.ChangesOldRun() && !changes_last_run && candidate > runs.date[following]) {
    return Status::Failure(NotAfter(runs.date[following]));
  }
  return {};
}

void ShowAcceptedDate(Console& console, MonthDay date) {
  console.WriteAt(
      kDateRow, kStatusTextColumn, kNormalColour,
      std::string(MonthName(date.month)) + " " + ShortNumber(date.day) + std::string(kAcceptedBlanks, ' '));
}

void ShowAcceptedYear(Console& console, int day, int year) {
  const int column = day < 10 ? kDateAfterShortDay : kDateAfterShortDay + 1;
  console.WriteAt(kDateRow, column, kNormalColour, "," + PlainNumber(year));
  console.WriteAt(kYearRow, kStatusTextColumn, kNormalColour, std::string(kAcceptedBlanks, ' '));
}

}  // namespace

bool DateField(Entry& entry) {
  Console& console = entry.console();
  const std::int32_t default_code = DefaultCode(entry);
  const MonthDay fallback{MonthOf(default_code), DayOf(default_code)};
  ShowPrompt(console, kDateRow, "DATE ",
             "(" + std::string(MonthName(fallback.month)) + " " + ShortNumber(fallback.day) + ")?");
  DateTyping typing;
  for (;;) {
    ShowTyped(console, kDateRow, typing.text, kDateWidth);
    const char c = TypedCharacter(ReadUpperKey(entry.program, kDateRow, BehindTyped(typing.text)));
    MonthDay date;
    if (c == keys::kEsc) return Abandon(entry);
    if (c == keys::kEnter && AcceptedDate(typing, fallback, date)) {
      entry.log().runs.date[entry.WorkingSlot()] = date.month * 100 + date.day;
      ShowAcceptedDate(console, date);
      return true;
    }
    // Day 0 is typed, but it is no day.
    if (c == keys::kEnter) {
      ShowRefusal(entry.program, kDateRow + 1,
                  typing.text.size() > kDayStart ? NoSuchDay(typing.month, typing.day) : kWholeDate);
    }
    if (c == keys::kBackspace) BackspaceDate(typing);
    if (c >= 'A' && c <= 'Z') TypeMonthLetter(typing, c);
    if (IsDigit(c)) {
      if (const Status typed = TypeDayDigit(typing, DigitOf(c)); !typed.ok()) {
        ShowRefusal(entry.program, kDateRow + 1, typed.Reason());
      }
    }
  }
}

// The year Enter takes: the default date's, but for a new run a day after today's month
// and day is last year's (DEC 26 typed on 4 January is the December just past).
int DefaultYear(Entry& entry, std::int32_t partial) {
  const int year = YearOf(DefaultCode(entry));
  if (entry.ChangesOldRun()) return year;
  const CalendarDate today = entry.program.io.SystemDate();
  return partial > today.month * 100 + today.day ? year - 1 : year;
}

bool YearField(Entry& entry) {
  Console& console = entry.console();
  const std::int32_t partial = entry.log().runs.date[entry.WorkingSlot()];
  const int default_year = DefaultYear(entry, partial);
  ShowPrompt(console, kYearRow, "YEAR", FormatMask(" (####)?", default_year));
  YearTyping typing;
  for (;;) {
    ShowTyped(console, kYearRow, typing.text, kYearWidth);
    const char c = TypedCharacter(ReadUpperKey(entry.program, kYearRow, BehindTyped(typing.text)));
    if (c == keys::kEsc) return Abandon(entry);
    if (c == keys::kEnter && (typing.text.empty() || typing.text.size() == kYearWidth)) {
      const int year = typing.text.empty() ? default_year : typing.value;
      if (const Status fits = DateFits(entry, year, partial); !fits.ok()) {
        ShowRefusal(entry.program, kYearRow + 1, fits.Reason());
        continue;
      }
      entry.log().runs.date[entry.WorkingSlot()] = MakeDateCode(year, partial / 100, partial % 100);
      ShowAcceptedYear(console, partial % 100, year);
      return true;
    }
    if (c == keys::kEnter) ShowRefusal(entry.program, kYearRow + 1, kWholeYear);
    if (c == keys::kBackspace && !typing.text.empty()) {
      typing.value /= 10;
      typing.text.pop_back();
    }
    if (IsDigit(c)) TypeYearDigit(typing, c);
  }
}

}  // namespace pacery
