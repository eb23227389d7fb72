#!/usr/bin/env python3
"""Generate src/lattice/generating_vector.cpp from lattice_kuo_9125.tsv, the
generating vector of F. Y. Kuo's extensible rank-1 lattice rule in 9125
dimensions (its provenance is in the data's header). Run it from anywhere:

    python3 data-raw/generate_lattice_table.py           # rewrite
    python3 data-raw/generate_lattice_table.py --check   # exit 1 if stale

Standard library only.
"""

import hashlib
import os
import sys

from generated_files import banner, read_table, write_or_check

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "lattice_kuo_9125.tsv")
TARGET = os.path.join(HERE, os.pardir, "src", "lattice", "generating_vector.cpp")
DIMENSIONS = 9125
PER_LINE = 10


def render():
    raw, provenance, rows = read_table(DATA, ["dimension", "z"])
    z = []
    for row in rows:
        j, value = (int(field) for field in row)
        if j != len(z) + 1:
            sys.exit("%s: dimension %d out of order" % (DATA, j))
        z.append(value)
    if len(z) != DIMENSIONS:
        sys.exit("%s must hold %d dimensions, not %d" % (DATA, DIMENSIONS, len(z)))
    # The lattice points are exact only while every z_j is odd and below
    # 2^19, so that phi_2(k) z_j mod 2^20 takes 39 bits at most.
    if any(v % 2 == 0 or not 0 < v < 2 ** 19 for v in z):
        sys.exit("%s: every z_j must be odd and below 2^19" % DATA)
    column = "".join("%d\n" % v for v in z).encode("ascii")
    # The header names the published vector's checksum: the data must be it.
    stated = [p.split(":")[-1].strip().rstrip(".") for p in provenance if "sha256 of the z column" in p]
    if stated != [hashlib.sha256(column).hexdigest()]:
        sys.exit("%s: its z column is not the one its header's checksum names" % DATA)
    lines = banner(__file__, DATA, raw, provenance, [
        "sha256 of the z column, one value a line: %s" % hashlib.sha256(column).hexdigest()]) + [
        '#include "lattice/generating_vector.h"',
        "",
        "namespace lodiseq {",
        "namespace kuo_9125 {",
        "",
        "const int generating_vector[MAX_DIMENSION] = {",
    ]
    for start in range(0, DIMENSIONS, PER_LINE):
        lines.append("    " + ", ".join("%d" % v for v in z[start:start + PER_LINE]) + ",")
    lines += ["};", "", "}  // namespace kuo_9125", "}  // namespace lodiseq", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(write_or_check([(TARGET, render())], sys.argv, __file__))
