#!/usr/bin/env bash
# Prints a program of 10,000 statements: blocks, assignments, comments and
# continuation lines, close to the 10,240 code lines a program may have.
# It has no `*main`: loading it leaves nothing to run, so running it times
# the load alone (bench/run.sh).
set -euo pipefail
{
  echo "proc body"
  statements=2
  for ((block = 0; block < 100; ++block)); do
    echo "  if #n > $block"
    echo "    t Block $block ; a comment the loader cuts"
    echo "  endif"
  done
  statements=$((statements + 300))
  for ((i = 0; statements < 10000; ++i, ++statements)); do
    case $((i % 4)) in
      0) echo "  t Line $i with a reference to \$name" ;;
      1) echo "  #n = #n + $i" ;;
      2) echo "  \$s = 'text of line $i' +"
         echo "      ' continued'" ;;
      3) echo "  t: indented text $i" ;;
    esac
  done
  echo "endproc"
}
