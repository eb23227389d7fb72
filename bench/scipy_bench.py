"""SciPy contenders of `make bench`: one timing of each per call, printed
as JSON lines {"name": ..., "seconds": ...}. Run by run_bench.py once per
round, alternating with the other contenders."""

import json
import sys
import time

import numpy as np
from scipy.special import ndtri
from scipy.stats import qmc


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
    timed("scipy_sobol_scrambled_100",
          lambda: qmc.Sobol(100, scramble=True, seed=4711).random(2 ** 20))


if __name__ == "__main__":
    main()
