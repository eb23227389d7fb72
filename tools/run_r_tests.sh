#!/bin/sh
# The R suite against the installed package (found through R_LIBS): fails
# when a test fails, and when R reports a stack imbalance, the mark of
# native code that leaves its protections unbalanced, which R only prints.
# usage: tools/run_r_tests.sh LOG
set -eu
log=$1
mkdir -p "$(dirname "$log")"
status=0
NOT_CRAN=true Rscript -e 'testthat::test_dir("tests/testthat", package = "lodiseq",
  load_package = "installed", stop_on_failure = TRUE)' > "$log" 2>&1 || status=$?
cat "$log"
if grep -q "stack imbalance" "$log"; then
  echo "R reported a stack imbalance (unbalanced PROTECT in native code):" >&2
  grep "stack imbalance" "$log" >&2
  exit 1
fi
exit "$status"
