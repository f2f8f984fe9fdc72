#!/usr/bin/env bash
# One log on two computers through Syncthing itself: two Syncthing instances on this machine,
# each with a home of its own, talking over 127.0.0.1 only (no discovery, relays, NAT or usage
# reports: nothing leaves the machine), share one folder with Syncthing's default settings.
# While they are paused apart, Pacery on each (the real program, in tmux) adds, changes and
# deletes runs; then they are resumed. Syncthing keeps one computer's files and a conflict copy
# of the other's; Pacery merges it at its next start, and once Syncthing has settled again both
# computers' logs are the same, each run once, the edits and deletions of both in it.
# Skipped (77) where syncthing is not installed.
# Usage: syncthing.sh PATH-TO-PACERY
set -euo pipefail

command -v syncthing >/dev/null || { echo "syncthing is not installed"; exit 77; }
command -v curl >/dev/null || { echo "curl is not installed"; exit 77; }

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-syncthing-XXXXXX")
socket="pacery-syncthing-$$"
target=none
# Ports of this test's own, away from Syncthing's usual ones.
base_port=$((30000 + $$ % 15000 * 2))
apikey="pacery-test-$$"
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$(dirname "$0")/tmux_pane.sh"

# The computers: 0 the laptop, 1 the desktop.
names=(laptop desktop)
listen() { echo "tcp://127.0.0.1:$((base_port + $1))"; }
gui() { echo "127.0.0.1:$((base_port + 2 + $1))"; }
folder() { echo "$work/${names[$1]}/log"; }
home() { echo "$work/${names[$1]}/syncthing"; }

api() {  # computer method path
  curl -sf -X "$2" -H "X-API-Key: $apikey" "http://$(gui "$1")$3"
}

ids=()
for c in 0 1; do
  mkdir -p "$(folder $c)"
  syncthing generate --home="$(home $c)" --no-default-folder >/dev/null 2>&1
  ids+=("$(syncthing serve --home="$(home $c)" --device-id)")
done

# Syncthing's own configuration as `generate` makes it, with only this changed: the folder and
# the other computer added from Syncthing's defaults for them (the folder's watcher told to
# wait one second, not ten, so that the test is quick), the addresses on 127.0.0.1, and
# everything that would reach off the machine turned off.
configure() {  # computer
  local c=$1 other=$((1 - $1)) config defaults folder_xml device_xml
  config="$(home "$c")/config.xml"
  defaults=$(sed -n '/<defaults>/,/<\/defaults>/p' "$config")
  folder_xml=$(sed -n '/<folder /,/<\/folder>/p' <<<"$defaults" |
    sed -e "s|<folder id=\"\" label=\"\" path=\"~\"|<folder id=\"pacery\" label=\"pacery\" path=\"$(folder "$c")\"|" \
      -e 's|fsWatcherDelayS="10"|fsWatcherDelayS="1"|' \
      -e "s|<device id=\"[^\"]*\" introducedBy=\"\">|<device id=\"${ids[$c]}\" introducedBy=\"\"></device><device id=\"${ids[$other]}\" introducedBy=\"\">|")
  device_xml=$(sed -n '/<device id="" /,/<\/device>/p' <<<"$defaults" |
    sed -e "s|<device id=\"\"|<device id=\"${ids[$other]}\" name=\"${names[$other]}\"|" \
      -e "s|<address>dynamic</address>|<address>$(listen "$other")</address>|")
  awk -v folder="$folder_xml" -v device="$device_xml" \
    '/^    <gui / && !done { print folder; print device; done = 1 } { print }' "$config" |
    sed -e "s|<listenAddress>default</listenAddress>|<listenAddress>$(listen "$c")</listenAddress>|" \
      -e 's|<globalAnnounceEnabled>true<|<globalAnnounceEnabled>false<|' \
      -e 's|<localAnnounceEnabled>true<|<localAnnounceEnabled>false<|' \
      -e 's|<relaysEnabled>true<|<relaysEnabled>false<|' \
      -e 's|<natEnabled>true<|<natEnabled>false<|' \
      -e 's|<urAccepted>0<|<urAccepted>-1<|' \
      -e 's|<crashReportingEnabled>true<|<crashReportingEnabled>false<|' \
      -e 's|<autoUpgradeIntervalH>[0-9]*<|<autoUpgradeIntervalH>0<|' \
      -e 's|<startBrowser>true<|<startBrowser>false<|' \
      -e "/<gui /,/<\/gui>/s|<address>[^<]*</address>|<address>$(gui "$c")</address>|" \
      -e "s|<apikey>[^<]*</apikey>|<apikey>$apikey</apikey>|" >"$config.new"
  mv "$config.new" "$config"
}

for c in 0 1; do
  configure $c
  STNOUPGRADE=1 syncthing serve --home="$(home $c)" --no-browser --no-restart \
    --logfile="$work/${names[$c]}.log" >/dev/null 2>&1 &
  pids+=($!)
done

fail_with_logs() {
  echo "FAIL: $*" >&2
  for c in 0 1; do
    echo "--- ${names[$c]}: $(ls "$(folder $c)" | tr '\n' ' ')" >&2
    "$pacery" --dir "$(folder $c)" export - >&2 || true
    api "$c" GET "/rest/db/status?folder=pacery" | tr -d '\n ' >&2 || true
    echo >&2
    tail -5 "$work/${names[$c]}.log" >&2 || true
  done
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_until() {
  local tries=$(($1 * 5))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

connected() { api 0 GET /rest/system/connections | grep -q '"connected": *true'; }
wait_until 30 connected || fail_with_logs "the two Syncthing instances did not connect"

# The folders hold the same files (Syncthing's own and Pacery's lock aside), byte for byte,
# and neither instance has anything left to do.
listing() { (cd "$(folder "$1")" && find . -type f ! -name 'PACERY.LCK' ! -path './.stfolder*' ! -name '.syncthing.*' \
  ! -name '~syncthing~*' -exec sha1sum {} + | sort -k2); }
settled() {
  for c in 0 1; do
    api "$c" POST "/rest/db/scan?folder=pacery" >/dev/null || return 1
    api "$c" GET "/rest/db/status?folder=pacery" | grep -q '"state": *"idle"' || return 1
    api "$c" GET "/rest/db/status?folder=pacery" | grep -q '"needFiles": *0,' || return 1
  done
  [ "$(listing 0)" = "$(listing 1)" ]
}

# The log both computers start from: four runs of December, one a race.
cat >"$work/base.csv" <<'EOF'
date,miles,km,time,pace,race
2026-12-01,5.00,,0:40:00,,
2026-12-03,6.20,,0:46:40,,CITY 10K
2026-12-05,8.00,,1:05:00,,
2026-12-07,10.00,,1:20:00,,
EOF
"$pacery" --dir "$(folder 0)" import "$work/base.csv" >/dev/null
wait_until 60 settled || fail_with_logs "the first log did not reach the desktop"

for c in 0 1; do api "$c" POST /rest/system/pause >/dev/null; done

# Runs Pacery's screens on computer $1 with the keys of the remaining arguments (tmux key
# names, one group at a time after the main screen shows), then Esc; leaves the last screen
# in $work/screen.
pacery_on() {
  local c=$1
  shift
  target="${names[$c]}$((++sessions))"
  tm -f /dev/null new-session -d -x 80 -y 43 -s "$target" "env LC_ALL=C.UTF-8 '$pacery' --dir '$(folder "$c")'"
  tm set-option -g status off
  wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen on ${names[$c]}"
  for group in "$@"; do
    sleep 0.3
    # shellcheck disable=SC2086
    tm send-keys -t "$target" $group
  done
  sleep 0.5
  tm capture-pane -p -t "$target" >"$work/screen"
  tm send-keys -t "$target" Escape
  wait_until 10 sh -c "! tmux -L '$socket' has-session -t '$target' 2>/dev/null" || fail "Pacery did not end"
}
sessions=0

# The laptop makes Dec 7 a 12-miler, deletes Dec 1 and adds a run of today.
pacery_on 0 "E Enter C Enter Enter 1 2 Enter Enter N" "E Up Up Up Enter D Y" "Space Enter Enter 3 Enter 2 4 0 0 Enter N"
# The desktop deletes Dec 5 and adds a run of its own today.
pacery_on 1 "E Up Enter D Y" "Space Enter Enter 4 Enter 3 0 0 0 Enter N"

for c in 0 1; do api "$c" POST /rest/system/resume >/dev/null; done
conflict_copies() { ls "$(folder "$1")" | grep -c 'sync-conflict' || true; }
copies_on_both() { [ "$(conflict_copies 0)" -gt 0 ] && settled; }
wait_until 60 copies_on_both || fail_with_logs "Syncthing kept no conflict copy on both computers"

# The desktop's Pacery merges the copy at its start and says so; once Syncthing has taken the
# merged log to the laptop, the laptop's Pacery finds nothing more to merge.
pacery_on 1
# (How many runs it names depends on whose files Syncthing kept beside the copies.)
grep -Eq "MERGED [0-9] RUNS FROM" "$work/screen" || { cat "$work/screen" >&2; fail_with_logs "the desktop did not say it merged"; }
wait_until 60 settled || fail_with_logs "the merged log did not reach the laptop"
pacery_on 0
grep -q "MERGED" "$work/screen" && { cat "$work/screen" >&2; fail_with_logs "the laptop merged again"; }
wait_until 60 settled || fail_with_logs "Syncthing did not settle after the laptop's start"

# Both logs: Dec 1 and Dec 5 deleted, Dec 7 changed, both runs of today, each once.
today=$(date +%F)
expected="date,miles,time,race
2026-12-03,6.20,0:46:40,CITY 10K
2026-12-07,12.00,1:20:00,
$today,3.00,0:24:00,
$today,4.00,0:30:00,"
for c in 0 1; do
  got=$("$pacery" --dir "$(folder "$c")" export - | cut -d, -f1,2,4,7)
  [ "$got" = "$expected" ] || fail_with_logs "the ${names[$c]}'s log is
$got"
  [ "$(conflict_copies "$c")" = 0 ] || fail_with_logs "a conflict copy was left beside the ${names[$c]}'s log"
  ls "$(folder "$c")"/MERGED-*/ | grep -q 'PACERY.sync-conflict-' || fail_with_logs "no copy was put away on ${names[$c]}"
done
echo "both computers hold the merged log"
