#!/bin/sh
# Pacery in a real terminal: tmux gives it an 80 x 43 pane in a fresh directory. The main
# screen must come up after the title, Esc must end it with the shell's screen back, and
# Ctrl-C and SIGTERM must end it with status 130 and 143 and the terminal restored.
# Usage: terminal_smoke.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-smoke-XXXXXX")
socket="pacery-smoke-$$"

cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

tm() { tmux -L "$socket" "$@"; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane $target ---" >&2
  tm capture-pane -p -t "$target" >&2 || true
  exit 1
}

# Waits up to $2 seconds for the pane to show the text $1.
wait_for_text() {
  tries=$(($2 * 5))
  while [ "$tries" -gt 0 ]; do
    if tm capture-pane -p -t "$target" | grep -qF -- "$1"; then return 0; fi
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

# Waits up to $2 seconds for a tmux format of the pane to read $1.
wait_for_format() {
  tries=$(($3 * 5))
  while [ "$tries" -gt 0 ]; do
    if [ "$(tm display-message -p -t "$target" "$1")" = "$2" ]; then return 0; fi
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

# 1. From a shell: the main screen appears, Esc ends the program and the shell is back.
target=shell
tm -f /dev/null new-session -d -x 80 -y 43 -s shell -c "$work" "env PS1='smoke\$ ' LC_ALL=C.UTF-8 sh -i"
tm set-option -g status off
wait_for_text 'smoke$' 10 || fail "the shell did not start"
tm send-keys -t shell "'$pacery'; echo \"pacery ended with \$?\"" Enter
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen"
wait_for_text "STATUS/INFO BOX" 1 || fail "no status box"
wait_for_text "║│ ESC │ QUIT/ABORT          │" 1 || fail "the hot-key box is not drawn in box characters"
[ "$(tm display-message -p -t shell '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
tm send-keys -t shell Escape
wait_for_text "pacery ended with 0" 10 || fail "Esc did not end the program with status 0"
wait_for_format '#{alternate_on}' 0 2 || fail "the alternate screen was not left"
wait_for_format '#{cursor_flag}' 1 2 || fail "the cursor was not shown again"
wait_for_format '#{pane_current_command}' sh 2 || fail "the shell is not back in front"
tm capture-pane -p -t shell | grep -A1 -F "pacery ended with 0" | tail -n 1 | grep -q '^smoke\$' ||
  fail "no shell prompt after the program"
[ -f "$work/PACERY.RUN" ] || fail "no run file in the fresh directory"

# Ctrl-C ends it too, with 128 + 2, and leaves the shell's screen.
tm send-keys -t shell "clear; '$pacery'; echo \"pacery ended with \$?\"" Enter
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen the second time"
tm send-keys -t shell C-c
wait_for_text "pacery ended with 130" 10 || fail "Ctrl-C did not end the program with status 130"
wait_for_format '#{alternate_on}' 0 2 || fail "Ctrl-C left the alternate screen on"
wait_for_format '#{cursor_flag}' 1 2 || fail "Ctrl-C left the cursor hidden"

# 2. SIGTERM to the running program ends it with 128 + 15 and the terminal put back. A
# shell stays in the pane afterwards, so that what the terminal shows is the program's doing.
target=background
cat >"$work/run.sh" <<'SCRIPT'
LC_ALL=C.UTF-8 "$1" </dev/tty &
echo $! >pacery.pid
wait $!
echo "pacery ended with $?"
exec sleep 600
SCRIPT
tm new-window -d -n background -c "$work" "sh '$work/run.sh' '$pacery'"
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen in the second window"
pid=$(cat "$work/pacery.pid")
kill -TERM "$pid"
wait_for_text "pacery ended with 143" 10 || fail "SIGTERM did not end the program with status 143"
wait_for_format '#{alternate_on}' 0 2 || fail "SIGTERM left the alternate screen on"
wait_for_format '#{cursor_flag}' 1 2 || fail "SIGTERM left the cursor hidden"
if kill -0 "$pid" 2>/dev/null; then fail "the program is still running"; fi

echo "terminal smoke test passed"
