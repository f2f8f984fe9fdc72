#!/bin/sh
# Runs that come in by themselves while the screens run in tmux: a watch's drive under a
# mount place the test names (a FAT image on a loop device where the machine allows it, else
# a folder laid out as the watch's) and a remembered folder. FIT files copied onto the watch
# show in the status box within 5 seconds and come in with I and Enter; copied again they
# are not offered; the same run in the folder and on the watch comes in once; the drive
# taken away while its list is open loses nothing; the program idles without CPU.
# Usage: watch_arrivals.sh PATH-TO-PACERY PATH-TO-MAKE-FIT
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
make_fit=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-watch-XXXXXX")
socket="pacery-watch-$$"
export PACERY_DIR="$work/log"
export PACERY_MOUNT_PLACES="$work/media"
drive="$work/media/FR255"
mounted=no

. "$(dirname "$0")/tmux_pane.sh"
cleanup() {
  [ "$mounted" = no ] || umount "$drive" 2>/dev/null || true
  end_server_and_work
}
trap cleanup EXIT INT TERM
target=screens

mkdir -p "$work/log" "$work/sync" "$drive" "$work/runs"
if [ "$(id -u)" = 0 ] && command -v mkfs.vfat >/dev/null && truncate -s 16M "$work/watch.img" &&
  mkfs.vfat -n FR255 "$work/watch.img" >/dev/null 2>&1 && mount -o loop "$work/watch.img" "$drive" 2>/dev/null; then
  mounted=yes
fi
echo "the watch's drive: $([ "$mounted" = yes ] && echo "a FAT image on a loop device" || echo "a folder")"
activity="$drive/GARMIN/Activity"
mkdir -p "$activity"

# Three runs: 2024-03-09, 03-10 and 03-11 at 07:00 UTC.
"$make_fit" "$work/runs/a.fit" 1709967600 8000 2400
"$make_fit" "$work/runs/b.fit" 1710054000 5000 1500
"$make_fit" "$work/runs/c.fit" 1710140400 10000 3000
runs_in_log() { "$pacery" export - | sed 1d | wc -l; }
# Waits up to $2 seconds for the status box to show the text $1 no more.
wait_for_no_text() {
  tries=$(($2 * 5))
  while [ "$tries" -gt 0 ]; do
    if ! tm capture-pane -p -t "$target" | grep -qF -- "$1"; then return 0; fi
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

"$pacery" import --remember "$work/sync" >/dev/null || fail "--remember failed"
cp "$work/runs/a.fit" "$work/sync/"

tm -f /dev/null new-session -d -x 80 -y 43 -s screens -c "$work" "env LC_ALL=C.UTF-8 '$pacery'"
tm set-option -g status off
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen"
wait_for_text "1 NEW RUN TO IMPORT" 5 || fail "the remembered folder's run was not seen at start"

# Another Pacery may not change the log the screens hold, from any source.
if "$pacery" import >"$work/out" 2>&1; then fail "an import ran beside the screens"; fi
grep -q "PACERY.LCK\|another\|held" "$work/out" || fail "the import beside the screens gave no reason: $(cat "$work/out")"

# The same run on the watch as in the folder, and one more.
cp "$work/runs/a.fit" "$activity/A.FIT"
cp "$work/runs/b.fit" "$activity/B.FIT"
wait_for_text "2 NEW RUNS ON THE WATCH" 5 || fail "the watch's runs were not seen within 5 s"
wait_for_text "PRESS I TO SEE THEM" 1 || fail "the status box does not name the key"

tm send-keys -t "$target" i
wait_for_text "ENTER IMPORTS THE NEW RUNS" 5 || fail "I did not open the list"
wait_for_text "ON THE WATCH $activity" 1 || fail "the list does not name the watch"
wait_for_text "2024-03-09   4.97 mi  0:40:00  duplicate of $work/sync/a.fit" 1 || fail "the run in both places is not a duplicate"
wait_for_text "2024-03-10   3.11 mi  0:25:00  added  B.FIT" 1 || fail "the watch's new run is not listed"
wait_for_text "2024-03-09   4.97 mi  0:40:00  added  a.fit" 1 || fail "the folder's run is not listed"
tm send-keys -t "$target" Enter
wait_for_text "MAR 10" 5 || fail "the list of runs does not show the runs imported"
wait_for_no_text "PRESS I TO SEE THEM" 2 || fail "the status box still offers runs after they came in"
[ "$(runs_in_log)" = 2 ] || fail "the log holds $(runs_in_log) runs, not 2"

# Copied again, under the same names and another: nothing is offered.
cp "$work/runs/a.fit" "$activity/A.FIT"
cp "$work/runs/b.fit" "$activity/B.FIT"
cp "$work/runs/b.fit" "$activity/B2.FIT"
cp "$work/runs/a.fit" "$work/sync/a.fit"
sleep 6
if tm capture-pane -p -t "$target" | grep -qF "PRESS I TO SEE THEM"; then fail "files copied again were offered"; fi

# Idle, the program takes no CPU between its looks.
pid=$(tm display-message -p -t "$target" '#{pane_pid}')
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
echo "idle CPU over 10 s: $((after - before)) ticks"
[ $((after - before)) -le 1 ] || fail "the idle screens took $((after - before)) ticks of CPU in 10 s"

# A new run; the drive goes while its list is open, and the run still comes in.
cp "$work/runs/c.fit" "$activity/C.FIT"
wait_for_text "1 NEW RUN ON THE WATCH" 5 || fail "the third run was not seen"
tm send-keys -t "$target" i
wait_for_text "2024-03-11   6.21 mi  0:50:00  added  C.FIT" 5 || fail "the third run is not listed"
if [ "$mounted" = yes ]; then
  umount "$drive" && mounted=no
else
  rm -rf "$drive"
fi
sleep 1
tm send-keys -t "$target" Enter
wait_for_text "MAR 11" 5 || fail "the run of the drive taken away did not come in"
[ "$(runs_in_log)" = 3 ] || fail "the log holds $(runs_in_log) runs, not 3"
tm send-keys -t "$target" Escape
sleep 1

# From the command line, the sources hold nothing new.
"$pacery" import --sources >"$work/out" || fail "--sources failed"
grep -qx "$work/sync: nothing new (1 file seen before)" "$work/out" || fail "--sources says: $(cat "$work/out")"
echo "runs came in by themselves, each once"
