#!/bin/sh
# Compares the dynamic symbols a built library defines with the expected list.
# usage: check_exports.sh LIBRARY EXPECTED_LIST
set -eu
library=$1
expected=$2
actual=$(${NM:-nm} -D --defined-only "$library" | awk 'NF == 3 { print $3 }' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" = "$wanted" ]; then
  echo "$library exports exactly the $(echo "$wanted" | wc -l) expected symbols"
  exit 0
fi
echo "$library exports a different set of symbols than expected:" >&2
printf '%s\n' "$wanted" > "${TMPDIR:-/tmp}/lodiseq-expected.$$"
printf '%s\n' "$actual" | diff "${TMPDIR:-/tmp}/lodiseq-expected.$$" - >&2 || true
rm -f "${TMPDIR:-/tmp}/lodiseq-expected.$$"
exit 1
