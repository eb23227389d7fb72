#!/bin/sh
# Fails if a built library calls a transcendental function of the C library:
# its results differ from one C library to another, and lodiseq's must not.
# (Square roots are correctly rounded everywhere, and allowed.)
# usage: check_no_libm.sh dynamic|static NM LIBRARY...
#   dynamic: the library's undefined dynamic symbols (ELF, libm shared)
#   static: every symbol it holds (a Windows DLL links libm's code in)
set -eu
kind=$1
tool=$2
shift 2
names='(a?(sin|cos|tan)h?|atan2|exp|exp2|expm1|exp10|log|log2|log10|log1p|logb|pow|cbrt|hypot|erfc?|[lt]gamma|lgamma_r|sincos|j[01n]|y[01n])[fl]?'
status=0
for library in "$@"; do
  if [ "$kind" = dynamic ]; then
    imports=$("$tool" -D --undefined-only "$library" | awk '{ print $NF }' | sed 's/@.*//')
  else
    imports=$("$tool" "$library" | awk '{ print $NF }')
  fi
  found=$(printf '%s\n' "$imports" | grep -E -x "_*$names" || true)
  if [ -n "$found" ]; then
    echo "$library calls the C library's $(echo $found)" >&2
    status=1
  else
    echo "$library calls no transcendental function of the C library"
  fi
done
exit $status
