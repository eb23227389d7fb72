#!/bin/sh
# Writes a suite's counts file ("N passed, N failed, N skipped") once the
# suite has exited with STATUS. Without SOURCE the suite is one case, passed
# or failed by its status. With SOURCE, the counts are those of the XML
# reports given (tools/count_xml.py) or of the counts file the suite wrote
# itself; if none can be read, the suite is again one case, and a suite
# that failed although its counts show no failure (a crash after the last
# case, a sanitizer's or valgrind's report at exit) gets one failure more.
# Exits with STATUS, so that a recipe can end with it.
# usage: tools/record_counts.sh FILE STATUS [SOURCE...]
set -eu
file=$1
status=$2
shift 2
here=$(dirname "$0")
mkdir -p "$(dirname "$file")"

counts_of() {
  sed -n 's/^\([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed\(, \([0-9][0-9]*\) skipped\)\{0,1\}$/\1 \2 \4/p' \
    "$1" 2>/dev/null | head -n 1
}

counts=""
if [ "$#" -gt 0 ]; then
  case "$1" in
    *.xml)
      rm -f "$file.xml-counts"
      python3 "$here/count_xml.py" "$file.xml-counts" "$@" || true
      counts=$(counts_of "$file.xml-counts")
      rm -f "$file.xml-counts"
      ;;
    *) counts=$(counts_of "$1") ;;
  esac
fi
if [ -z "$counts" ]; then
  if [ "$status" -eq 0 ]; then counts="1 0 0"; else counts="0 1 0"; fi
fi
# shellcheck disable=SC2086
set -- $counts
passed=$1 failed=$2 skipped=${3:-0}
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
printf '%s passed, %s failed, %s skipped\n' "$passed" "$failed" "$skipped" > "$file.tmp"
mv "$file.tmp" "$file"
exit "$status"
