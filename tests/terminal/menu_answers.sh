#!/usr/bin/env bash
# A menu answered by a person: the typed answer is echoed by the terminal
# and the next output starts on the following line; a wrong answer and a
# request for help ask again; an upper-case letter chooses its option;
# Ctrl-D at the menu is an empty answer, a second one ends the run
# instead of asking for ever.
source "$(dirname "$0")/lib.bash"
large=$1
cat > "$WORK/menu.vql" <<'VOQ'
proc main
  loop
    menu
      option Apples
        t chose apples
      option Bananas
        t chose bananas
      help
        t help text here
        repeat
    endmenu
  endloop
endproc
VOQ
term_start
term_keys "cd $WORK && clear && $large menu" Enter
term_wait_for 'Please select an option \(a through b, or \? for help\):'
term_screen | grep -q '^a - Apples$' || fail "option a not listed"
term_screen | grep -q '^b - Bananas$' || fail "option b not listed"
term_keys z Enter
term_wait_for '^Please select one of the options shown\.$'
term_keys '?' Enter
term_wait_for '^help text here$'
term_keys B Enter
term_wait_for '^chose bananas$'
term_screen | grep -q 'for help): B$' || fail "the answer was not left on the prompt line"
term_keys C-d
term_wait_for '^Please select one of the options shown\.$'
term_keys C-d
term_wait_for 'End of input'
term_wait_for '^\*$'
# The input has ended: the prompt leaves as bye does.
term_wait_for '^\$ ?$'
exit 0
