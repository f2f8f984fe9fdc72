#!/bin/sh
# Pacery in a real terminal: tmux gives it an 80 x 43 pane in a fresh directory. The main
# screen must come up after the title, Esc must end it with the shell's screen back, and
# Ctrl-C and SIGTERM must end it with status 130 and 143 and the terminal restored. Then,
# over a log of one run: SIGHUP, SIGINT, SIGTERM and a fatal signal, each while a function
# is open, restore the terminal; a resize at every screen repaints it as it was; none of
# them changes a byte of the data files; and a help file of terminal controls shows them
# as pictures.
# Usage: terminal_smoke.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-smoke-XXXXXX")
socket="pacery-smoke-$$"
# The fresh directory is the log's folder, as --dir or PACERY_DIR would make any folder.
export PACERY_DIR="$work"

. "$(dirname "$0")/tmux_pane.sh"
trap end_server_and_work EXIT INT TERM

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

# 3. A log to guard: one race run entered through the program, then its files' checksums.
target=shell
tm send-keys -t shell "clear; '$pacery'; echo \"pacery ended with \$?\"" Enter
wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen for the entry"
tm send-keys -t shell Space
wait_for_text "ENTER NEW DATA" 5 || fail "Space did not open the entry"
tm send-keys -t shell M A R 1 Enter 1 9 9 4 Enter 5 Enter 4 0 0 0 Enter Y P A R K Enter
wait_for_text "*MAR 1  │  5.00 │   40:00" 5 || fail "the run was not saved"
tm send-keys -t shell Escape
wait_for_text "pacery ended with 0" 10 || fail "Esc did not end the program after the entry"
sums=$(cd "$work" && cksum PACERY.RUN RACES.RUN)
files_unchanged() { [ "$(cd "$work" && cksum PACERY.RUN RACES.RUN)" = "$sums" ]; }

# Starts the program in the background of a new window $1, the way section 2 does.
start_background() {
  target=$1
  rm -f "$work/pacery.pid"
  tm new-window -d -n "$1" -c "$work" "sh '$work/run.sh' '$pacery'"
  wait_for_text "ENTER A NEW RUN" 15 || fail "no main screen in window $1"
  pid=$(cat "$work/pacery.pid")
}

# Each signal while a function is open: the status it ends with, the terminal put back.
for case in "HUP 129 Space ENTER_NEW_DATA" "INT 130 E EDIT_OLD_DATA" "TERM 143 F1 Pacery_On-Line_Help" \
  "SEGV 139 T TRAINING_STATISTICS"; do
  set -- $case
  start_background "sig$1"
  tm send-keys -t "$target" "$3"
  wait_for_text "$(echo "$4" | tr _ ' ')" 5 || fail "$3 did not open its screen before SIG$1"
  kill -"$1" "$pid"
  wait_for_text "pacery ended with $2" 10 || fail "SIG$1 did not end the program with status $2"
  wait_for_format '#{alternate_on}' 0 2 || fail "SIG$1 left the alternate screen on"
  wait_for_format '#{cursor_flag}' 1 2 || fail "SIG$1 left the cursor hidden"
  files_unchanged || fail "SIG$1 changed the data files"
done

# 4. A resize at every screen: a small terminal shows the notice, and the full size again
# shows the screen exactly as it was. Each case: the keys that open it, those that close it.
# Waits up to $2 seconds for the whole pane to read $1.
wait_for_pane() {
  tries=$(($2 * 5))
  while [ "$(tm capture-pane -p -t "$target")" != "$1" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

resize_and_back() {
  before=$(tm capture-pane -p -t "$target")
  tm resize-window -t "$target" -x 60 -y 20
  wait_for_text "Pacery needs a terminal of 80 x $1 characters." 5 || fail "no size notice at $2"
  tm resize-window -t "$target" -x 80 -y 43
  wait_for_pane "$before" 5 || fail "$2 was not repainted as it was"
}

start_background resize
main_screen=$(tm capture-pane -p -t "$target")
resize_and_back 43 "the main screen"
for case in "M x the_chart" "R Escape the_race_statistics" "T x the_training_statistics" \
  "P Escape the_pace_chart" "F1 Escape the_help" "E Escape the_edit_screen" "Space Escape the_entry" \
  "F10 Escape the_print-out"; do
  set -- $case
  what=$(echo "$3" | tr _ ' ')
  # Every screen's notice names the 80 x 43 the screens need, the 25-row help's too.
  rows=43
  tm send-keys -t "$target" "$1"
  [ "$1" != P ] || tm send-keys -t "$target" 5 Enter
  sleep 1.5
  [ "$(tm capture-pane -p -t "$target")" != "$main_screen" ] || fail "$1 did not open $what"
  resize_and_back "$rows" "$what"
  tm send-keys -t "$target" "$2"
  wait_for_pane "$main_screen" 5 || fail "$what did not give back the main screen as it was"
done
tm send-keys -t "$target" Escape
wait_for_text "pacery ended with 0" 10 || fail "Esc did not end the program after the resizes"
files_unchanged || fail "the screens or the resizes changed the data files"

# 5. A help file full of terminal controls is shown as code page 437 pictures: the escape
# character as an arrow, the bell as a dot; the terminal takes none of them as commands.
printf 'SAFE \033]2;HACKED\007 \033[2J\033[31mRED\r\n' >"$work/PACERY.DOC"
start_background hostile
tm send-keys -t "$target" F1
wait_for_text "SAFE ←]2;HACKED• ←[2J←[31mRED" 5 || fail "the help file's controls were not shown as pictures"
[ "$(tm display-message -p -t "$target" '#{pane_title}')" != HACKED ] || fail "the help file set the title"
tm send-keys -t "$target" Escape
sleep 0.5
tm send-keys -t "$target" Escape
wait_for_text "pacery ended with 0" 10 || fail "Esc did not end the program after the help file"

echo "terminal smoke test passed"
