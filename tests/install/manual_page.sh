#!/usr/bin/env bash
# The manual page renders without a single warning from man or the
# formatter, and names both programs.
# Usage: manual_page.sh PAGE  (exit 77: man is not installed, skipped)
set -euo pipefail
page=$1
command -v man >/dev/null || { echo "man is not installed"; exit 77; }
errors=$( { MANWIDTH=80 man --warnings=all -l "$page" >/dev/null; } 2>&1 )
if [[ -n $errors ]]; then
  echo "FAIL: warnings while rendering $page:" >&2
  echo "$errors" >&2
  exit 1
fi
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for word in voq-large voq-small SYNOPSIS OPTIONS ENVIRONMENT "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
  [[ $text == *"$word"* ]] || { echo "FAIL: the page lacks $word" >&2; exit 1; }
done
echo "renders cleanly"
