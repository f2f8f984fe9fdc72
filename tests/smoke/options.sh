#!/bin/sh
# The pacery command with a mistyped option or command: the usage and a one-line error on
# standard error, nothing on standard output, exit status 2, and no file made or changed, in
# an empty directory and beside a log. Known options and the commands' own help still work.
# Usage: options.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-options-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs pacery with the words given in $work/dir, without a terminal, with a home of its own
# and no log folder named; keeps the status.
run() {
  status=0
  (cd "$work/dir" && env -u PACERY_DIR -u XDG_DATA_HOME HOME="$work/home" TERM=xterm "$pacery" "$@" \
    >"$work/out" 2>"$work/err" </dev/null) || status=$?
}

listing() { (cd "$work/dir" && stat -c "%y" . && ls -lA --time-style=full-iso && cat ./* 2>/dev/null | cksum); }

mkdir "$work/dir" "$work/home"

# Each case: the words, then the last line of the refusal. The empty directory stays empty
# and no log folder is made elsewhere.
for case in "--verison|unknown option --verison" "-x|unknown option -x" \
            "NEW --verison|unknown option --verison" "--help --bogus|unknown option --bogus" \
            "--chart-png a.png -q|unknown option -q" "-|unknown option -" "foo|unknown command foo" \
            "NEW foo|unknown command foo" "-- --help|unknown command --help" "--dir|--dir needs the name of a folder" \
            "--dir elsewhere foo|unknown command foo"; do
  words=${case%|*}
  message=${case#*|}
  before=$(listing)
  # shellcheck disable=SC2086
  run $words
  [ "$status" -eq 2 ] || fail "pacery $words exited $status, not 2"
  [ ! -s "$work/out" ] || fail "pacery $words wrote to standard output"
  grep -q '^usage: pacery' "$work/err" || fail "pacery $words gave no usage"
  last=$(tail -n 1 "$work/err")
  [ "$last" = "pacery: $message" ] || fail "pacery $words: last line '$last'"
  [ "$(listing)" = "$before" ] || fail "pacery $words touched a file"
  [ -z "$(ls -A "$work/dir")" ] || fail "pacery $words left a file"
  [ -z "$(ls -A "$work/home")" ] || fail "pacery $words made a folder in the home folder"
done

# Beside a log: NEW with a mistyped option backs nothing up and empties nothing.
printf 'run file' >"$work/dir/PACERY.RUN"
printf 'race file' >"$work/dir/RACES.RUN"
before=$(listing)
run NEW --verison
[ "$status" -eq 2 ] || fail "pacery NEW --verison exited $status"
[ "$(listing)" = "$before" ] || fail "pacery NEW --verison touched the log"
[ ! -e "$work/dir/PACERY.BAK" ] || fail "pacery NEW --verison made a backup"

# Known options are not refused.
run --version
[ "$status" -eq 0 ] || fail "pacery --version exited $status"
grep -q '^pacery ' "$work/out" || fail "pacery --version printed no version"
run --help
[ "$status" -eq 0 ] || fail "pacery --help exited $status"
grep -q '^usage: pacery' "$work/out" || fail "pacery --help printed no usage"
[ "$(tail -n 1 "$work/out")" = "log: $work/dir (the current folder holds PACERY.RUN; --dir or PACERY_DIR chooses another)" ] ||
  fail "pacery --help does not end with the log's folder: $(tail -n 1 "$work/out")"
for command in import export; do
  before=$(listing)
  run "$command" --help
  [ "$status" -eq 0 ] || fail "pacery $command --help exited $status"
  head -n 1 "$work/out" | grep -q "^usage: pacery \[--dir DIR\] $command" || fail "pacery $command --help: no usage"
  tail -n 1 "$work/out" | grep -q '^log: ' || fail "pacery $command --help does not name the log's folder"
  [ ! -s "$work/err" ] || fail "pacery $command --help wrote to standard error"
  [ "$(listing)" = "$before" ] || fail "pacery $command --help touched a file"
done
echo "options: all passed"
