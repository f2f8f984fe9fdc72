// Finding runs by their words: `/` asks for a text and moves the list to the next run whose
// name, note or race description holds it, whatever the case and the accents; `n` finds the
// next one. The runs' words are folded once and kept, so that every search after the first
// reads only what changed since.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/keyboard.h"
#include "store/tables.h"

namespace pacery {

struct Program;

class RunSearch {
 public:
  // Sets the text to look for; an empty one finds nothing.
  void SetText(std::string_view utf8);
  const std::string& Text() const { return text_; }
  // The first run after `after` (from the first run again past the last) that holds the
  // text; -1 when none does.
  int FindNext(const Log& log, int after);
  // How many runs hold the text, and which of them the last FindNext found (from 1).
  int Matches() const { return matches_; }
  int Ordinal() const { return ordinal_; }

  // The run the last search found, while the list stays where that search put it.
  int found_run = -1;
  int found_top = -1;
  int found_bottom = -1;

 private:
  void Refresh(const Log& log);
  bool Holds(const Log& log, int i, const std::vector<int>& race_of_run) const;

  std::string text_;    // as typed
  std::string folded_;  // as searched for
  int matches_ = 0;
  int ordinal_ = 0;
  // Each run's details as last folded, by the details they were folded from.
  std::vector<DetailsRef> folded_from_;
  std::vector<std::string> folded_words_;
};

// The run a card opens for from the main screen: the one a search just found, while the
// list is where the search put it; else the last run the list shows (the newest, right
// after a new run).
int CardRun(const Program& program);

// The keys of the main screen: `/` asks for a text and finds the next run holding it, `n`
// the next one again; each says in the status box how many runs hold the text.
KeyResult FindRun(Program& program);
KeyResult FindNextRun(Program& program);

}  // namespace pacery
