#!/usr/bin/env bash
# In a real terminal the cursor request is answered, so the ANSI type is
# chosen: the banner goes out as plain text lines, not as BIOS cursor work.
source "$(dirname "$0")/lib.bash"
large=$1
term_start
term_keys "$large" Enter
term_wait_for '^\*$'
grep -q $'\e\\[6n' "$WORK/pane.raw" || fail "no cursor request was sent"
grep -q $'Large 11/05/88\r$' "$WORK/pane.raw" || fail "banner not typed as ANSI text"
grep -q $'\eD' "$WORK/pane.raw" && fail "BIOS-style output in a terminal that answered"
term_keys C-d
term_wait_for '^\$ ?$'
exit 0
