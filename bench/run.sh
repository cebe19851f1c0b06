#!/usr/bin/env bash
# Runs each benchmark program in VOQ and in its bash, python3 and tclsh
# peers, side by side, and prints the best of several runs for each with
# VOQ's ratio to each peer (below 1: VOQ is faster).
#   bench/run.sh [path/to/voq-large] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
voq=${1:-$here/../build/voq-large}
runs=${2:-5}

# Best wall-clock time of `runs` runs, in milliseconds.
best_ms() {
  local best=""
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) b = 1; printf "%.2f", a / b }'; }

printf '%-10s %8s %8s %8s %8s   %s\n' benchmark voq bash python3 tclsh "voq/bash voq/python3 voq/tclsh"
for name in loop strings fib; do
  (cd "$here/voq" && "$voq" "$name" </dev/null | grep -qv Error) || { echo "$name: VOQ run failed" >&2; exit 1; }
  v=$(cd "$here/voq" && best_ms "$voq" "$name")
  b=$(best_ms bash "$here/peers/$name.sh")
  p=$(best_ms python3 "$here/peers/$name.py")
  t=$(best_ms tclsh "$here/peers/$name.tcl")
  printf '%-10s %6sms %6sms %6sms %6sms   %8s %11s %11s\n' "$name" "$v" "$b" "$p" "$t" \
    "$(ratio "$v" "$b")" "$(ratio "$v" "$p")" "$(ratio "$v" "$t")"
done
