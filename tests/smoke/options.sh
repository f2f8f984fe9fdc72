#!/bin/sh
# The pacery command with a mistyped option: the usage and a one-line error on standard
# error, nothing on standard output, exit status 2, and no file made or changed, in an
# empty directory and beside a log. Known options still work.
# Usage: options.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-options-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs pacery with the words given in $work/dir, without a terminal; keeps the status.
run() {
  status=0
  (cd "$work/dir" && TERM=xterm "$pacery" "$@" >"$work/out" 2>"$work/err" </dev/null) || status=$?
}

listing() { (cd "$work/dir" && stat -c "%y" . && ls -lA --time-style=full-iso && cat ./* 2>/dev/null | cksum); }

mkdir "$work/dir"

# Each case: the words, then the word refused. The empty directory stays empty.
for case in "--verison|--verison" "-x|-x" "NEW --verison|--verison" "--help --bogus|--bogus" \
            "--chart-png a.png -q|-q" "-|-" "--|--"; do
  words=${case%|*}
  bad=${case#*|}
  before=$(listing)
  # shellcheck disable=SC2086
  run $words
  [ "$status" -eq 2 ] || fail "pacery $words exited $status, not 2"
  [ ! -s "$work/out" ] || fail "pacery $words wrote to standard output"
  grep -q '^usage: pacery' "$work/err" || fail "pacery $words gave no usage"
  last=$(tail -n 1 "$work/err")
  [ "$last" = "pacery: unknown option $bad" ] || fail "pacery $words: last line '$last'"
  [ "$(listing)" = "$before" ] || fail "pacery $words touched a file"
  [ -z "$(ls -A "$work/dir")" ] || fail "pacery $words left a file"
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
echo "options: all passed"
