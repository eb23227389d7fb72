#!/bin/sh
# Compares the export table of a Windows DLL with the expected list: every
# name present, undecorated, and nothing else.
# usage: check_dll_exports.sh OBJDUMP DLL EXPECTED_LIST
set -eu
objdump=$1
dll=$2
expected=$3
actual=$("$objdump" -p "$dll" | awk '
  /\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
  table && /^\t\[ *[0-9]+\]/ { print $NF; next }
  table && NF == 0 { table = 0 }' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" = "$wanted" ]; then
  echo "$dll exports exactly the $(echo "$wanted" | wc -l) expected names"
  exit 0
fi
echo "$dll exports a different set of names than expected:" >&2
printf 'expected:\n%s\nactual:\n%s\n' "$wanted" "$actual" >&2
exit 1
