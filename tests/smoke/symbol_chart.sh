#!/bin/sh
# The chart in symbol mode, as a terminal without pixels shows it: tmux runs Pacery at
# 80 x 43 over the log of chart_log.sh, M opens the chart, and capture-pane reads it back.
# The title, the year labels, the yearly miles and the scale numbers must stand there as
# characters, each in the cell that covers the place where the --chart-png picture draws
# it (checked to be lit there), and the frame as box-drawing lines. Every month has its
# letter and every year its label, on this log and on one of 72 months, and the bars are
# eighth blocks, never the half blocks and quadrants of a shrunken picture.
# Usage: symbol_chart.sh PATH-TO-PACERY PATH-TO-SCREENSHOT-CHECK
set -eu

pacery=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
check=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-symbols-XXXXXX")
socket="pacery-symbols-$$"

. "$(dirname "$0")/tmux_pane.sh"
trap end_server_and_work EXIT INT TERM
target=chart

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  cat "$work/capture.txt" >&2 || true
  exit 1
}

. "$(dirname "$0")/chart_log.sh"
write_chart_log "$work"
(cd "$work" && "$pacery" --chart-png chart.png) || fail "--chart-png did not write the chart"

tm -f /dev/null new-session -d -x 80 -y 43 -s chart -c "$work" "env LC_ALL=C.UTF-8 '$pacery'; sleep 600"
tm set-option -g status off
wait_for_text "ENTER A NEW RUN" 30 || fail "no main screen"
tm send-keys -t chart m
wait_for_text "MILES/MONTH" 15 || fail "the chart did not open"
# The chart is drawn whole before it is shown; one more look makes sure of the last rows.
sleep 0.5
tm capture-pane -p -t chart >"$work/capture.txt"
echo "--- the chart in symbol mode ---"
cat "$work/capture.txt"

# Expects the text $1 at row $2, column $3 (1-based) of the capture.
expect_text() {
  got=$("$check" text "$work/capture.txt" "$2" "$3" "$(printf %s "$1" | wc -m)")
  [ "$got" = "$1" ] || fail "row $2, column $3 reads \"$got\", not \"$1\""
}

# Expects the digits $1 drawn from the glyph at pixel ($2, $3) on: each digit 8 pixels
# further right, lit in the PNG, and shown in the capture in the cell that holds the
# middle of its 8 x 8 glyph.
expect_figures() {
  digits=$1
  x=$2
  while [ -n "$digits" ]; do
    digit=${digits%"${digits#?}"}
    digits=${digits#?}
    [ "$("$check" lit "$work/chart.png" "$x" "$3" 8 8)" -gt 0 ] || fail "the PNG shows no $digit at $x,$3"
    row=$((($3 + 3) / 8 + 1))
    [ "$row" -le 43 ] || row=43  # the last row takes the six pixel rows below it
    expect_text "$digit" "$row" $((($x + 3) / 8 + 1))
    x=$((x + 8))
  done
}

expect_text "MILES/MONTH" 1 34
# Years: 2003 and 2004 span 232 pixels from x 30 and 262, 2005 116 from 494; four digits
# centred on each stretch, at y 323; the miles of each year under them at y 341.
expect_figures 2003 132 323
expect_figures 2004 364 323
expect_figures 2005 538 323
expect_figures 399 136 341
expect_figures 394 368 341
expect_figures 206 542 341
# The scale every 5 miles up to 45 over 310 pixels: each label's glyphs have their top 4
# pixels above the line, which lies round(v x 310 / 45) above y 319; the right labels
# only above y 215.
for v in 0 5 10 15 20 25 30 35 40 45; do
  top=$((315 - (v * 620 + 45) / 90))
  if [ "$v" -ge 10 ]; then expect_figures "$v" 8 "$top"; else expect_figures "$v" 16 "$top"; fi
  if [ "$top" -lt 215 ]; then expect_figures "$v" 616 "$top"; fi
done
# The bright white frame as lines: its top left corner at (30, 9) and the top edge.
expect_text "┌──" 2 4
# The legend, by name.
expect_text "JAN" 29 78
expect_text "DEC" 40 78

# Expects the letters of $1 in order along row 42 of the capture, and the years $2 along row 41.
expect_months_and_years() {
  letters=$(sed -n 42p "$work/capture.txt" | LC_ALL=C tr -cd 'A-Z')
  [ "$letters" = "$1" ] || fail "the month letters read \"$letters\", not \"$1\""
  years=$(sed -n 41p "$work/capture.txt" | grep -o '[0-9][0-9][0-9][0-9]' | tr '\n' ' ')
  [ "$years" = "$2 " ] || fail "the years read \"$years\", not \"$2\""
}

# Fails when the plot's rows hold a half block or a quadrant (U+2580, U+2590, U+2596..U+259F).
expect_no_quadrants() {
  if sed -n 2,40p "$work/capture.txt" | grep -q '[▀▐▖▗▘▙▚▛▜▝▞▟]'; then fail "the plot holds half blocks or quadrants"; fi
}

year_letters="JFMAMJJASOND"
expect_months_and_years "$year_letters$year_letters""JFMAMJ" "2003 2004 2005"
expect_no_quadrants

# 72 months from January 1996, one run on the 9th of each, 3 to 42 miles.
mkdir "$work/long"
: >"$work/long/PACERY.RUN"
month=0
while [ "$month" -lt 72 ]; do
  distance=$((300 + (month * 611) % 3900))
  { le16 $(((4 + month / 12) * 2000 + (month % 12 + 1) * 100 + 9)); le16 "$distance"; le16 $((distance * 5)); } >>"$work/long/PACERY.RUN"
  month=$((month + 1))
done
tm new-session -d -x 80 -y 43 -s long -c "$work/long" "env LC_ALL=C.UTF-8 '$pacery'; sleep 600"
target=long
wait_for_text "ENTER A NEW RUN" 30 || fail "no main screen for 72 months"
tm send-keys -t long m
wait_for_text "MILES/MONTH" 15 || fail "the chart of 72 months did not open"
sleep 0.5
tm capture-pane -p -t long >"$work/capture.txt"
echo "--- the chart of 72 months ---"
cat "$work/capture.txt"
expect_months_and_years "$year_letters$year_letters$year_letters$year_letters$year_letters$year_letters" \
  "1996 1997 1998 1999 2000 2001"
expect_no_quadrants
echo "PASS"
