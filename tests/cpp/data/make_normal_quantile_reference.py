#!/usr/bin/env python3
"""Regenerate normal_quantile_reference.txt: probabilities p and the
standard normal quantile of p rounded to the nearest double, computed with
mpmath at 256 bits, for the tests of the R interface's normal transform.
Needs Debian's python3-mpmath:

    /usr/bin/python3 tests/cpp/data/make_normal_quantile_reference.py

The probabilities, from a fixed seed: uniform over (0, 1); log-uniform in
both tails down to 2^-60 and up to 1 - 2^-53; around the branch points of
AS 241 (0.075, 0.925 and exp(-25)); and 0.5.
"""

import math
import os
import random
import struct

import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "normal_quantile_reference.txt")
mpmath.mp.prec = 256


def to_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def quantile(p):
    return float(-mpmath.sqrt(2) * mpmath.erfinv(1 - 2 * mpmath.mpf(p)))


def main():
    rng = random.Random(20261222)
    ps = set()
    for _ in range(4000):
        ps.add(rng.random())
    for _ in range(3000):
        ps.add(2.0 ** -rng.uniform(1, 60))
        ps.add(1.0 - 2.0 ** -rng.uniform(1, 53))
    for centre in (0.075, 0.925, math.exp(-25), 1 - math.exp(-25), 0.5, 2.0 ** -60, 1 - 2.0 ** -53):
        for k in range(-30, 31):
            ps.add(from_bits(to_bits(centre) + k))
    ps = sorted(p for p in ps if 2.0 ** -60 <= p <= 1 - 2.0 ** -53)
    lines = ["# p bits, standard normal quantile of p rounded to nearest (mpmath, 256 bits);",
             "# made by make_normal_quantile_reference.py."]
    for p in ps:
        lines.append("%016x %016x" % (to_bits(p), to_bits(quantile(p))))
    with open(TARGET, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
