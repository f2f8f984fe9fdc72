#!/bin/sh
# Pacery installed into a prefix of its own and run from other folders: the files land in
# bin/ and share/, the installed program answers --version and --help, and it finds its log
# by each of the four rules in their order: --dir, PACERY_DIR, a current folder that holds
# PACERY.RUN, the data home (made 0700). A folder that cannot be made is one line, exit 1.
# Usage: install.sh PATH-TO-CMAKE BUILD-DIRECTORY
set -eu

cmake=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=run_in_folder.sh
. "$(dirname "$0")/run_in_folder.sh"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
for file in bin/pacery share/man/man1/pacery.1.gz share/bash-completion/completions/pacery; do
  [ -f "$prefix/$file" ] || fail "no $file under the prefix"
done
[ -x "$prefix/bin/pacery" ] || fail "bin/pacery cannot be run"
pacery=$prefix/bin/pacery

home=$work/home

mkdir "$work/home" "$work/elsewhere" "$work/cwd" "$work/env" "$work/option"

run "$work/elsewhere" --version
[ "$status" -eq 0 ] || fail "--version exited $status"
grep -q '^pacery [0-9]' "$work/out" || fail "--version printed $(cat "$work/out")"

run "$work/elsewhere" --help
[ "$status" -eq 0 ] || fail "--help exited $status"
grep -q '^usage: pacery' "$work/out" || fail "--help printed no usage"
[ "$(tail -n 1 "$work/out")" = "log: ~/.local/share/pacery (the default; --dir or PACERY_DIR chooses another)" ] ||
  fail "--help ends with '$(tail -n 1 "$work/out")'"
[ ! -e "$work/home/.local" ] || fail "--help made the log folder"

# Each folder's log gets one run of its own, on a day that names the folder.
printf 'date,miles,km,time,pace,race\n2026-01-01,1.00,1.61,0:10:00,10:00,\n' >"$work/option.csv"
printf 'date,miles,km,time,pace,race\n2026-02-02,2.00,3.22,0:20:00,10:00,\n' >"$work/env.csv"
printf 'date,miles,km,time,pace,race\n2026-03-03,3.00,4.83,0:30:00,10:00,\n' >"$work/cwd.csv"
printf 'date,miles,km,time,pace,race\n2026-04-04,4.00,6.44,0:40:00,10:00,\n' >"$work/default.csv"
run "$work/elsewhere" import "$work/default.csv"
[ "$status" -eq 0 ] || fail "import into the default folder exited $status"
[ -f "$work/home/.local/share/pacery/PACERY.RUN" ] || fail "the default folder holds no log"
[ "$(stat -c %a "$work/home/.local/share/pacery")" = 700 ] || fail "the default folder is not 0700"
run "$work/elsewhere" --dir "$work/option/new" import "$work/option.csv"
[ "$status" -eq 0 ] || fail "import into a new --dir folder exited $status"
[ "$(stat -c %a "$work/option/new")" = 700 ] || fail "the folder --dir named is not made 0700"
run PACERY_DIR="$work/env" "$work/elsewhere" import "$work/env.csv"
[ "$status" -eq 0 ] || fail "import into PACERY_DIR exited $status"
run "$work/cwd" --dir "$work/cwd" import "$work/cwd.csv"
[ "$status" -eq 0 ] || fail "import into the current folder exited $status"
[ -f "$work/cwd/PACERY.RUN" ] || fail "no log in the current folder"

# The run that export finds says whose log it read.
exported() {
  run "$@" export -
  [ "$status" -eq 0 ] || fail "export exited $status"
  sed -n 2p "$work/out" | cut -d, -f1
}
helpline() {
  run "$@" --help
  tail -n 1 "$work/out"
}

# In the order of precedence: each rule wins over all that follow it.
[ "$(exported PACERY_DIR="$work/env" "$work/cwd" --dir "$work/option/new")" = 2026-01-01 ] || fail "--dir does not win"
run PACERY_DIR="$work/env" "$work/cwd" export --dir "$work/option/new" -
[ "$(sed -n 2p "$work/out" | cut -d, -f1)" = 2026-01-01 ] || fail "--dir after the command does not win"
[ "$(exported PACERY_DIR="$work/env" "$work/cwd")" = 2026-02-02 ] || fail "PACERY_DIR does not win over the current folder"
[ "$(exported "$work/cwd")" = 2026-03-03 ] || fail "the current folder's log does not win over the default"
[ "$(exported "$work/elsewhere")" = 2026-04-04 ] || fail "the default folder's log is not found from elsewhere"
# Reading only, an export makes no folder: where there is none, there is no log.
run XDG_DATA_HOME="$work/data" "$work/elsewhere" export -
[ "$status" -eq 1 ] || fail "an export of a missing log folder exited $status"
[ "$(cat "$work/err")" = "pacery: no log in $work/data/pacery" ] || fail "a missing log folder: $(cat "$work/err")"
[ ! -e "$work/data" ] || fail "an export made the log folder"
run XDG_DATA_HOME="$work/data" "$work/elsewhere" import "$work/cwd.csv"
[ "$status" -eq 0 ] || fail "import under XDG_DATA_HOME exited $status"
[ "$(exported XDG_DATA_HOME="$work/data" "$work/elsewhere")" = 2026-03-03 ] || fail "XDG_DATA_HOME does not move the default"
[ -d "$work/data/pacery" ] || fail "the default folder under XDG_DATA_HOME is not made"

[ "$(helpline PACERY_DIR="$work/env" "$work/cwd" --dir "$work/option/new")" = "log: $work/option/new (named by --dir)" ] ||
  fail "--help under --dir: $(tail -n 1 "$work/out")"
[ "$(helpline PACERY_DIR="$work/env" "$work/cwd")" = "log: $work/env (named by PACERY_DIR; --dir chooses another)" ] ||
  fail "--help under PACERY_DIR: $(tail -n 1 "$work/out")"
[ "$(helpline "$work/cwd")" = "log: $work/cwd (the current folder holds PACERY.RUN; --dir or PACERY_DIR chooses another)" ] ||
  fail "--help in a folder with a log: $(tail -n 1 "$work/out")"
[ "$(helpline PACERY_DIR= "$work/elsewhere" import --help)" = "log: ~/.local/share/pacery (the default; --dir or PACERY_DIR chooses another)" ] ||
  fail "import --help with PACERY_DIR empty: $(tail -n 1 "$work/out")"

# A folder that cannot be made, for the screens and an import alike; an export makes none.
printf 'not a folder' >"$work/file"
run "$work/elsewhere" --dir "$work/file/log" export -
[ "$status" -eq 1 ] || fail "an export under a file exited $status"
[ "$(cat "$work/err")" = "pacery: no log in $work/file/log" ] || fail "an export under a file: $(cat "$work/err")"
for words in "--dir $work/file/log" "--dir $work/file/log import $work/cwd.csv"; do
  # shellcheck disable=SC2086
  run "$work/elsewhere" $words
  [ "$status" -eq 1 ] || fail "pacery $words exited $status, not 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "pacery $words said more than one line"
  grep -q "^pacery: cannot make the log folder $work/file/log: " "$work/err" || fail "pacery $words said $(cat "$work/err")"
done
run "$work/elsewhere" --dir "$work/file"
[ "$status" -eq 1 ] || fail "a file for the folder exited $status"
[ "$(cat "$work/err")" = "pacery: the log folder $work/file is not a folder" ] || fail "a file for the folder: $(cat "$work/err")"
[ "$(cat "$work/file")" = "not a folder" ] || fail "the file named as the folder was changed"
echo "install: all passed"
