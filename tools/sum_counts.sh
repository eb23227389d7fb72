#!/bin/sh
# Adds up the counts files ("N passed, N failed, N skipped", one per suite,
# named *.txt) under the given folders and prints the total in the same
# form. A file in another form counts as one failure, so that a suite whose
# counts were lost is not taken for a pass. Plain sh and awk: it must work
# on a machine where the set-up failed.
# usage: tools/sum_counts.sh FOLDER...
set -eu
find "$@" -type f -name '*.txt' 2>/dev/null | LC_ALL=C sort | while IFS= read -r file; do
  printf '%s\t%s\n' "$file" "$(head -n 1 "$file")"
done | awk -F '\t' '
  BEGIN { passed = 0; failed = 0; skipped = 0 }
  {
    if ($2 ~ /^[0-9]+ passed, [0-9]+ failed(, [0-9]+ skipped)?$/) {
      split($2, word, /[ ,]+/)
      passed += word[1]; failed += word[3]; skipped += word[5]
    } else {
      printf "sum_counts: %s holds no counts (\"%s\"): one failure\n", $1, $2 > "/dev/stderr"
      failed++
    }
  }
  END { printf "%d passed, %d failed, %d skipped\n", passed, failed, skipped }
'
