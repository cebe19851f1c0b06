#!/usr/bin/env bash
# Ctrl-C ends the interpreter with status 130 and leaves the terminal as
# it was: echo and line editing on.
source "$(dirname "$0")/lib.bash"
large=$1
term_start
term_keys "stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|isig)' | sort | tr '\n' ' '; echo" Enter
term_wait_for 'echo icanon isig'
term_keys "$large" Enter
term_wait_for '^\*$'
term_keys C-c
term_wait_for '^\$ ?$'
term_keys 'echo status=$?' Enter
term_wait_for 'status=130'
term_keys clear Enter
term_keys "stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|isig)' | sort | tr '\n' ' '; echo" Enter
term_wait_for 'echo icanon isig'
exit 0
