// The last field of an entry: was the run a race, and if so its description (upper case,
// at most 19 characters of codes 32 to 126; 127 is the delete control code). A run is saved as a race exactly
// when its description holds something other than blanks.
#include <string>

#include "entry/entry_fields.h"
#include "store/tables.h"

namespace pacery {

namespace {

constexpr int kFirstDescriptionCode = 32;
constexpr int kLastDescriptionCode = 126;
constexpr std::string_view kRaceTableFull = " RACE TABLE FULL";

// The description as the race file gives it back: trailing blanks are of no account, and a
// description of blanks only would read as the end of the races, so it counts as none.
std::string Trimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Yes starts the description afresh; Keep (Enter on a race) starts from the stored one.
enum class Answer { Yes, Keep, No, Abandoned };

// A run not yet a race cannot become one when every race slot is taken; the prompt says so.
Answer AskRace(Entry& entry, int race_slot) {
  Console& console = entry.console();
  const bool table_full = race_slot < 0 && entry.log().RacesFull();
  ShowPrompt(console, kRaceRow, "RACE ", race_slot >= 0 ? "(YES)?" : "(NO)?");
  const int answer_column = console.CursorColumn();
  if (table_full) console.WriteText(kRaceTableFull);
  for (;;) {
    // An extended key is none of the answers.
    const Key key = UpperCase(entry.program.keyboard().WaitKeyAt(kRaceRow, answer_column));
    if (key.IsExtended()) continue;
    switch (key.Character()) {
      case keys::kEsc:
        return Answer::Abandoned;
      case keys::kEnter:
        return race_slot >= 0 ? Answer::Keep : Answer::No;
      case 'Y':
        if (!table_full) return Answer::Yes;
        break;
      case 'N':
        return Answer::No;
      default:
        break;
    }
  }
}

bool EditDescription(Entry& entry, std::string& description) {
  Console& console = entry.console();
  console.WriteAt(kRaceRow, kStatusTextColumn, kBrightColour, "DESC? ");
  for (;;) {
    std::string shown = description;
    shown.resize(kDescriptionLength, ' ');
    console.WriteAt(kRaceRow, kDescriptionColumn, kBrightColour, shown);
    const char c = TypedCharacter(
        ReadUpperKey(entry.program, kRaceRow, kDescriptionColumn + static_cast<int>(description.size())));
    const int code = static_cast<unsigned char>(c);
    if (c == keys::kEnter) return true;
    if (c == keys::kEsc) return Abandon(entry);
    if (c == keys::kBackspace && !description.empty()) description.pop_back();
    if (code >= kFirstDescriptionCode && code <= kLastDescriptionCode &&
        description.size() < static_cast<std::size_t>(kDescriptionLength)) {
      description += c;
    }
  }
}

}  // namespace

bool RaceField(Entry& entry, RaceAnswer& answer) {
  const int race_slot = entry.mode == Mode::Change ? RaceOfRun(entry.log(), entry.q) : -1;
  answer.description.clear();
  const Answer said = AskRace(entry, race_slot);
  if (said == Answer::Abandoned) return false;
  if (said == Answer::No) return true;
  std::string description;
  if (said == Answer::Keep) description = entry.log().races.description[race_slot];
  if (!EditDescription(entry, description)) return false;
  answer.description = Trimmed(description);
  return true;
}

}  // namespace pacery
