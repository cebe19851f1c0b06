#!/usr/bin/env bash
# Single keys and pauses in a real terminal: `foot` shows its text on the
# last line and only Enter ends it; `as` takes one key without echo; a
# full page stops with "Press ENTER to continue"; the terminal is left in
# its normal mode afterwards.
source "$(dirname "$0")/lib.bash"
large=$1
cat > "$WORK/keys.vql" <<'VOQ'
proc main
  t before
  foot Hit Enter
  t after foot
  as $k
  t key [$k]
  loopfor #i = 1 to 30
    t line #i
  endloop
endproc
VOQ
term_start
term_keys "cd $WORK && clear && $large keys" Enter
term_wait_for 'Hit Enter$'
term_screen | tail -n 1 | grep -q '^ *Hit Enter$' || fail "foot text not on the last line"
term_keys x
sleep 0.3
term_screen | grep -q 'after foot' && fail "a key other than Enter ended foot"
term_keys Enter
term_wait_for 'after foot'
term_keys q
term_wait_for 'key \[q\]'
term_screen | grep -q '^q' && fail "the key of as was echoed"
term_wait_for 'Press ENTER to continue'
term_screen | grep -q 'line 30' && fail "no pause before the page was full"
term_keys Enter
term_wait_for 'line 30'
term_wait_for '^\*$'
term_keys C-d
term_wait_for '^\$ ?$'
term_keys clear Enter
term_keys "stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|isig)' | sort | tr '\n' ' '; echo" Enter
term_wait_for 'echo icanon isig'
exit 0
