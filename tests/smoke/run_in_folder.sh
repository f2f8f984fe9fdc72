# Sourced by the smoke tests that run pacery as a runner would, from a folder of their choice.
# fail WHY: the test fails, saying why and what the last run said on standard error.
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" >&2
  exit 1
}

# run FOLDER WORDS...: $pacery in FOLDER with the words after it, HOME=$home and no log
# folder named (VAR=value words before the folder add to the environment); standard output
# and error go to $work/out and $work/err, the exit status to $status.
run() {
  settings=""
  while [ "${1#*=}" != "$1" ]; do
    settings="$settings $1"
    shift
  done
  folder=$1
  shift
  status=0
  # shellcheck disable=SC2086
  (cd "$folder" && env -u PACERY_DIR -u XDG_DATA_HOME HOME="$home" TERM=xterm $settings "$pacery" "$@" \
    >"$work/out" 2>"$work/err" </dev/null) || status=$?
}
