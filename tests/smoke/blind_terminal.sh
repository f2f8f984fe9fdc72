#!/bin/sh
# Pacery on a real terminal whose type cannot place the cursor (TERM=dumb), or of no type, or
# asked for a window where there is no display:
# refused at once with one line on standard error and exit status 1, before any file is
# made or changed.
# `script` gives it a pseudo-terminal, so only the terminal type is wrong.
# Usage: blind_terminal.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-blind-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

listing() { (cd "$work/dir" && stat -c "%y" . && ls -lA --time-style=full-iso && cat ./* 2>/dev/null | cksum); }

mkdir "$work/dir"
printf 'run file' >"$work/dir/PACERY.RUN"
printf 'race file' >"$work/dir/RACES.RUN"
# Each case: how the terminal type is set, the words, and what the one line must say.
for case in "TERM=dumb||cannot place the cursor" "TERM=dumb|NEW|cannot place the cursor" \
            "-u TERM|NEW|the terminal type is not set" \
            "-u DISPLAY -u WAYLAND_DISPLAY|--window|no display"; do
  setting=${case%%|*}
  rest=${case#*|}
  words=${rest%%|*}
  says=${rest#*|}
  before=$(listing)
  # A program that started anyway would wait for keys: the timeout ends it.
  (cd "$work/dir" && timeout 20 script -qec "env $setting '$pacery' $words 2>'$work/err'; echo \$? >'$work/status'" \
    /dev/null </dev/null >/dev/null) || true
  [ "$(cat "$work/status" 2>/dev/null)" = 1 ] || fail "pacery $words with $setting did not exit with status 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "pacery $words with $setting: not one line on standard error"
  grep -q "^pacery: .*$says" "$work/err" || fail "pacery $words with $setting: '$(cat "$work/err")'"
  [ "$(listing)" = "$before" ] || fail "pacery $words with $setting touched a file"
  rm -f "$work/status"
done
echo "blind terminal: all passed"
