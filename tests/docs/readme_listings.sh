#!/usr/bin/env bash
# Every program listed in the README under "`examples/NAME.vql`:" is the
# file in examples/ line for line, so the README cannot show a program
# that differs from the one a reader runs.
# Usage: readme_listings.sh SOURCE-DIR
set -euo pipefail
src=$1
listed=0
while IFS= read -r name; do
  listing=$(awk -v want="\`examples/$name\`:" '
    index($0, want) && substr($0, length($0) - length(want) + 1) == want { on = 1; next }
    on && /^    / { print substr($0, 5); seen = 1; next }
    on && /^$/ { if (seen) print ""; next }
    on && seen { exit }
  ' "$src/README.md")
  if [[ $listing != "$(cat "$src/examples/$name")" ]]; then
    echo "FAILED: the README's listing of examples/$name differs from the file:"
    diff <(echo "$listing") "$src/examples/$name" || true
    exit 1
  fi
  listed=$((listed + 1))
done < <(grep -o '`examples/[a-z_]*\.vql`:$' "$src/README.md" | sed 's/`examples\/\(.*\)`:/\1/')
((listed > 0)) || { echo "FAILED: no listing found in the README"; exit 1; }
echo "$listed listings match"
