#!/bin/sh
# Pacery in kilometres in a real terminal: tmux gives `pacery --km` an 80 x 43 pane, a run
# of 10 km in 48:00 is typed in and shows as 10.0 km at 4:48 a km, and its run file is the
# same bytes as the same run typed as 6.21 miles. PACERY_UNITS=km chooses kilometres too,
# --miles wins over it, and --chart-png draws the chart in the unit chosen.
# Usage: kilometres.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-km-XXXXXX")
socket="pacery-km-$$"
target=shell

. "$(dirname "$0")/tmux_pane.sh"
trap end_server_and_work EXIT INT TERM

mkdir "$work/km" "$work/miles"
tm -f /dev/null new-session -d -x 80 -y 43 -s shell -c "$work" \
  "env -u PACERY_UNITS -u PACERY_DIR PS1='km\$ ' LC_ALL=C.UTF-8 sh -i"
tm set-option -g status off
wait_for_text 'km$' 10 || fail "the shell did not start"

# Starts Pacery with the words $1 and waits for its main screen.
start() {
  tm send-keys -t shell "clear; $1; echo \"pacery ended with \$?\"" Enter
  wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen for: $1"
}

quit() {
  tm send-keys -t shell Escape
  wait_for_text "pacery ended with 0" 10 || fail "Esc did not end the program"
}

# 1. Typed in kilometres: the prompt, the list and the heading in km.
start "'$pacery' --dir '$work/km' --km"
wait_for_text "│  KM   │" 2 || fail "the list's heading does not say KM"
tm send-keys -t shell Space
wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open the entry"
tm send-keys -t shell M A R 1 Enter 1 9 9 4 Enter
wait_for_text "KM (4.8)?" 5 || fail "the distance prompt does not ask in km"
tm send-keys -t shell 1 0 Enter 4 8 0 0 Enter Enter
wait_for_text " MAR 1  │  10.0 │   48:00 │ 4:48" 5 || fail "the run does not show 10.0 km at 4:48 a km"
quit

# 2. The same run typed in miles: the same bytes.
start "'$pacery' --dir '$work/miles'"
tm send-keys -t shell Space M A R 1 Enter 1 9 9 4 Enter 6 . 2 1 Enter 4 8 0 0 Enter Enter
wait_for_text " MAR 1  │  6.21 │   48:00 │ 7:44" 5 || fail "the run typed in miles was not saved"
quit
cmp -s "$work/km/PACERY.RUN" "$work/miles/PACERY.RUN" || fail "the run files differ"

# 3. The environment chooses kilometres; --miles wins over it.
start "PACERY_UNITS=km '$pacery' --dir '$work/miles'"
wait_for_text " MAR 1  │  10.0 │" 5 || fail "PACERY_UNITS=km does not show km"
quit
start "PACERY_UNITS=km '$pacery' --dir '$work/miles' --miles"
wait_for_text " MAR 1  │  6.21 │" 5 || fail "--miles does not win over PACERY_UNITS"
quit

# 4. The chart in the unit chosen, whichever way it was chosen.
env -u PACERY_UNITS "$pacery" --dir "$work/km" --km --chart-png "$work/km.png" || fail "--km --chart-png failed"
PACERY_UNITS=km "$pacery" --dir "$work/km" --chart-png "$work/env.png" || fail "PACERY_UNITS=km --chart-png failed"
env -u PACERY_UNITS "$pacery" --dir "$work/km" --chart-png "$work/miles.png" || fail "--chart-png failed"
cmp -s "$work/km.png" "$work/env.png" || fail "--km and PACERY_UNITS=km draw different charts"
if cmp -s "$work/km.png" "$work/miles.png"; then fail "the chart in km is the chart in miles"; fi

"$pacery" --help | grep -q -- "--km" || fail "--help does not name --km"
echo "kilometres: all passed"
