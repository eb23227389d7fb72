"""SciPy contenders of `make bench`: one timing of each per call, printed
as JSON lines {"name": ..., "seconds": ...}. Run by run_bench.py once per
round, alternating with the other contenders."""

import json
import os
import sys
import time

import numpy as np
from scipy.special import ndtri
from scipy.stats import qmc


DISCREPANCIES = ("CD", "WD", "MD", "L2-star")


def timed(name, work):
    start = time.perf_counter()
    work()
    print(json.dumps({"name": name, "seconds": time.perf_counter() - start}))
    sys.stdout.flush()


def main():
    n_a, d_a = 2 ** 20, 32
    n_b, d_b, d_halton_b = 2 ** 16, 1111, 1000
    uniform = np.random.default_rng(1).random(n_a * d_a)
    timed("scipy_sobol_a", lambda: qmc.Sobol(d_a, scramble=False).random(n_a))
    timed("scipy_sobol_b", lambda: qmc.Sobol(d_b, scramble=False).random(n_b))
    timed("scipy_halton_a", lambda: qmc.Halton(d_a, scramble=False).random(n_a))
    timed("scipy_halton_b", lambda: qmc.Halton(d_halton_b, scramble=False).random(n_b))
    timed("scipy_ndtri_a", lambda: ndtri(uniform))
    timed("scipy_sobol_init_scrambled_1000", lambda: qmc.Sobol(1000, scramble=True, seed=4711))
    timed("scipy_sobol_init_scrambled_21201", lambda: qmc.Sobol(21201, scramble=True, seed=4711))
    timed("scipy_sobol_scrambled_100",
          lambda: qmc.Sobol(100, scramble=True, seed=4711).random(2 ** 20))
    # The discrepancy of the points R wrote, stored column after column.
    points = np.fromfile(os.environ["LODISEQ_BENCH_POINTS"]).reshape(10, 2 ** 12).T
    for method in DISCREPANCIES:
        timed("scipy_discrepancy_" + method, lambda: qmc.discrepancy(points, method=method))


if __name__ == "__main__":
    main()
