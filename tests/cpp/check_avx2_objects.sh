#!/bin/sh
# The objects compiled for AVX2 must define no weak function: the linker
# may keep any one copy of a weak (inline or template) function, and the
# AVX2 copy in place of the portable one would stop a processor without
# AVX2. Weak objects are data (an inline table, which a sanitizer build
# emits where others fold it away; type information for the sanitizers'
# checks of calls), the same bytes whatever the instruction set, and may
# stay.
# usage: check_avx2_objects.sh NM OBJECT...
set -eu
nm_tool=$1
shift
checked=0
for object in "$@"; do
  case "$object" in *avx2*) ;; *) continue ;; esac
  checked=$((checked + 1))
  weak=$("$nm_tool" -C --defined-only "$object" | awk '$2 == "W" || $2 == "w"')
  if [ -n "$weak" ]; then
    echo "$object defines weak functions:" >&2
    echo "$weak" >&2
    exit 1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "no AVX2 object given" >&2
  exit 1
fi
echo "$checked AVX2 objects define no weak function"
