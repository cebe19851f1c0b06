#!/usr/bin/env bash
# Times the load of a generated program of 10,000 statements: blocks,
# assignments, comments and continuation lines, close to the 10,240 code
# lines a program may have.
#   bench/load_10k.sh [INTERPRETER]    (default: build/voq-large)
set -euo pipefail
cd "$(dirname "$0")/.."
interpreter=$(realpath "${1:-build/voq-large}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  # No `*main`: the shell loads the program and has nothing to run, so
  # only the load is timed.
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
} >"$work/big.vql"

echo "statements: 10000, source lines: $(wc -l <"$work/big.vql")"
cd "$work"
# The interpreter loads, finds nothing to run and leaves at the end of
# its input.
time "$interpreter" big </dev/null >"$work/output"
grep -c "" "$work/output" | sed "s/^/output lines: /"
tail -n 3 "$work/output"
