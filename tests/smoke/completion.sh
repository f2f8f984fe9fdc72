#!/bin/sh
# The bash completion loads in a plain bash and completes the commands, the options, files
# and folders after import, folders only after --dir.
# Usage: completion.sh PATH-TO-COMPLETION-FILE
set -eu

completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/runs" "$work/rides"
: >"$work/run1.fit"

cd "$work"
bash --norc --noprofile -c '
set -u
. "$1" || exit 1
complete -p pacery | grep -q -- "-F _pacery pacery" || { echo "FAIL: pacery has no completion" >&2; exit 1; }
failed=0
# The words typed so far, the last being completed, then | and the completions expected.
check() {
  words=()
  while [ "$1" != "|" ]; do words+=("$1"); shift; done
  shift
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _pacery
  got=$(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")
  want=$(printf "%s\n" "$@" | sort | tr "\n" " ")
  if [ "$got" != "$want" ]; then echo "FAIL: ${words[*]}: [$got], not [$want]" >&2; failed=1; fi
}
check pacery im "|" import
check pacery ex "|" export
check pacery "" "|" import export NEW
check pacery --win "|" --window
check pacery --d "|" --dir
check pacery --dir r "|" rides runs
check pacery --dir runs im "|" import
check pacery import r "|" rides run1.fit runs
check pacery import --dr "|" --dry-run
check pacery import -- --dr "|"
check pacery import --re "|" --remember
check pacery import --so "|" --sources
check pacery import --remember r "|" rides runs
check pacery import --forget r "|" rides runs
check pacery import -- --remember r "|" rides run1.fit runs
check pacery export r "|" rides run1.fit runs
exit $failed
' completion "$completion"
echo "completion: all passed"
