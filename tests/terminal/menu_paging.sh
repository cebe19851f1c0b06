#!/usr/bin/env bash
# Menus page like other output: a listing longer than the screen stops
# with "Press ENTER to continue"; the prompt starts a new page, so an
# option body of twenty lines after a long listing runs without a pause.
source "$(dirname "$0")/lib.bash"
large=$1
{
  echo "proc main"
  echo "  menu"
  for i in $(seq 1 30); do echo "    option choice $i"; done
  echo "      loopfor #i = 1 to 20"
  echo "        t body line #i"
  echo "      endloop"
  echo "  endmenu"
  echo "endproc"
} > "$WORK/long.vql"
term_start
term_keys "cd $WORK && clear && $large long" Enter
term_wait_for 'Press ENTER to continue'
term_screen | grep -q '~ - choice 30' && fail "no pause before the listing filled the screen"
term_keys Enter
term_wait_for 'Please select an option \(a through ~\):'
term_screen | grep -q '^~ - choice 30$' || fail "the listing did not go on after Enter"
term_keys '~' Enter
term_wait_for '^body line 20$'
term_wait_for '^\*$'
term_screen | grep -q 'Press ENTER' && fail "the body paused although the prompt began a new page"
term_keys C-d
term_wait_for '^\$ ?$'
exit 0
