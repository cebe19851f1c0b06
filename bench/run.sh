#!/usr/bin/env bash
# Measures VOQ against python3, tclsh and lua5.4 from outside: each
# workload runs in VOQ and in every peer, one after the other, in each of
# RUNS rounds (interleaved, so a busy moment of the machine touches both
# sides of a pair). CPU time (user + system) and wall time come from
# getrusage of the child (bench/measure.cpp); the table gives medians and
# the median and range of the VOQ/peer ratio per round (below 1: VOQ is
# faster). Then start-up, peak memory and the load of a 10,000-statement
# program, and the targets met or missed.
#   bench/run.sh [VOQ] [RUNS]      (defaults: build-bench/voq-large, 7)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
voq=$(realpath "${1:-$here/../build-bench/voq-large}")
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -o "$work/measure" "$here/measure.cpp"

# The first candidate that is a real program (an ELF file), never a
# wrapper script that would be measured along with the interpreter.
real_binary() {
  local candidate path
  for candidate in "$@"; do
    path=$(command -v "$candidate" 2>/dev/null) || continue
    path=$(realpath "$path")
    if [[ $(head -c 4 "$path" | tr -d '\0') == $'\x7fELF' ]]; then
      echo "$path"
      return 0
    fi
  done
  echo "no real program among: $*" >&2
  return 1
}
python=$(real_binary /usr/bin/python3.11 /usr/bin/python3 python3)
tclsh=$(real_binary /usr/bin/tclsh8.6 /usr/bin/tclsh tclsh)
lua=$(real_binary /usr/bin/lua5.4 lua5.4)

echo "machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "voq:     $voq ($("$voq" --version 2>/dev/null | head -n 1))"
echo "python3: $python ($("$python" --version 2>&1))"
echo "tclsh:   $tclsh ($(echo 'puts [info patchlevel]' | "$tclsh"))"
echo "lua:     $lua ($("$lua" -v 2>&1 | cut -d' ' -f1-2))"
echo "method:  $runs interleaved rounds; CPU = user + system; medians, ratio ranges [min-max]"
echo

# Answers for the menu workload: 10,000 of each option, then quit.
for ((n = 0; n < 10000; ++n)); do printf 'a\nb\n'; done >"$work/menu.in"
echo q >>"$work/menu.in"
input_for() { if [[ $1 == menu ]]; then echo "$work/menu.in"; else echo /dev/null; fi; }

# measure NAME WHO INPUT FOLDER COMMAND...: appends "NAME WHO cpu wall rss status".
measure() {
  local name=$1 who=$2 input=$3 folder=$4
  shift 4
  local user sys wall rss status
  read -r user sys wall rss status < <("$work/measure" -i "$input" -d "$folder" -- "$@")
  echo "$name $who $((user + sys)) $wall $rss $status" >>"$work/data"
}

run_voq() { measure "$1" voq "$(input_for "$1")" "$here/voq" "$voq" "$1"; }
run_peer() {
  local name=$1 who=$2 program=$3 ext=$4
  measure "$name" "$who" "$(input_for "$name")" "$here/peers" "$program" "$name.$ext"
}

# VOQ must give the peers' answer before its time means anything.
check_answer() {
  local name=$1 mine theirs
  # The last line before the prompt that a finished program returns to.
  mine=$(cd "$here/voq" && "$voq" "$name" <"$(input_for "$name")" | grep -v "^\*$" | tail -n 1 | tr -d "\r")
  theirs=$(cd "$here/peers" && "$python" "$name.py" <"$(input_for "$name")" | tail -n 1)
  if [[ $name == menu ]]; then mine=${mine##*: } theirs=${theirs##*: }; fi
  if [[ $mine != "$theirs" ]]; then
    echo "$name: VOQ printed '$mine', the peers '$theirs'" >&2
    exit 1
  fi
}

workloads=(loop strings fib calls nested output menu files)
for name in "${workloads[@]}"; do check_answer "$name"; done
: >"$work/data"
for ((round = 0; round < runs; ++round)); do
  for name in "${workloads[@]}" start; do
    run_voq "$name"
    run_peer "$name" python3 "$python" py
    run_voq "$name"
    run_peer "$name" tclsh "$tclsh" tcl
    run_voq "$name"
    run_peer "$name" lua "$lua" lua
  done
done

# The 10,000-statement program: loaded, nothing to run.
bash "$here/make_10k.sh" >"$work/big.vql"
for ((round = 0; round < runs; ++round)); do measure load voq /dev/null "$work" "$voq" big; done

# Pairs each VOQ run with the peer run that follows it; prints medians and
# ratio ranges, and the targets.
awk -v runs="$runs" '
  function median(list, n,   i, j, t, a) {
    split(list, a, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function low(list,   a, n, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; ++i) if (a[i] < m) m = a[i]; return m }
  function high(list,   a, n, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; ++i) if (a[i] > m) m = a[i]; return m }
  function add(key, value) { lists[key] = lists[key] " " value; counts[key]++ }
  {
    name = $1; who = $2; cpu = $3; wall = $4; rss = $5
    if ($6 != 0 && name != "load" && name != "start") bad = bad " " name "/" who "(status " $6 ")"
    if (who == "voq") {
      lastcpu = cpu; lastwall = wall
      add(name " voq cpu", cpu); add(name " voq wall", wall)
      if (rss > peak[name]) peak[name] = rss
      if (rss > peakall) peakall = rss
    } else {
      add(name " " who " cpu", cpu); add(name " " who " wall", wall)
      add(name " " who " rcpu", lastcpu / (cpu ? cpu : 1)); add(name " " who " rwall", lastwall / (wall ? wall : 1))
    }
  }
  function ms(key) { return median(lists[key], counts[key]) / 1000 }
  function ratio(key) {
    return sprintf("%5.2f [%4.2f-%4.2f]", median(lists[key], counts[key]), low(lists[key]), high(lists[key]))
  }
  # Strictly below the limit when `op` is "<", else at most the limit.
  function target(what, value, op, limit, unit,   met) {
    met = op == "<" ? value < limit : value <= limit
    printf "  %-44s %9.2f%s  (target %s %s%s) %s\n", what, value, unit, op, limit, unit, met ? "met" : "MISSED"
  }
  END {
    split("loop strings fib calls nested output menu files start", names, " ")
    printf "%-8s %-8s %9s %9s   %-21s %-21s\n", "workload", "program", "CPU ms", "wall ms", "VOQ/peer CPU", "VOQ/peer wall"
    for (w = 1; w <= 9; ++w) {
      name = names[w]
      printf "%-8s %-8s %9.1f %9.1f   peak %.1f MB\n", name, "voq", ms(name " voq cpu"), ms(name " voq wall"), peak[name] / 1024
      split("python3 tclsh lua", peers, " ")
      for (p = 1; p <= 3; ++p) {
        key = name " " peers[p]
        printf "%-8s %-8s %9.1f %9.1f   %-21s %-21s\n", "", peers[p], ms(key " cpu"), ms(key " wall"), ratio(key " rcpu"), ratio(key " rwall")
      }
    }
    printf "%-8s %-8s %9.1f %9.1f   peak %.1f MB (10,000 statements, loaded, nothing run)\n", "load", "voq", ms("load voq cpu"), ms("load voq wall"), peak["load"] / 1024
    print ""
    print "targets (medians):"
    for (w = 1; w <= 8; ++w) {
      name = names[w]
      target(name " CPU vs python3", median(lists[name " python3 rcpu"], runs), "<=", 0.7, "x")
      target(name " CPU vs tclsh", median(lists[name " tclsh rcpu"], runs), "<=", 0.8, "x")
    }
    target("loop CPU vs lua", median(lists["loop lua rcpu"], runs), "<=", 5, "x")
    target("start-up CPU, a one-statement program", ms("start voq cpu"), "<=", 2, " ms")
    target("peak memory, every VOQ run", peakall / 1024, "<", 4, " MB")
    target("load of 10,000 statements, CPU", ms("load voq cpu"), "<=", 5, " ms")
    if (bad != "") print "nonzero exit statuses:" bad
  }' "$work/data"
