#!/usr/bin/env bash
# One Ctrl-C while a program file is still arriving (a pipe that sends a
# comment line now and then, without end) ends the interpreter at once
# with status 130: the load is not finished with a read error first.
source "$(dirname "$0")/lib.bash"
large=$1
mkfifo "$WORK/endless.voq"
(while printf '; more\n'; do sleep 0.02; done) 2>/dev/null > "$WORK/endless.voq" &
writer=$!
trap 'kill $writer 2>/dev/null; tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
term_start
term_keys "clear; $large $WORK/endless.voq" Enter
term_wait_for 'One moment please'
sleep 0.5
term_keys C-c
term_wait_for '^\$ ?$'
term_screen | grep -qE 'Unable to read|loading complete' && fail "the load went on after Ctrl-C"
term_keys 'echo status=$?' Enter
term_wait_for 'status=130'
exit 0
