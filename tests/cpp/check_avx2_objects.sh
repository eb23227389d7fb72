#!/bin/sh
# The objects compiled for AVX2 must define no weak symbol: the linker may
# keep any one copy of a weak (inline or template) function, and the AVX2
# copy in place of the portable one would stop a processor without AVX2.
# Type information (which the undefined-behaviour sanitizer emits for the
# types of called functions) is data, the same bytes whatever the
# instruction set, and may be weak.
# usage: check_avx2_objects.sh NM OBJECT...
set -eu
nm_tool=$1
shift
checked=0
for object in "$@"; do
  case "$object" in *avx2*) ;; *) continue ;; esac
  checked=$((checked + 1))
  weak=$("$nm_tool" -C --defined-only "$object" | awk '($2 == "W" || $2 == "V" || $2 == "w" || $2 == "v") && $3 != "typeinfo"')
  if [ -n "$weak" ]; then
    echo "$object defines weak symbols:" >&2
    echo "$weak" >&2
    exit 1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "no AVX2 object given" >&2
  exit 1
fi
echo "$checked AVX2 objects define no weak symbol"
