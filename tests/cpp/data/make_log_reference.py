#!/usr/bin/env python3
"""Regenerate log_reference.txt: doubles x and ln x correctly rounded to
nearest, computed with mpmath at 256 bits, for the tests of the library's
own logarithm. Needs Debian's python3-mpmath and python3-numpy:

    /usr/bin/python3 tests/cpp/data/make_log_reference.py

The inputs are drawn from a fixed seed:
  B  random doubles over every binade (normal and subnormal)
  D  the normal transform's domain [1e-6, 0.5], densely
  S  subnormals
  O  inputs next to 1, where ln x is tiny, and around the edges of the
     series near 1 (|x - 1| = 2^-7)
  P  every power of two
  T  the edges of the reduction table's subintervals, in several binades
  H  hard-to-round inputs: the ones whose logarithm lies closest to a
     midpoint between two doubles, among many candidates screened in
     extended precision and measured exactly with mpmath

Each line: x and ln x as 16 hexadecimal digits of their bit patterns, the
class letter, and for H the distance of ln x from the nearest midpoint, in
units in the last place.
"""

import os
import random
import struct
import sys

import mpmath
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "log_reference.txt")
mpmath.mp.prec = 256

SEED = 20261222
CANDIDATES = 40_000_000
HARDEST = 3000


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def to_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def ulp_of(y):
    """Spacing of doubles at y (the gap above |y|)."""
    b = to_bits(abs(y))
    return from_bits(b + 1) - abs(y)


def reference(x):
    """ln x rounded to nearest double, and the distance of ln x from the
    nearest midpoint between doubles, in ulps."""
    if x == 1.0:
        return 0.0, 0.5
    exact = mpmath.log(mpmath.mpf(x))
    y = float(exact)  # mpmath rounds to nearest
    gap = mpmath.mpf(ulp_of(y))
    below = mpmath.mpf(from_bits(to_bits(abs(y)) - 1))
    # Midpoints around |y|: towards zero (half the gap below) and away.
    magnitude = abs(exact)
    half_above = gap / 2
    half_below = (mpmath.mpf(abs(y)) - below) / 2
    distance = min(abs(magnitude - (abs(y) + half_above)), abs(magnitude - (abs(y) - half_below)))
    return y, float(distance / gap)


def screen(xs):
    """Distances from the midpoint in extended precision (about 2^-11 ulp
    resolution), for many candidates at once."""
    x = np.array(xs, dtype=np.longdouble)
    y = np.log(x)
    yd = y.astype(np.float64)
    gap = np.spacing(np.abs(yd)).astype(np.longdouble)
    frac = np.abs((y - yd.astype(np.longdouble)) / gap)
    return np.abs(0.5 - frac)


def main():
    rng = random.Random(SEED)
    inputs = {}

    def put(x, cls):
        if x > 0 and x != float("inf") and to_bits(x) not in inputs:
            inputs[to_bits(x)] = cls

    for _ in range(3000):
        put(from_bits(rng.getrandbits(63) & 0x7FEFFFFFFFFFFFFF), "B")
    for _ in range(2500):
        put(rng.uniform(1e-6, 0.5), "D")
    for _ in range(1500):
        put(10 ** rng.uniform(-6, np.log10(0.5)), "D")
    for _ in range(500):
        put(from_bits(rng.getrandbits(52)), "S")
    for k in range(1, 200):
        put(from_bits(to_bits(1.0) + k), "O")
        put(from_bits(to_bits(1.0) - k), "O")
    for _ in range(800):
        put(1.0 + rng.choice([-1, 1]) * rng.random() * 2.0 ** -rng.randint(7, 52), "O")
    for edge in (1 - 2 ** -7, 1 + 2 ** -7):
        for k in range(-20, 21):
            put(from_bits(to_bits(edge) + k), "O")
    for e in range(-1074, 1024):
        put(2.0 ** e, "P")
    offset = 0x3FE6000000000000
    for i in range(257):
        z = from_bits(offset + (i << 44))
        for scale in (2.0 ** -1070, 2.0 ** -20, 0.5, 1.0, 2.0, 2.0 ** 500, 2.0 ** 1000):
            for k in (-1, 0, 1):
                put(from_bits(to_bits(z * scale) + k), "T")

    # Hard cases: candidates half in the transform's domain, half anywhere.
    hard = []
    chunk = 2_000_000
    lo_bits, hi_bits = to_bits(1e-6), to_bits(0.5)
    for start in range(0, CANDIDATES, chunk):
        bits = [rng.randrange(lo_bits, hi_bits) if i % 2 == 0 else
                (rng.getrandbits(63) & 0x7FEFFFFFFFFFFFFF) | 0x0010000000000000
                for i in range(chunk)]
        xs = [from_bits(b) for b in bits]
        d = screen(xs)
        for i in np.nonzero(d < 2.0 ** -9)[0]:
            x = xs[i]
            if x != 1.0:
                hard.append(x)
        print("screened %d candidates, %d kept" % (start + chunk, len(hard)), file=sys.stderr)
    measured = sorted((reference(x)[1], x) for x in hard)[:HARDEST]
    hard_distance = {}
    for distance, x in measured:
        inputs[to_bits(x)] = "H"
        hard_distance[to_bits(x)] = distance

    lines = [
        "# ln x correctly rounded to nearest, computed with mpmath at 256 bits by",
        "# make_log_reference.py (which says how the inputs were chosen).",
        "# x bits, ln x bits, class, distance from the nearest midpoint (ulp)",
    ]
    for b in sorted(inputs):
        x = from_bits(b)
        y, distance = reference(x)
        line = "%016x %016x %s" % (b, to_bits(y), inputs[b])
        if inputs[b] == "H":
            line += " %.3e" % hard_distance[b]
        lines.append(line)
    with open(TARGET, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines) + "\n")
    print("%d values; hardest distance %.3e ulp" % (len(inputs), measured[0][0]), file=sys.stderr)


if __name__ == "__main__":
    main()
