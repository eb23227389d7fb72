#!/bin/sh
# Tests of the set-up's and CI's own scripts on small fixtures: the check of
# the Debian package list against DESCRIPTION, and the counting (of
# testthat's cases, of XML reports) and summing of test cases that
# .ci/run's closing line comes from. Writes its own
# counts to COUNTS.
# usage: tests/tools/run.sh COUNTS
set -u
counts=$1
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
fixtures=$here/fixtures
work=$(mktemp -d "${TMPDIR:-/tmp}/lodiseq-tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# verdict NAME OK: one case.
verdict() {
  if [ "$2" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1" >&2
  fi
}

# expect NAME STATUS PATTERN COMMAND...: COMMAND exits with STATUS and its
# output (standard output and error) holds PATTERN (a fixed string).
expect() {
  name=$1 want=$2 pattern=$3
  shift 3
  "$@" > "$work/out" 2>&1
  got=$?
  ok=0
  [ "$got" -eq "$want" ] || { ok=1; echo "$name: exit $got, wanted $want" >&2; }
  [ -z "$pattern" ] || grep -qF -- "$pattern" "$work/out" ||
    { ok=1; echo "$name: no \"$pattern\" in:" >&2; cat "$work/out" >&2; }
  verdict "$name" "$ok"
}

# The package list against DESCRIPTION: each case edits a copy of one or
# the other with sed and names what the check must say.
description=$here/../../DESCRIPTION
list=$tools/debian-packages.txt
exceptions=$tools/debian-exceptions.txt
package_case() {
  name=$1 want=$2 pattern=$3 edit_description=$4 edit_list=$5
  sed "$edit_description" "$description" > "$work/DESCRIPTION"
  sed "$edit_list" "$list" > "$work/packages.txt"
  expect "packages: $name" "$want" "$pattern" \
    sh "$tools/check_debian_packages.sh" "$work/DESCRIPTION" "$work/packages.txt" "$exceptions"
}
package_case "the committed list agrees" 0 "" "" ""
package_case "a new Suggests without its package" 1 \
  "Suggests names Rcpp, but $work/packages.txt has no line \"r-cran-rcpp r Rcpp\"" \
  's/^Suggests:/Suggests: Rcpp (>= 1.0),/' ""
package_case "a new LinkingTo without its package" 1 "LinkingTo names BH" \
  '$a\
LinkingTo: BH' ""
package_case "an entry on a continuation line" 1 "Imports names digest" \
  's/^    utils$/    utils,\
    digest/' ""
package_case "a package of R's own needs none" 0 "" 's/^    utils$/    utils, methods, tools/' ""
package_case "rmarkdown without pandoc" 1 "no line \"pandoc r rmarkdown\"" "" '/^pandoc /d'
package_case "a line for a dependency that went" 1 \
  "(r-cran-mvtnorm r mvtnorm) is stale: DESCRIPTION no longer names mvtnorm" '/^    mvtnorm,$/d' ""
package_case "a dependency outside group r" 1 "belongs in group r" "" \
  's/^r-cran-knitr  *r /r-cran-knitr check /'
package_case "a package that is not the dependency's" 1 \
  "r-cran-knit is not what knitr needs (r-cran-knitr)" "" 's/^r-cran-knitr /r-cran-knit /'
package_case "a line without its group" 1 "want \"package group for\"" "" '$a\
r-cran-foo foo'

# One suite's counts from its exit status and what it wrote.
record_case() {
  name=$1 status=$2 written=$3 want=$4
  rm -f "$work/suite.txt"
  [ -z "$written" ] || echo "$written" > "$work/suite.txt"
  if [ -z "$written" ]; then
    sh "$tools/record_counts.sh" "$work/suite.txt" "$status"
  else
    sh "$tools/record_counts.sh" "$work/suite.txt" "$status" "$work/suite.txt"
  fi
  got=$?
  ok=0
  [ "$got" -eq "$status" ] || { ok=1; echo "record: $name: exit $got, wanted $status" >&2; }
  [ "$(cat "$work/suite.txt")" = "$want" ] ||
    { ok=1; echo "record: $name: \"$(cat "$work/suite.txt")\", wanted \"$want\"" >&2; }
  verdict "record: $name" "$ok"
}
record_case "one check that passed" 0 "" "1 passed, 0 failed, 0 skipped"
record_case "one check that failed" 2 "" "0 passed, 1 failed, 0 skipped"
record_case "a suite's own counts" 0 "7 passed, 0 failed, 2 skipped" "7 passed, 0 failed, 2 skipped"
record_case "a suite's own failures" 1 "7 passed, 3 failed" "7 passed, 3 failed, 0 skipped"
record_case "a suite that failed after passing cases" 1 "7 passed, 0 failed, 2 skipped" \
  "7 passed, 1 failed, 2 skipped"
record_case "a suite whose counts are garbled" 0 "seven passed" "1 passed, 0 failed, 0 skipped"

# XML reports: CTest's alone, then with the report of the GoogleTest program
# that CTest ran as one test; a missing report leaves the status to decide.
xml_case() {
  name=$1 status=$2 want=$3
  shift 3
  rm -f "$work/xml.txt"
  sh "$tools/record_counts.sh" "$work/xml.txt" "$status" "$@" 2> "$work/err"
  ok=0
  [ "$(cat "$work/xml.txt")" = "$want" ] ||
    { ok=1; echo "xml: $name: \"$(cat "$work/xml.txt")\", wanted \"$want\"" >&2; cat "$work/err" >&2; }
  verdict "xml: $name" "$ok"
}
xml_case "CTest's report" 8 "2 passed, 2 failed, 1 skipped" "$fixtures/ctest.xml"
xml_case "a GoogleTest program's cases in place of its one test" 8 "4 passed, 2 failed, 2 skipped" \
  "$fixtures/ctest.xml" "$fixtures/api_tests.xml"
xml_case "no report from a failed run" 1 "0 passed, 1 failed, 0 skipped" "$work/missing.xml"

# The sum of a stage's counts files, in nested folders; other files are
# not counts, and a counts file without counts is a failure.
mkdir -p "$work/sum/a/b" "$work/sum/c"
echo "3 passed, 1 failed, 2 skipped" > "$work/sum/a/x.txt"
echo "40 passed, 0 failed" > "$work/sum/a/b/y.txt"
echo "not counts" > "$work/sum/a/b/log.log"
expect "sum: counts in nested folders" 0 "43 passed, 1 failed, 2 skipped" \
  sh "$tools/sum_counts.sh" "$work/sum"
: > "$work/sum/c/empty.txt"
expect "sum: an empty counts file is a failure" 0 "43 passed, 2 failed, 2 skipped" \
  sh "$tools/sum_counts.sh" "$work/sum/a" "$work/sum/c"
expect "sum: nothing to add" 0 "0 passed, 0 failed, 0 skipped" \
  sh "$tools/sum_counts.sh" "$work/nowhere"

# The counting of testthat's cases, on a suite with one of each outcome.
expect "testthat: each outcome counted once" 0 "3 passed, 3 failed, 2 skipped" \
  Rscript --vanilla -e 'arguments <- commandArgs(trailingOnly = TRUE); source(arguments[1])
    results <- testthat::test_dir(arguments[2], reporter = "silent", stop_on_failure = FALSE)
    cat(format_counts(testthat_counts(results)), "\n")' \
  "$tools/testthat_counts.R" "$fixtures/testthat"

echo "tool tests: $passed passed, $failed failed"
status=0
[ "$failed" -eq 0 ] || status=1
mkdir -p "$(dirname "$counts")"
printf '%d passed, %d failed, 0 skipped\n' "$passed" "$failed" > "$counts"
sh "$tools/record_counts.sh" "$counts" "$status" "$counts"
