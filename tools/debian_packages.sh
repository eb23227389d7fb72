#!/bin/sh
# Prints the Debian packages of one group of tools/debian-packages.txt,
# one a line, for the Makefile's set-up targets and tools/slurm_cluster.sh.
# usage: tools/debian_packages.sh GROUP
set -eu
awk -v group="$1" '$1 !~ /^#/ && NF == 3 && $2 == group { print $1 }' \
  "$(dirname "$0")/debian-packages.txt"
