#!/usr/bin/env python3
"""Generate src/normal/normal_quantile_table.h from normal_quantile_as241.tsv,
the coefficients of Wichura's full-precision inverse normal distribution
function (AS 241, PPND16). The decimal strings are copied as they stand:
the compiler rounds each to the nearest double. Run it from anywhere:

    python3 data-raw/generate_normal_quantile_table.py           # rewrite
    python3 data-raw/generate_normal_quantile_table.py --check   # exit 1 if stale

Standard library only.
"""

import os
import sys

from generated_files import banner, read_table, write_or_check

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "normal_quantile_as241.tsv")
TARGET = os.path.join(HERE, os.pardir, "src", "normal", "normal_quantile_table.h")
POLYNOMIALS = ["A", "B", "C", "D", "E", "F"]


def render():
    raw, provenance, table = read_table(DATA, ["polynomial"] + ["k%d" % k for k in range(8)])
    rows = {}
    for fields in table:
        for value in fields[1:]:
            float(value)  # every coefficient must read as a number
        rows[fields[0]] = fields[1:]
    if sorted(rows) != POLYNOMIALS or any(len(v) != 8 for v in rows.values()):
        sys.exit("%s must hold polynomials A to F with 8 coefficients each" % DATA)
    lines = banner(__file__, DATA, raw, provenance) + [
        "#ifndef LODISEQ_NORMAL_NORMAL_QUANTILE_TABLE_H",
        "#define LODISEQ_NORMAL_NORMAL_QUANTILE_TABLE_H",
        "",
        "namespace lodiseq {",
        "namespace as241 {",
        "",
        "// Coefficient k of each polynomial, k = 0 .. 7.",
    ]
    for name in POLYNOMIALS:
        lines.append("constexpr double %s[8] = {%s};" % (name, ", ".join(rows[name])))
    lines += ["", "}  // namespace as241", "}  // namespace lodiseq", "", "#endif", ""]
    return "\n".join(lines)


def main():
    return write_or_check([(TARGET, render())], sys.argv[1:], __file__)


if __name__ == "__main__":
    sys.exit(main())
