// Distance and time of an entry. The distance is typed in hundredths of a mile behind a
// picture that grows with its stage (whole miles, point, tenths, hundredths), with H, M and
// K for a half marathon, a marathon and kilometres; the time as h:mm:ss with the digits
// coming in from the right like a stopwatch, refused at 4:00 a mile or faster.
#include <cmath>
#include <string>

#include "entry/entry_fields.h"
#include "screens/distance_typing.h"
#include "store/format.h"
#include "store/run_checks.h"
#include "store/units.h"

namespace pacery {

namespace {

constexpr int kDistanceWidth = 5;
constexpr int kTimeWidth = 7;
constexpr int kDefaultDistance = 300;
constexpr int kDefaultTime = 1;
constexpr int kAcceptedDistanceBlanks = 14;
constexpr int kTimeRowBlanks = 25;

// The stopwatch: minutes and seconds are two-digit counters while typing.
struct Stopwatch {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;

  int Sum() const { return hours + minutes + seconds; }
  int TotalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

int DefaultDistance(Entry& entry) {
  const RunTable& runs = entry.log().runs;
  switch (entry.mode) {
    case Mode::Change:
      return runs.distance[entry.q];
    case Mode::Insertion:
      return kDefaultDistance;
    default:
      return entry.q > 0 ? runs.distance[entry.q - 1] : kDefaultDistance;
  }
}

int DefaultTime(Entry& entry) {
  return entry.mode == Mode::Change ? entry.log().runs.time[entry.q] : kDefaultTime;
}

// Right behind the last figure typed; before the first, where the first whole mile will show.
int DistanceCursorColumn(std::string_view typed) {
  if (typed.empty()) return kTypedColumn + 1;
  return BehindTyped(typed.substr(0, typed.find_last_not_of(' ') + 1));
}

// "1:02:03" from an hour on, else " 5:07" or "25:30", for the prompt and the accepted time.
std::string DefaultTimeText(int t) {
  const std::string time = t >= 3600 ? HoursField(t) : ShortNumber(t / 60) + ":" + TwoDigits(t % 60);
  return "(" + time + ")?";
}

std::string AcceptedTimeText(int t) {
  return t >= 3600 ? HoursField(t) : FormatMask("##", t / 60) + ":" + TwoDigits(t % 60);
}

// The typed digits standing right-aligned in seven places: 5, 12, 1:23, 12:34, 1:23:45.
std::string TypedTime(const Stopwatch& w) {
  if (w.Sum() == 0) return {};
  const bool has_minutes = w.hours + w.minutes > 0;
  std::string text = w.hours > 0 ? FormatMask("#", w.hours) + ":" + TwoDigits(w.minutes)
                                 : "  " + (w.minutes > 0 ? FormatMask("##", w.minutes) : std::string("  "));
  text += has_minutes ? ":" : " ";
  text += has_minutes && w.seconds < 10 ? TwoDigits(w.seconds) : FormatMask("##", w.seconds);
  return text;
}

// A digit that would make ten hours or more is refused, a failure saying so.
Status TypeTimeDigit(Stopwatch& w, int d) {
  if (w.hours != 0 || w.minutes >= 90) return Status::Failure(std::string(kTooLongFault));
  w.hours = w.minutes / 10;
  w.minutes = (w.minutes * 10 + w.seconds / 10) % 100;
  w.seconds = (w.seconds * 10 + d) % 100;
  return {};
}

void BackspaceTime(Stopwatch& w) {
  const int t1 = (w.hours % 10) * 100 + w.minutes;
  const int t2 = (t1 % 10) * 100 + w.seconds;
  w.hours /= 10;
  w.minutes = t1 / 10;
  w.seconds = t2 / 10;
}

Stopwatch StopwatchOf(int t) { return {t / 3600, (t % 3600) / 60, t % 60}; }

// Whether the stopwatch will do over d hundredths, or why not: real minutes and seconds,
// and a time the log takes.
Status StopwatchFits(const Stopwatch& w, int d, Units units) {
  if (w.minutes >= 60) return Status::Failure("MINUTES MUST BE BELOW 60");
  if (w.seconds >= 60) return Status::Failure("SECONDS MUST BE BELOW 60");
  return CheckTime(w.TotalSeconds(), d, units);
}

}  // namespace

bool DistanceField(Entry& entry) {
  Console& console = entry.console();
  const int fallback = DefaultDistance(entry);
  const Units units = entry.program.units;
  const std::string unit_name(UnitsName(units));
  ShowPrompt(console, kDistanceRow, unit_name + " ", "(" + ShortDistanceText(fallback, units) + ")?");
  // A bare Enter takes the default, provided it is a distance the field itself could have stored.
  DistanceTyping typing(
      {.starts_empty = true, .fallback = DistanceFits(fallback) ? fallback : 0, .units = units});
  for (;;) {
    const std::string typed = typing.Shown();
    ShowTyped(console, kDistanceRow, typed, kDistanceWidth);
    const Key key = ReadUpperKey(entry.program, kDistanceRow, DistanceCursorColumn(typed));
    if (key == keys::kEsc) return Abandon(entry);
    if (typing.Type(key) == KeyResult::Accept) {
      const int accepted = typing.Distance();
      entry.log().runs.distance[entry.WorkingSlot()] = static_cast<std::int16_t>(accepted);
      entry.millimetres = typing.ExactMillimetres();
      // The blanks cover the prompt, whichever unit's name stood in it.
      const std::size_t blanks = kAcceptedDistanceBlanks + UnitsName(Units::Miles).size() - unit_name.size();
      console.WriteAt(kDistanceRow, kStatusTextColumn, kNormalColour,
                      ShortDistanceText(accepted, units) + " " + unit_name + std::string(blanks, ' '));
      return true;
    }
    // Enter on nothing typed is refused only for a default the log cannot take (from
    // another program's file); on kilometres typed, for more than the log takes.
    if (key == keys::kEnter && typing.Distance() == 0) {
      ShowRefusal(entry.program, kDistanceRow + 1, CheckDistance(fallback, units).Reason());
    } else if (!typing.Refusal().ok()) {
      ShowRefusal(entry.program, kDistanceRow + 1, typing.Refusal().Reason());
    }
  }
}

bool TimeField(Entry& entry) {
  Console& console = entry.console();
  const int fallback = DefaultTime(entry);
  ShowPrompt(console, kTimeRow, "TIME ", DefaultTimeText(fallback));
  Stopwatch typed;
  for (;;) {
    ShowTyped(console, kTimeRow, TypedTime(typed), kTimeWidth);
    // The digits come in from the right, so the cursor stands behind the field.
    const char c = TypedCharacter(entry.program.keyboard().WaitKeyAt(kTimeRow, kTypedColumn + kTimeWidth));
    if (c == keys::kEsc) return Abandon(entry);
    if (c == keys::kEnter) {
      // A refused default leaves the field as it was, so the next digit starts afresh.
      const Stopwatch candidate = typed.Sum() == 0 ? StopwatchOf(fallback) : typed;
      const int distance = entry.log().runs.distance[entry.WorkingSlot()];
      if (const Status fits = StopwatchFits(candidate, distance, entry.program.units); !fits.ok()) {
        ShowRefusal(entry.program, kTimeRow + 1, fits.Reason());
        continue;
      }
      const int t = candidate.TotalSeconds();
      entry.log().runs.time[entry.WorkingSlot()] = static_cast<std::int16_t>(t);
      console.WriteAt(kTimeRow, kStatusTextColumn, kNormalColour, std::string(kTimeRowBlanks, ' '));
      console.WriteAt(kTimeRow, kStatusTextColumn, kNormalColour, AcceptedTimeText(t));
      return true;
    }
    if (c >= '0' && c <= '9') {
      if (const Status taken = TypeTimeDigit(typed, c - '0'); !taken.ok())
        ShowRefusal(entry.program, kTimeRow + 1, taken.Reason());
    }
    if (c == keys::kBackspace) BackspaceTime(typed);
  }
}

}  // namespace pacery
