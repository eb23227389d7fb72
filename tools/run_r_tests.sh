#!/bin/sh
# The R suite against the installed package (found through R_LIBS): fails
# when a test fails, and when R reports a stack imbalance, the mark of
# native code that leaves its protections unbalanced, which R only prints.
# The suite's counts go to COUNTS (tools/run_testthat.R).
# usage: tools/run_r_tests.sh LOG COUNTS
set -eu
log=$1
counts=$2
mkdir -p "$(dirname "$log")"
rm -f "$counts"
status=0
NOT_CRAN=true Rscript tools/run_testthat.R "$counts" > "$log" 2>&1 || status=$?
cat "$log"
if grep -q "stack imbalance" "$log"; then
  echo "R reported a stack imbalance (unbalanced PROTECT in native code):" >&2
  grep "stack imbalance" "$log" >&2
  status=1
fi
sh "$(dirname "$0")/record_counts.sh" "$counts" "$status" "$counts"
