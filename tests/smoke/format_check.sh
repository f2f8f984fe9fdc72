#!/bin/sh
# The committed .clang-format holds over every C++ source of the tree: a file that differs
# from it fails the check, named with the lines that would change.
# Usage: format_check.sh PATH-TO-CLANG-FORMAT SOURCE-ROOT
set -eu
clang_format=$1
cd "$2"
files=$(find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | sort)
[ -n "$files" ] || { echo "FAIL: no sources found under $2" >&2; exit 1; }
# shellcheck disable=SC2086 # one word a file name; none holds a blank
"$clang_format" --dry-run --Werror $files
