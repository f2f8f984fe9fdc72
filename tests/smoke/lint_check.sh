#!/bin/sh
# The committed .clang-tidy holds over every C++ source of src/ and the headers it includes
# from there: any warning fails the check, and the warnings are shown.
# Usage: lint_check.sh PATH-TO-RUN-CLANG-TIDY SOURCE-ROOT BUILD-DIR (with compile_commands.json)
set -eu
run_clang_tidy=$1
root=$(cd "$2" && pwd)
build=$3
[ -f "$build/compile_commands.json" ] || { echo "FAIL: no compile_commands.json in $build" >&2; exit 1; }
output=$("$run_clang_tidy" -quiet -j 4 -p "$build" -header-filter="^$root/src/.*" "$root/src/" 2>&1) || {
  printf '%s\n' "$output" >&2
  echo "FAIL: clang-tidy did not run through" >&2
  exit 1
}
warnings=$(printf '%s\n' "$output" | sed 's/\x1b\[[0-9;]*m//g' | grep -E '(warning|error): ' | sort -u || true)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings" >&2
  echo "FAIL: $(printf '%s\n' "$warnings" | wc -l) warnings of clang-tidy in src/" >&2
  exit 1
fi
echo "clang-tidy clean over src/"
