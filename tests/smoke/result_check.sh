#!/bin/sh
# What can fail says so through Status or Result<T> alone: no function of src/ hands back
# its reason through a non-const std::string& or std::string* named error, why or reason,
# and no struct or class of src/ keeps a std::string error (or error_) beside its value.
# The offending lines are shown.
# Usage: result_check.sh SOURCE-ROOT [FOLDER...]   (the folders under it; src by default)
set -eu
cd "$1"
shift
[ "$#" -gt 0 ] || set -- src
files=$(find "$@" -name '*.cpp' -o -name '*.h' | sort)
[ -n "$files" ] || { echo "FAIL: no sources found under $*" >&2; exit 1; }
# shellcheck disable=SC2086 # one word a file name; none holds a blank
found=$(awk '
  FNR == 1 { depth = 0; header = ""; in_comment = 0 }
  # The code of a line, without its comments and the insides of its literals, so that
  # neither a brace nor a word in them counts.
  function code(line,   out, at) {
    gsub(/\\./, "", line)
    gsub(/"[^"]*"/, "\"\"", line)
    gsub(/'"'"'[^'"'"']*'"'"'/, "'"'"''"'"'", line)
    out = ""
    while (line != "") {
      if (in_comment) {
        at = index(line, "*/")
        if (at == 0) return out
        line = substr(line, at + 2)
        in_comment = 0
      }
      at = index(line, "/*")
      if (at == 0) break
      out = out substr(line, 1, at - 1)
      line = substr(line, at + 2)
      in_comment = 1
    }
    out = out line
    sub(/\/\/.*/, "", out)
    return out
  }
  function report(why) { printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0 }
  # A non-const string handed in by reference or pointer, by one of the names of a reason.
  function out_parameter(line,   rest, before) {
    rest = line
    while (match(rest, /std::string[ \t]*[&*][ \t]*(error|why|reason)[ \t]*([,)]|=[ \t]*nullptr[ \t]*[,)])/)) {
      before = substr(rest, 1, RSTART - 1)
      if (before !~ /const[ \t]+$/) return 1
      rest = substr(rest, RSTART + RLENGTH)
    }
    return 0
  }
  # Braces are counted with what opened each: a struct or class body, or anything else.
  function follow_braces(line,   i, c) {
    for (i = 1; i <= length(line); ++i) {
      c = substr(line, i, 1)
      if (c == "{") {
        kind[++depth] = (header ~ /(^|[^A-Za-z0-9_])(struct|class)[ \t]+[A-Za-z_]/ &&
                         header !~ /enum[ \t]+(struct|class)/) ? "record" : "other"
        header = ""
      } else if (c == "}") {
        if (depth > 0) --depth
        header = ""
      } else if (c == ";") {
        header = ""
      } else {
        header = header c
      }
    }
    header = header " "
  }
  {
    line = code($0)
    if (out_parameter(line)) report("a reason handed out through a string")
    if (depth > 0 && kind[depth] == "record" &&
        line ~ /^[ \t]*(mutable[ \t]+)?std::string[ \t]+error_?[ \t]*(;|=|\{)/)
      report("a string error field")
    follow_braces(line)
  }
' $files)
if [ -n "$found" ]; then
  printf '%s\n' "$found" >&2
  echo "FAIL: $(printf '%s\n' "$found" | wc -l) places tell a failure by a string, not by Status or Result" >&2
  exit 1
fi
echo "every failure in $* is told by Status or Result"
