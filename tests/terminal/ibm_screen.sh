#!/usr/bin/env bash
# The IBM screen type in a terminal: the BIOS services are shown as cursor
# work, and the screen reads the same as with the other types.
source "$(dirname "$0")/lib.bash"
large=$1
term_start
term_keys "clear; $large /ibm" Enter
term_wait_for '^\*$'
term_screen | head -3 | grep -q '^VOQ - Version 1.01 Large 11/05/88$' || fail "banner line"
term_screen | grep -q '^Menu programs for the command line' || fail "notice line"
grep -q $'\eD' "$WORK/pane.raw" || fail "line feeds not sent as BIOS moves"
grep -q $'\e\\[6n' "$WORK/pane.raw" && fail "the probe ran although /ibm chose the type"
term_keys hello Enter
term_wait_for 'Error: Unknown command|VOQ internal error'
term_keys C-d
term_wait_for '^\$ ?$'
exit 0
