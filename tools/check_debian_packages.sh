#!/bin/sh
# Holds the list of Debian packages to DESCRIPTION, before anything is
# installed (so in sh and awk, not R): every entry of Depends, Imports,
# Suggests, LinkingTo and VignetteBuilder needs its Debian packages listed
# in group r, which make demo and make test install, and every line that
# names an entry must name one that DESCRIPTION still has. Says which
# dependency lacks its package, or which line is stale, and fails.
# usage: tools/check_debian_packages.sh [DESCRIPTION [LIST [EXCEPTIONS]]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
description=${1:-$here/../DESCRIPTION}
list=${2:-$here/debian-packages.txt}
exceptions=${3:-$here/debian-exceptions.txt}
for file in "$description" "$list" "$exceptions"; do
  [ -r "$file" ] || { echo "check_debian_packages: cannot read $file" >&2; exit 2; }
done

awk -v list_name="$list" '
  function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
  # Continuation lines of a DESCRIPTION field start with white space.
  FILENAME == ARGV[1] {
    if ($0 ~ /^[ \t]/) { if (field != "") value[field] = value[field] " " $0; next }
    field = ""
    if (match($0, /^(Depends|Imports|Suggests|LinkingTo|VignetteBuilder):/)) {
      field = substr($0, 1, RLENGTH - 1)
      value[field] = substr($0, RLENGTH + 1)
    }
    next
  }
  /^[ \t]*(#|$)/ { next }
  FILENAME == ARGV[2] {
    if (NF != 3) {
      printf "%s, line %d: want \"package group for\", got \"%s\"\n", list_name, FNR, $0
      bad = 1; next
    }
    lines++
    package[lines] = $1; group[lines] = $2; used_for[lines] = $3; line_no[lines] = FNR
    listed[$1 SUBSEP $2 SUBSEP $3] = 1
    next
  }
  FILENAME == ARGV[3] {
    entry = $1; $1 = ""; special[entry] = trim($0)
    next
  }
  END {
    fields = "Depends Imports Suggests LinkingTo VignetteBuilder"
    nfields = split(fields, field_names, " ")
    for (f = 1; f <= nfields; f++) {
      name = field_names[f]
      if (!(name in value)) continue
      n = split(value[name], entries, ",")
      for (e = 1; e <= n; e++) {
        entry = trim(entries[e]); sub(/[ \t]*\(.*$/, "", entry)
        if (entry == "") continue
        in_description[entry] = name
        wanted = (entry in special) ? special[entry] : "r-cran-" tolower(entry)
        expected[entry] = wanted
        if (wanted == "-") continue
        m = split(wanted, packages, " ")
        for (p = 1; p <= m; p++)
          if (!((packages[p] SUBSEP "r" SUBSEP entry) in listed)) {
            printf "DESCRIPTION'\''s %s names %s, but %s has no line \"%s r %s\": add it\n",
                   name, entry, list_name, packages[p], entry
            bad = 1
          }
      }
    }
    for (i = 1; i <= lines; i++) {
      entry = used_for[i]
      if (entry == "-") continue
      where = sprintf("%s, line %d (%s %s %s)", list_name, line_no[i], package[i], group[i], entry)
      if (!(entry in in_description)) {
        printf "%s is stale: DESCRIPTION no longer names %s\n", where, entry; bad = 1
      } else if (group[i] != "r") {
        printf "%s: a dependency in DESCRIPTION belongs in group r, which make demo and make test install\n", where
        bad = 1
      } else if (expected[entry] == "-" || index(" " expected[entry] " ", " " package[i] " ") == 0) {
        printf "%s: %s is not what %s needs (%s)\n", where, package[i], entry,
               expected[entry] == "-" ? "it comes with R" : expected[entry]
        bad = 1
      }
    }
    exit bad
  }
' "$description" "$list" "$exceptions" >&2 || {
  echo "check_debian_packages: $list and $description disagree" >&2
  exit 1
}
