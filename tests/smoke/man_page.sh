#!/bin/sh
# The manual page renders without a single warning, by groff and by man, and holds the
# sections a manual page of a command has, and every file of the log's folder.
# Usage: man_page.sh PATH-TO-PACERY.1
set -eu

page=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff warns: $warnings"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed"
  [ -z "$warnings" ] || fail "man warns: $warnings"
fi
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  echo "$text" | grep -qx "$section" || fail "no section $section"
done
files=$(echo "$text" | sed -n '/^FILES$/,/^ENVIRONMENT$/p')
for file in PACERY.RUN RACES.RUN PACERY.BAK RACES.BAK PACERY.OUT PACERY.JNL PACERY.LCK PACERY.DOC GRAPHICS.RUN LOGO.PXL; do
  echo "$files" | grep -q "$file" || fail "FILES does not name $file"
done
echo "man page: all passed"
