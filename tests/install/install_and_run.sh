#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed:
# an example program from its installed folder under both programs, and the
# manual page found by man through that prefix.
# Usage: install_and_run.sh BUILD-DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

for f in bin/voq-large bin/voq-small share/man/man1/voq.1 \
         share/man/man1/voq-large.1 share/man/man1/voq-small.1 share/doc/voq/language.md \
         share/doc/voq/examples/hello.vql share/doc/voq/examples/convert.vql; do
  [[ -f $prefix/$f ]] || fail "$f was not installed"
done
for f in bin/voq-large bin/voq-small; do
  [[ -x $prefix/$f ]] || fail "$f is not executable"
done

# The installed programs find an installed example by its bare name when
# started in the examples folder, and by its path from elsewhere.
examples=$prefix/share/doc/voq/examples
for build_name in voq-large voq-small; do
  out=$(cd "$examples" && env -i PATH=/usr/bin:/bin "$prefix/bin/$build_name" hello.vql </dev/null)
  [[ $out == *"Hello, world!"* ]] || fail "$build_name did not run hello.vql: $out"
done
out=$(cd / && printf 'b\nb\n26\nc\nq\n' |
      env -i PATH=/usr/bin:/bin "$prefix/bin/voq-large" "$examples/convert")
[[ $out == *"26 F is about -3 C."* ]] || fail "voq-large did not run convert: $out"

# man finds the page under each program's name through the prefix.
if command -v man >/dev/null; then
  for page in voq voq-large voq-small; do
    text=$(MANPATH=$prefix/share/man MANWIDTH=80 man "$page" 2>&1) ||
      fail "man $page: $text"
    [[ $text == *"run interactive menu programs"* ]] || fail "man $page shows: $text"
  done
fi
echo "installed and ran from $prefix"
