#!/bin/sh
# A terminal lost under a running Pacery: its tmux server killed, once with the hang-up signal
# the terminal sends its session, once with Pacery in a session of its own, which hears of the
# loss only from its failing reads (as under su inside tmux). Either way Pacery must end
# within a second, with the run saved before still in the log, the entry under way dropped,
# and the log free for the next Pacery; without the signal it ends as Esc does, status 0.
# Usage: lost_terminal.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-lost-XXXXXX")
socket="pacery-lost-$$"
export PACERY_DIR="$work/log"

. "$(dirname "$0")/tmux_pane.sh"

# A Pacery that outlived its terminal is ended, by its own id.
end_stray_pacery() {
  if [ -s "$work/pid" ] && kill -0 "$(cat "$work/pid")" 2>/dev/null; then kill -9 "$(cat "$work/pid")"; fi
  rm -f "$work/pid"
}

trap 'end_stray_pacery; end_server_and_work' EXIT INT TERM
target=lost

# Tenths of a second Pacery may take to end once its terminal is gone: a second, and as
# much again for a machine under load.
ending_tenths=20

# Starts Pacery in a pane, saves one run, leaves a second entry half typed, kills the server
# and says how Pacery ended: "signalled" when, as the pane's own process, it is gone; its
# exit status when it ran in a session of its own ($1 is setsid); "none" if it is still there
# after the time it may take.
lose_terminal_under_pacery() {
  rm -rf "$work/log" "$work/status" "$work/pid"
  mkdir -p "$work/log"
  # The process that becomes Pacery tells its id, so that one left spinning can be ended.
  # As the pane's own process it leads the terminal's session and gets the hang-up; in a
  # session of its own, a shell that ignores the hang-up outlives the terminal to tell the
  # status.
  if [ "$1" = setsid ]; then
    cat >"$work/run.sh" <<EOF
trap '' HUP
env LC_ALL=C.UTF-8 setsid sh -c 'echo \$\$ >"$work/pid"; exec "$pacery"'
echo \$? >"$work/status.new"
mv "$work/status.new" "$work/status"
EOF
  else
    cat >"$work/run.sh" <<EOF
echo \$\$ >"$work/pid"
exec env LC_ALL=C.UTF-8 "$pacery"
EOF
  fi
  tm -f /dev/null new-session -d -x 80 -y 43 -s lost -c "$work" "exec sh '$work/run.sh'"
  tm set-option -g status off
  wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen"
  tm send-keys -t "$target" Space
  wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open the entry"
  tm send-keys -t "$target" M A R 1 Enter 1 9 9 4 Enter 5 Enter 4 0 0 0 Enter N
  tries=50
  until [ "$("$pacery" export - | wc -l)" -eq 2 ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the first run was not saved"
    sleep 0.1
  done
  wait_for_text "ENTER A NEW RUN" 5 || fail "no main screen after the save"
  tm send-keys -t "$target" Space
  wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open the second entry"
  tm send-keys -t "$target" M A R 2 Enter 1 9 9 4 Enter 6
  sleep 0.5
  tm kill-server
  tenths=0
  while kill -0 "$(cat "$work/pid")" 2>/dev/null && [ "$tenths" -lt "$ending_tenths" ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  if kill -0 "$(cat "$work/pid")" 2>/dev/null; then
    echo none
  elif [ "$1" = setsid ]; then
    sleep 0.2
    cat "$work/status" 2>/dev/null || echo unknown
  else
    echo signalled
  fi
  end_stray_pacery
}

# The log as Pacery left it: the saved run alone, and free to be changed at once.
check_log() {
  lines=$("$pacery" export - | wc -l)
  [ "$lines" -eq 2 ] || fail "$1: the log holds $((lines - 1)) runs, not the one saved"
  printf 'date,miles,km,time,pace,race\n1994-03-03,3.00,,0:30:00,,\n' >"$work/next.csv"
  timeout 5 "$pacery" import "$work/next.csv" >/dev/null || fail "$1: the log is still held"
}

status=$(lose_terminal_under_pacery pane)
[ "$status" = signalled ] || fail "with the hang-up signal Pacery did not end"
check_log "after the hang-up"

status=$(lose_terminal_under_pacery setsid)
[ "$status" = 0 ] || fail "without a signal Pacery ended with status $status, not 0 as Esc ends it"
check_log "after the lost input"

echo "lost terminal: Pacery ended with and without the hang-up, the saved run kept"
