#!/usr/bin/env bash
# The terminal's answer to the cursor request is read with echo off and
# taken from the input within the wait, so it never shows as text
# (^[[1;1R) and never reaches the prompt as a typed line, however fast the
# terminal answers. Started twenty times right after `clear`, the moment
# when an answer used to slip through.
source "$(dirname "$0")/lib.bash"
large=$1
term_start
for i in $(seq 20); do
  # An empty screen first, so no "*" of the previous start is seen.
  term_keys clear Enter
  for _ in $(seq 100); do
    (($(term_screen | grep -c .) <= 1)) && break
    sleep 0.1
  done
  term_keys "clear && $large" Enter
  term_wait_for '^\*$'
  if term_screen | grep -qE '\[[0-9]+;[0-9]+R|Unknown command'; then
    fail "start $i showed the cursor reply"
  fi
  term_keys C-d
  term_wait_for '^\$ ?$'
done
exit 0
