#!/bin/sh
# The screens in tmux while another program holds a read lock on the log's hold byte: a new
# run waits with the holder's process id in the status box; once the holder is gone, Enter
# saves it. A second run held and dropped with Esc leaves the log as it was.
# Usage: held_entry.sh PATH-TO-PACERY PATH-TO-HOLD-BYTE
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
hold_byte=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-held-XXXXXX")
socket="pacery-held-$$"
export PACERY_DIR="$work/log"
holder=

. "$(dirname "$0")/tmux_pane.sh"

cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  end_server_and_work
}
trap cleanup EXIT INT TERM

# Starts the foreign holder and waits until it has the lock.
hold() {
  "$hold_byte" "$work/log/PACERY.LCK" >"$work/held" &
  holder=$!
  tries=50
  until grep -q held "$work/held" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the holder did not take the lock"
    sleep 0.1
  done
}

let_go() {
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=
}

runs() { "$pacery" export - | sed 1d; }

new_run() {
  tm send-keys -t "$target" Space
  wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open the entry"
  tm send-keys -t "$target" M A R "$1" Enter 1 9 9 4 Enter 5 Enter 4 0 0 0 Enter Enter
}

mkdir -p "$work/log"
target=screens
tm -f /dev/null new-session -d -x 80 -y 43 -s screens -c "$work" "env LC_ALL=C.UTF-8 '$pacery'"
tm set-option -g status off
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen"
[ -e "$work/log/PACERY.LCK" ] || fail "the screens made no lock file"

hold
new_run 1
wait_for_text "LOG HELD BY ANOTHER" 20 || fail "the held log was not shown"
wait_for_text "PROGRAM (PROCESS $holder)" 1 || fail "the holder's process id was not shown"
wait_for_text "ENTER  SAVE AGAIN" 1 || fail "no offer to save again"
[ -z "$(runs)" ] || fail "a run was written while the log was held"
let_go
tm send-keys -t "$target" Enter
tries=50
until [ "$(runs)" = "1994-03-01,5.00,8.05,0:40:00,0:08:00,0:04:58," ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || fail "the run was not saved again: $(runs)"
  sleep 0.1
done
wait_for_text "      STATUS/INFO BOX      " 1 || fail "the status box is not plain again"

hold
new_run 2
wait_for_text "LOG HELD BY ANOTHER" 20 || fail "the second held log was not shown"
tm send-keys -t "$target" Escape
sleep 0.5
let_go
[ "$(runs)" = "1994-03-01,5.00,8.05,0:40:00,0:08:00,0:04:58," ] || fail "Esc did not drop the run: $(runs)"
tm capture-pane -p -t "$target" | grep -qF "LOG HELD" && fail "the status box still says the log is held"
echo "held entry: saved again once the holder let go, dropped with Esc"
