#!/usr/bin/env bash
# Ctrl-Z while `as` waits for a key gives the shell the terminal in its
# normal modes; after `fg` the key read has its own mode again: the next
# key is taken at once, without echo and without Enter.
source "$(dirname "$0")/lib.bash"
large=$1
modes="stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|isig)' | sort | tr '\n' ' '; echo"
cat > "$WORK/key.vql" <<'VOQ'
proc main
  t waiting
  as $k
  t key [$k]
endproc
VOQ
term_start
term_keys "cd $WORK && clear" Enter
term_keys "$large key" Enter
term_wait_for '^waiting$'
sleep 0.3
term_keys C-z
term_wait_for 'Stopped'
term_keys clear Enter
term_keys "$modes" Enter
term_wait_for 'echo icanon isig'
term_keys clear Enter
term_keys fg Enter
term_wait_for "$large key"
sleep 0.3
term_keys q
term_wait_for 'key \[q\]'
term_screen | grep -q '^q' && fail "the key was echoed after fg"
term_wait_for '^\*$'
term_keys C-d
term_wait_for '^\$ ?$'
term_keys clear Enter
term_keys "$modes" Enter
term_wait_for 'echo icanon isig'
exit 0
