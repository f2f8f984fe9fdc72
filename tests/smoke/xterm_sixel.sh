#!/bin/sh
# Pacery in a real xterm with sixel graphics under Xvfb: over the log of chart_log.sh the
# chart (M) must stand whole, from its top frame row to its bottom labels, as the
# --chart-png picture shows it, both at exactly 80 x 43 and centred in 100 x 50, and with
# sixel scrolling on and off (DECSDM reset and set, whose meaning xterm's versions swap);
# leaving it must leave no trace of the picture.
# Usage: xterm_sixel.sh PATH-TO-PACERY PATH-TO-SCREENSHOT-CHECK
# Exits 77 (skipped) when Xvfb, xterm, xdotool or ImageMagick's import is not installed.
set -eu

for tool in Xvfb xterm xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
check=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-xterm-XXXXXX")
xvfb_pid=
xterm_pid=

cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "${keep:-}" = 1 ] || [ -n "${PACERY_KEEP_SHOTS:-}" ]; then echo "screenshots kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT INT TERM

fail() {
  echo "FAIL: $*" >&2
  keep=1
  exit 1
}

log="$work/log"
mkdir -p "$log"
. "$(dirname "$0")/chart_log.sh"
write_chart_log "$log"
(cd "$log" && "$pacery" --chart-png chart.png) || fail "--chart-png did not write the chart"

# A display of its own: Xvfb picks a free number and writes it to a pipe once it takes
# connections, so reading the pipe waits for exactly that; if it ends first, the read ends
# empty. -noreset keeps the server as it is when the last window of a run goes.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=$(timeout 60 head -n 1 "$work/displayfd") || true
[ -n "$number" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$number
export DISPLAY
xdotool getdisplaygeometry >/dev/null || fail "the display $DISPLAY does not answer: $(cat "$work/xvfb.log")"

# Polls `$@` every 0.3 s for up to $timeout seconds.
poll() {
  tries=$((timeout * 10 / 3))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.3
    tries=$((tries - 1))
  done
  return 1
}

shot() { import -window "$window" "$work/shot.png" 2>/dev/null; }
drawn() { shot && [ "$("$check" lit "$work/shot.png")" -gt 20000 ]; }
chart_whole() { shot && "$check" chart "$work/shot.png" "$log/chart.png" "$columns" "$rows" >"$work/check.txt"; }
chart_gone() { shot && "$check" gone "$work/shot.png" "$log/chart.png" "$columns" "$rows" >"$work/check.txt"; }

# One run: xterm of $1 columns by $2 rows, DECSDM $3 (h set, l reset) before Pacery starts.
run() {
  columns=$1
  rows=$2
  label="$1 x $2, DECSDM $3"
  cat >"$work/start.sh" <<SCRIPT
printf '\033[?80$3'
cd '$log' && exec '$pacery'
SCRIPT
  xterm -ti vt340 -b 0 -fa 'DejaVu Sans Mono' -fs 11 -bg black -fg gray -geometry "${columns}x${rows}" \
    -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
    -e env LC_ALL=C.UTF-8 TERM=xterm sh "$work/start.sh" >"$work/xterm.log" 2>&1 &
  xterm_pid=$!
  # xdotool answers once a window of the xterm is mapped.
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] || fail "$label: no xterm window: $(cat "$work/xterm.log")"
  timeout=30
  # The title screen (or already the main screen) is up once much of the window is lit;
  # an M typed then waits behind the title and opens the chart.
  poll drawn || fail "$label: Pacery drew nothing"
  timeout 20 xdotool windowfocus --sync "$window" key m || fail "$label: the window took no key"
  timeout=60
  poll chart_whole || { cat "$work/check.txt" >&2; cp "$work/shot.png" "$work/chart-$1x$2-$3.png"; fail "$label: the chart does not stand whole"; }
  echo "$label: $(cat "$work/check.txt")"
  cp "$work/shot.png" "$work/chart-$1x$2-$3.png"
  timeout 20 xdotool key space || fail "$label: the window took no key"
  poll chart_gone || { cat "$work/check.txt" >&2; fail "$label: the chart left a trace"; }
  kill "$xterm_pid" 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=
}

run 80 43 l
run 80 43 h
run 100 50 l
run 100 50 h
echo "PASS"
