#!/bin/sh
# pacery export while the screens run in tmux and change the log underneath: race runs are
# entered one after another through the program while exports are taken as fast as they go.
# Every export must succeed and be a state the log had: some number of whole race runs, each
# the same line, never more than were entered nor fewer than an earlier export held; and no
# export, nor a dry run, makes a lock file where the screens had made none.
# Usage: export_beside_screens.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-beside-XXXXXX")
socket="pacery-beside-$$"
export PACERY_DIR="$work/log"
runs=8

cleanup() {
  [ -z "${exporter:-}" ] || kill "$exporter" 2>/dev/null || true
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$(dirname "$0")/tmux_pane.sh"

target=none

# A reader before any Pacery made the folder's lock file makes none.
mkdir -p "$work/log" "$work/exports"
printf 'date,miles,km,time,pace,race\n1994-03-01,5.00,,0:40:00,,\n' >"$work/one.csv"
"$pacery" export - >/dev/null || fail "export of an empty log failed"
"$pacery" import --dry-run "$work/one.csv" >/dev/null || fail "dry run on an empty log failed"
[ ! -e "$work/log/PACERY.LCK" ] || fail "a reader made PACERY.LCK"

target=screens
tm -f /dev/null new-session -d -x 80 -y 43 -s screens -c "$work" "env LC_ALL=C.UTF-8 '$pacery'"
tm set-option -g status off
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen"

# Exports one after another into numbered files, with the exit status in the name's twin.
(
  n=0
  while :; do
    n=$((n + 1))
    "$pacery" export - >"$work/exports/$n.csv" 2>"$work/exports/$n.err"
    echo $? >"$work/exports/$n.status"
  done
) &
exporter=$!

for i in $(seq 1 $runs); do
  tm send-keys -t "$target" Space
  wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open entry $i"
  tm send-keys -t "$target" M A R 1 Enter 1 9 9 4 Enter 5 Enter 4 0 0 0 Enter Y P A R K Enter
  tries=50
  while [ "$("$pacery" export - | wc -l)" -le "$i" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "entry $i was not saved"
    sleep 0.1
  done
done
sleep 1
kill "$exporter" 2>/dev/null || true
wait "$exporter" 2>/dev/null || true
exporter=
tm send-keys -t "$target" Escape

final=$("$pacery" export -) || fail "the last export failed"
line=$(printf '%s\n' "$final" | sed -n 2p)
[ "$(printf '%s\n' "$final" | wc -l)" -eq $((runs + 1)) ] || fail "the log does not hold the $runs runs entered"
case "$line" in *PARK) ;; *) fail "the runs are not races: $line" ;; esac

taken=0
previous=0
for status in $(ls "$work/exports" | grep '\.status$' | sort -n); do
  n=${status%.status}
  # The last export may have been cut off by the kill.
  [ -s "$work/exports/$n.status" ] || continue
  [ "$(cat "$work/exports/$n.status")" = 0 ] || fail "export $n failed: $(cat "$work/exports/$n.err")"
  head=$(sed -n 1p "$work/exports/$n.csv")
  [ "$head" = "date,miles,km,time,pace,pace_km,race" ] || fail "export $n has no header"
  count=$(($(wc -l <"$work/exports/$n.csv") - 1))
  others=$(sed 1d "$work/exports/$n.csv" | grep -vxF -- "$line" | wc -l)
  [ "$others" -eq 0 ] || fail "export $n holds a run that was never in the log: $(sed 1d "$work/exports/$n.csv" | grep -vxF -- "$line" | head -1)"
  [ "$count" -le "$runs" ] || fail "export $n holds $count runs"
  [ "$count" -ge "$previous" ] || fail "export $n holds $count runs after an earlier one held $previous"
  previous=$count
  taken=$((taken + 1))
done
[ "$taken" -gt "$runs" ] || fail "only $taken exports were taken"
echo "export beside the screens: $taken exports, each a state the log had"
