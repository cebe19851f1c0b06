# Helpers for tests that run the interpreter in a real terminal under tmux.
# Each test gets its own tmux server, killed on exit.
command -v tmux >/dev/null || exit 77
TMUX_SOCKET="voq-test-$$"
WORK=$(mktemp -d)
trap 'tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

# Starts a shell in an 80x25 terminal, its raw output logged to $WORK/pane.raw.
term_start() {
  tmux -L "$TMUX_SOCKET" -f /dev/null new-session -d -x 80 -y 25 -s t \
    "env -i PATH=/usr/bin:/bin TERM=xterm PS1='$ ' bash --norc --noprofile"
  tmux -L "$TMUX_SOCKET" pipe-pane -t t -o "cat >> $WORK/pane.raw"
  term_wait_for '\$'
}
term_keys() { tmux -L "$TMUX_SOCKET" send-keys -t t "$@"; }
term_screen() { tmux -L "$TMUX_SOCKET" capture-pane -t t -p; }
# Waits up to 10 s for a pattern (grep -E) on the screen.
term_wait_for() {
  for _ in $(seq 100); do
    term_screen | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $1"
  echo "--- screen"
  term_screen
  exit 1
}
fail() {
  echo "FAILED: $*"
  echo "--- screen"
  term_screen
  exit 1
}
