// Pieces the full-screen statistics share: the band and paging legends beside their lists, the elapsed-time
// form with hours from one hour on, and the run of a race checked against the log (a foreign race file may
// point anywhere).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screens/program.h"

namespace pacery {

// The five band lines "0 TO 2.99 MILES" .. "12 TO 14.99 MILES" on rows 3 to 7 from `column`
// (each opens with a blank), then "15 MILES OR HIGHER" on row 8 one column further on; in
// kilometres "0 TO 4.9 KM" .. "20 TO 24.9 KM", then "25 KM OR HIGHER".
void DrawBandLegend(Console& console, int column, Units units);
// Beside a race or distance list: the band legend one column left of `column`, and the four
// paging keys of races on rows 10 to 13 from it.
void DrawListLegends(Console& console, int column, Units units);

// Seconds in 7 places with the hours form from 3600 on ("1:00:00", "  45:07"), also past 9 hours.
std::string ElapsedTime(long long seconds);

// PgUp and PgDn move a list screen's window of `rows` by this many, Up and Down by one.
inline constexpr int kPageStep = 30;

// The paging keys of a list screen whose window of `rows` runs over the items 0 to
// LastIndex(). PgUp and Up keep the window's first row where it lands, PgDn and Down its last
// row; any other key is left to the screen.
template <typename Screen, int rows>
struct ListPaging {
  template <int step>
  static KeyResult Back(Screen& screen) {
    MoveBack(screen, screen.LastIndex(), step, rows);
    return KeyResult::Redraw;
  }
  template <int step>
  static KeyResult Forward(Screen& screen) {
    MoveForward(screen, screen.LastIndex(), step, rows);
    return KeyResult::Redraw;
  }
  static constexpr std::array<KeyBinding<Screen>, 4> kKeys = {{
      {keys::kPgUp, Always, Back<kPageStep>},
      {keys::kPgDn, Always, Forward<kPageStep>},
      {keys::kUp, Always, Back<1>},
      {keys::kDown, Always, Forward<1>},
  }};
};

// The run index of race r when it names a run of the log, else -1.
int RaceRun(const Log& log, int r);

}  // namespace pacery
