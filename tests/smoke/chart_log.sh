# The log both chart tests show: three runs a month from January 2003 to June 2005, each 5
# to 14 miles, so the chart has 30 months, three years (2003 and 2004 whole, 2005 half)
# and a peak month of 40 miles, which makes a scale of 0 to 45 in steps of 5.
# Usage (sourced): write_chart_log DIRECTORY

# A 16-bit little-endian number as two bytes.
le16() { printf "\\$(printf %o $(($1 % 256)))\\$(printf %o $(($1 / 256)))"; }

write_chart_log() {
  : >"$1/PACERY.RUN"
  year=2003
  month=1
  while [ "$year$month" != 20057 ]; do
    for day in 3 12 21; do
      distance=$((500 + (month * 37 + year * 11 + day * 5) % 900))
      { le16 $(((year - 1992) * 2000 + month * 100 + day)); le16 "$distance"; le16 $((distance * 5)); } >>"$1/PACERY.RUN"
    done
    month=$((month + 1))
    if [ "$month" = 13 ]; then month=1; year=$((year + 1)); fi
  done
}
