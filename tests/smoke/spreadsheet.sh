#!/bin/sh
# The export as a spreadsheet reads it: Gnumeric's ssconvert reads the CSV, and each pace is
# a duration of minutes and seconds (8 min 3 s, not 8 hours 3 minutes), per mile and per km,
# beside the time of the run. Skipped (77) where Gnumeric is not installed.
# Usage: spreadsheet.sh PATH-TO-PACERY
set -eu

command -v ssconvert >/dev/null || exit 77
pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-sheet-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export PACERY_DIR="$work/log"
mkdir "$PACERY_DIR"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# 6.21 miles (10.00 km) in 0:50:00 is 8:03 a mile and 5:00 a km; 1.00 mile in 8:59:59 is a
# pace past an hour a km.
printf 'date,miles,km,time,pace,race\n2026-12-20,6.21,,0:50:00,,\n2026-12-21,1.00,,8:59:59,,\n' >"$work/runs.csv"
"$pacery" import "$work/runs.csv" >/dev/null || fail "import failed"
"$pacery" export "$work/log.csv" || fail "export failed"
HOME="$work" ssconvert "$work/log.csv" "$work/log.gnumeric" >/dev/null 2>&1 || fail "ssconvert cannot read the export"

# Each cell as "row col format seconds", a duration's value being a fraction of a day.
cells=$(gzip -dc "$work/log.gnumeric" | sed -n 's/.*<gnm:Cell Row="\([0-9]*\)" Col="\([0-9]*\)" ValueType="40" ValueFormat="\([^"]*\)">\([^<]*\)<.*/\1 \2 \3 \4/p' |
  awk '{ printf "%s %s %s %d\n", $1, $2, $3, $4 * 86400 + 0.5 }')
expect() {
  echo "$cells" | grep -qx "$1" || fail "no cell '$1' in: $cells"
}
expect "1 3 h:mm:ss 3000"
expect "1 4 h:mm:ss 483"
expect "1 5 h:mm:ss 300"
expect "2 3 h:mm:ss 32399"
expect "2 4 h:mm:ss 32399"
expect "2 5 h:mm:ss 20132"

# The export Pacery wrote before, a pace as "8:03", is read as 8 hours by a spreadsheet, and
# still as a run by Pacery's import.
printf 'date,miles,km,time,pace,race\n2026-12-22,6.21,9.99,0:50:00,8:03,\n' >"$work/old.csv"
"$pacery" import "$work/old.csv" | grep -q "added  $work/old.csv" || fail "the old form is not read"
HOME="$work" ssconvert "$work/old.csv" "$work/old.gnumeric" >/dev/null 2>&1 || fail "ssconvert cannot read the old form"
gzip -dc "$work/old.gnumeric" | grep -q 'Row="1" Col="4" ValueType="40" ValueFormat="h:mm">0.335' ||
  fail "the old pace was not the 8 hours this form is replaced for"
echo "spreadsheet: all passed"
