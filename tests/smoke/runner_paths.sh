#!/bin/sh
# Paths on the command line as a runner types them, from the home folder: the README's
# examples work in each of the four ways the log folder is chosen (--dir, PACERY_DIR, a
# current folder holding PACERY.RUN, the data home), relative names are taken from the
# current folder and the log's files from the log folder, the "log:" line names the folder
# in full or under ~, and an export never writes over a file of the log, by any name or link.
# A log folder other users may write in is refused; an option in place of --dir's folder is a
# usage error; a relative HOME is passed over for the account's own home.
# Usage: runner_paths.sh PATH-TO-PACERY
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-paths-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=run_in_folder.sh
. "$(dirname "$0")/run_in_folder.sh"

# A home as a runner has it: a watch folder and a Strava export beside it.
make_home() {
  home=$work/$1
  mkdir -p "$home/watch" "$home/export_12345678"
  printf 'date,miles,km,time,pace,race\n2026-05-01,5.00,8.05,0:40:00,8:00,\n' >"$home/watch/may.csv"
  printf 'date,miles,km,time,pace,race\n2026-06-02,6.00,9.66,0:48:00,8:00,\n' >"$home/export_12345678/june.csv"
}

# Each way of choosing the folder: its name, the settings and words that choose it, where
# the log then is (under $home) and the end of the "log:" line.
for mode in dir env cwd default; do
  make_home "$mode"
  case $mode in
    dir) settings="" words="--dir logs" log=$home/logs shown="~/logs (named by --dir)" ;;
    env) settings="PACERY_DIR=./logs/" words="" log=$home/logs shown="~/logs (named by PACERY_DIR; --dir chooses another)" ;;
    cwd) settings="" words="" log=$home shown="~ (the current folder holds PACERY.RUN; --dir or PACERY_DIR chooses another)" ;;
    default) settings="" words="" log=$home/.local/share/pacery shown="~/.local/share/pacery (the default; --dir or PACERY_DIR chooses another)" ;;
  esac
  [ "$mode" = cwd ] && : >"$home/PACERY.RUN"
  # Before Pacery first started there is no log for a dry run to read; the README's runner
  # started it first, which made the folder.
  # shellcheck disable=SC2086
  run $settings "$home" $words import --dry-run "$home/watch"
  if [ "$mode" != cwd ]; then
    [ "$status" -eq 1 ] || fail "$mode: a dry run without a log folder exited $status"
    [ "$(cat "$work/err")" = "pacery: no log in ${shown%% *}" ] || fail "$mode: a dry run without a log folder: $(cat "$work/err")"
    [ ! -e "$log" ] || fail "$mode: a dry run made the log folder"
    mkdir -p "$log"
  fi

  # shellcheck disable=SC2086
  run $settings "$home" $words import --dry-run "$home/watch" export_12345678
  [ "$status" -eq 0 ] || fail "$mode: the README's dry run exited $status"
  [ "$(tail -n 1 "$work/out")" = "added 2, skipped 0, unreadable 0" ] || fail "$mode: the dry run said $(cat "$work/out")"
  [ ! -e "$log/RACES.RUN" ] || fail "$mode: the dry run made a file of the log"
  # shellcheck disable=SC2086
  run $settings "$home" $words import "$home/watch" export_12345678
  [ "$status" -eq 0 ] || fail "$mode: the README's import exited $status"
  [ -f "$log/PACERY.RUN" ] || fail "$mode: no log in $log"
  # shellcheck disable=SC2086
  run $settings "$home" $words export runs.csv
  [ "$status" -eq 0 ] || fail "$mode: export runs.csv exited $status"
  [ "$(cut -d, -f1 "$home/runs.csv" | tr '\n' ' ')" = "date 2026-05-01 2026-06-02 " ] ||
    fail "$mode: runs.csv in the current folder holds $(cat "$home/runs.csv" 2>&1)"
  [ "$mode" = cwd ] || [ ! -e "$log/runs.csv" ] || fail "$mode: the export went into the log folder"
  # shellcheck disable=SC2086
  run $settings "$home" $words export -
  [ "$(sed -n 3p "$work/out" | cut -d, -f1)" = 2026-06-02 ] || fail "$mode: export - printed $(cat "$work/out")"
  # shellcheck disable=SC2086
  run $settings "$home" $words --help
  [ "$(tail -n 1 "$work/out")" = "log: $shown" ] || fail "$mode: --help ends with $(tail -n 1 "$work/out")"
  # A relative name of a file of the log, typed in the log folder, is the log's own file.
  before=$(cksum <"$log/PACERY.RUN")
  case $mode in
    dir) there="--dir $log" ;;
    env) there="" settings="PACERY_DIR=$log" ;;
    *) there="" ;;
  esac
  # shellcheck disable=SC2086
  run $settings "$log" $there export PACERY.RUN
  [ "$status" -eq 1 ] || fail "$mode: export PACERY.RUN in the log folder exited $status"
  [ "$(cat "$work/err")" = "pacery: PACERY.RUN is the log's own PACERY.RUN; Pacery writes over no file of the log" ] ||
    fail "$mode: export PACERY.RUN said $(cat "$work/err")"
  [ "$(cksum <"$log/PACERY.RUN")" = "$before" ] || fail "$mode: export PACERY.RUN changed the run file"
  # The log's own files are found in the log folder: no current folder stands in for it.
  [ "$mode" = cwd ] || [ ! -e "$home/RACES.RUN" ] || fail "$mode: a file of the log was made in the current folder"
done

# Every file of the log, there or not yet, by its path, a relative path, a link or a hard
# link: refused in one line, exit 1, and nothing made or changed.
home=$work/default
log=$home/.local/share/pacery
: >"$log/PACERY.BAK"
for name in PACERY.RUN RACES.RUN PACERY.BAK RACES.BAK PACERY.JNL PACERY.LCK; do
  before=$(ls -lA --time-style=full-iso "$log"; cat "$log"/* | cksum)
  rm -f "$home/link"
  ln -s "$log/$name" "$home/link"
  set -- "$log/$name" ".local/share/pacery/$name" ".local/share/pacery/../pacery/$name" link
  if [ -f "$log/$name" ]; then
    ln -f "$log/$name" "$home/hard"
    set -- "$@" hard
  fi
  for target in "$@"; do
    run "$home" export "$target"
    [ "$status" -eq 1 ] || fail "export $target exited $status"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "export $target said more than one line"
    [ "$(cat "$work/err")" = "pacery: $target is the log's own $name; Pacery writes over no file of the log" ] ||
      fail "export $target said $(cat "$work/err")"
  done
  rm -f "$home/hard"
  [ "$(ls -lA --time-style=full-iso "$log"; cat "$log"/* | cksum)" = "$before" ] || fail "export over $name changed the log folder"
done
# Any other name in the log folder is the runner's to write, and the runner's own files are
# read through their links.
run "$home" export .local/share/pacery/runs.csv
[ "$status" -eq 0 ] && [ -f "$log/runs.csv" ] || fail "export to another name in the log folder exited $status"
rm "$log/runs.csv"
ln -s watch "$home/watch-link"
ln -s watch/may.csv "$home/may-link.csv"
for source in watch-link may-link.csv; do
  run "$home" import --dry-run "$source"
  [ "$status" -eq 0 ] || fail "an import through the link $source exited $status"
  grep -q "^2026-05-01 .* $source" "$work/out" || fail "an import through the link $source said $(cat "$work/out")"
done
# A file of the same name elsewhere is the runner's to write.
run "$home" export PACERY.RUN
[ "$status" -eq 0 ] && [ "$(head -c 4 "$home/PACERY.RUN")" = date ] || fail "export to ~/PACERY.RUN exited $status"
rm "$home/PACERY.RUN"
# So is the chart: never over a file of the log, from the current folder otherwise.
run "$home" --chart-png .local/share/pacery/RACES.RUN
[ "$status" -eq 1 ] || fail "--chart-png over RACES.RUN exited $status"
run "$home" --chart-png chart.png
[ "$status" -eq 0 ] && [ -f "$home/chart.png" ] || fail "--chart-png chart.png exited $status"

# An option where the folder belongs is a usage error, and no folder is made of it.
run "$home" --dir --km export -
[ "$status" -eq 2 ] || fail "--dir --km exited $status"
[ "$(tail -n 1 "$work/err")" = "pacery: --dir needs the name of a folder, not the option --km" ] || fail "--dir --km said $(cat "$work/err")"
[ ! -e "$home/--km" ] || fail "--dir --km made a folder"

# A relative --dir is shown and used in full, from the current folder.
run "$home/watch" --dir ../logs-rel --help
[ "$(tail -n 1 "$work/out")" = "log: ~/logs-rel (named by --dir)" ] || fail "a relative --dir is shown $(tail -n 1 "$work/out")"
run "$home/watch" --dir ../logs-rel import may.csv
[ "$status" -eq 0 ] && [ -f "$home/logs-rel/PACERY.RUN" ] || fail "an import into a relative --dir exited $status"
[ ! -e "$home/watch/logs-rel" ] || fail "a relative --dir was taken from elsewhere"

# A folder others may write in is refused, unless it is the runner's own and sticky.
shared=$home/shared
for mode in 777 775 757 1777 1775; do
  rm -rf "$shared"
  mkdir "$shared"
  chmod "$mode" "$shared"
  run "$home" --dir "$shared" import watch/may.csv
  case $mode in
    1*) [ "$status" -eq 0 ] || fail "a sticky folder of the runner's own ($mode) exited $status" ;;
    *)
      [ "$status" -eq 1 ] || fail "a folder of mode $mode exited $status"
      [ "$(cat "$work/err")" = "pacery: the log folder ~/shared is open to other users' writing; chmod go-w ~/shared mends it" ] ||
        fail "a folder of mode $mode: $(cat "$work/err")"
      [ -z "$(ls -A "$shared")" ] || fail "a file was made in a folder of mode $mode"
      ;;
  esac
done
run "$home" --dir "$shared" export -
[ "$status" -eq 0 ] || fail "an export of a sticky folder of the runner's own exited $status"
[ "$(stat -c %a "$shared/PACERY.LCK")" = 600 ] || fail "PACERY.LCK is $(stat -c %a "$shared/PACERY.LCK"), not 600"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534 "$shared"
  run "$home" --dir "$shared" export -
  [ "$status" -eq 1 ] || fail "a sticky folder of another user's exited $status"
  # A relative HOME is not the home: the account's own is (user 65534's is /nonexistent).
  mkdir -p "$work/nobody"
  chown 65534 "$work/nobody"
  status=0
  (cd "$work/nobody" && env -u PACERY_DIR -u XDG_DATA_HOME HOME=. setpriv --reuid=65534 --regid=65534 --clear-groups \
    "$pacery" export - >"$work/out" 2>"$work/err" </dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "a relative HOME: export exited $status"
  [ "$(cat "$work/err")" = "pacery: no log in /nonexistent/.local/share/pacery" ] || fail "a relative HOME: $(cat "$work/err")"
fi
echo "runner paths: all passed"
