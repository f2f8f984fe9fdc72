# The tmux helpers of the smoke tests, sourced by them: `tm` talks to the test's own server
# (named by $socket), and the waits read the pane named by $target.

tm() { tmux -L "$socket" "$@"; }

# Waits up to $2 seconds for the pane to show the text $1.
wait_for_text() {
  tries=$(($2 * 5))
  while [ "$tries" -gt 0 ]; do
    if tm capture-pane -p -t "$target" | grep -qF -- "$1"; then return 0; fi
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

# The end of a test: its tmux server stops and its folder $work goes.
end_server_and_work() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}

# Fails the test with the reason and what the pane shows.
fail() {
  echo "FAIL: $*" >&2
  echo "--- pane $target ---" >&2
  tm capture-pane -p -t "$target" >&2 || true
  exit 1
}
