#!/usr/bin/env bash
# Ctrl-C while a program waits for an answer ends the interpreter with
# status 130, and a file the program left open holds every line written.
source "$(dirname "$0")/lib.bash"
large=$1
cat > "$WORK/prog.vql" <<'PROGRAM'
proc main
  #f = *open("log.txt", "w")
  write #f, first line
  write #f, second line
  t Waiting.
  a $answer
endproc
PROGRAM
term_start
term_keys "cd $WORK" Enter
term_keys "$large prog" Enter
term_wait_for '^\? ?$'
term_keys C-c
term_wait_for '^\$ ?$'
term_keys 'echo status=$?' Enter
term_wait_for 'status=130'
[[ $(cat "$WORK/log.txt") == $'first line\nsecond line' ]] || fail "log.txt holds: $(cat "$WORK/log.txt")"
exit 0
