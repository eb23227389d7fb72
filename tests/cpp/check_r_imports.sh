#!/bin/sh
# Compares what the built libraries import from R with the list in R.def,
# from which the Windows import library and the tests' stand-in for R are
# made: every name they use listed, and nothing listed that none uses.
# usage: check_r_imports.sh R_DEF LIBRARY...
set -eu
def=$1
shift
used=$(for library in "$@"; do ${NM:-nm} -D --undefined-only "$library"; done |
  awk '{ print $NF }' | grep -v -e '@' -e '^_' | LC_ALL=C sort -u)
listed=$(awk '/^  [A-Za-z_]/ { print $1 }' "$def" | LC_ALL=C sort -u)
if [ "$used" = "$listed" ]; then
  echo "$def lists exactly the $(echo "$used" | wc -l) names the libraries import from R"
  exit 0
fi
echo "$def and the libraries' imports from R differ (< listed only, > used only):" >&2
printf '%s\n' "$listed" > "${TMPDIR:-/tmp}/lodiseq-listed.$$"
printf '%s\n' "$used" | diff "${TMPDIR:-/tmp}/lodiseq-listed.$$" - >&2 || true
rm -f "${TMPDIR:-/tmp}/lodiseq-listed.$$"
exit 1
