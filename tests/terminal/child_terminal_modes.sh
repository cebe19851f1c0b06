#!/usr/bin/env bash
# A command started by `xs` finds the terminal in its normal mode (echo,
# line editing, signals), and a command that leaves the terminal raw does
# not take the interpreter's line editing with it. Ctrl-C while a program
# runs ends that program only: `xcall` reports it in #result (256) and the
# interpreter goes on.
source "$(dirname "$0")/lib.bash"
large=$1
term_start
term_keys "cd $WORK" Enter
printf '#!/bin/sh\necho child running\nsleep 30\n' > "$WORK/wait.sh"
chmod +x "$WORK/wait.sh"
term_keys "$large" Enter
term_wait_for '^\*$'
term_keys "xs stty -a | grep -owE -- '-?(icanon|echo|isig)' | sort | xargs echo modes" Enter
term_wait_for '^modes echo icanon isig'
term_keys "xs stty raw -echo; echo left raw" Enter
# The prompt after the child's last line comes only once the interpreter
# has put its mode back; keys typed before that would arrive raw. Raw
# output returns no carriage, so that prompt may stand indented.
for _ in $(seq 100); do
  term_screen | grep -A1 -x 'left raw' | grep -qE '^ *\*$' && break
  sleep 0.1
done
term_keys "t typed after raw" Enter
term_wait_for '^ *\*t typed after raw$'
term_wait_for '^typed after raw$'
term_keys "xcall wait.sh" Enter
term_wait_for '^child running$'
term_keys C-c
# Keys typed before the prompt would be echoed ahead of it.
term_wait_for '^\^C\*$'
term_keys 't result #result' Enter
term_wait_for '^result 256$'
term_keys bye Enter
term_wait_for '^\$ ?$'
exit 0
