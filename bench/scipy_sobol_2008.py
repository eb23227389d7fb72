"""lodiseq's Sobol points with directions = "joe-kuo-2008" against the
installed SciPy's qmc.Sobol(d, scramble=False, bits=30), rerun: the cases of
the test fixture (4 points in 21201 dimensions, 2^12 in 1000, 2^16 in 2 to
40), digest by digest, and the fixture itself; then the time each takes for
2^10 points in 21201 dimensions.

usage: /usr/bin/python3 bench/scipy_sobol_2008.py   (with lodiseq installed
where Rscript finds it)"""

import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import scipy
from scipy.stats import qmc

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "testthat", "fixtures"))
import make_sobol_2008_fixture as fixture  # noqa: E402


def lodiseq_points(d, n):
    with tempfile.NamedTemporaryFile(suffix=".bin") as out:
        subprocess.run(["Rscript", "--vanilla", "-e",
                        "writeBin(as.vector(lodiseq::sobol_points(%d, %d, directions = "
                        "'joe-kuo-2008')), '%s')" % (n, d, out.name)], check=True)
        return np.fromfile(out.name, dtype="<f8").reshape((d, n)).T


def main():
    with open(fixture.FIXTURE, encoding="utf-8") as handle:
        stored = [line.strip() for line in handle if not line.startswith("#")]
    cases = list(fixture.CASES) + [(d, 2 ** 16, d) for d in range(2, 40)]
    mismatches = 0
    compared = 0
    for d, n, width in cases:
        ours = list(fixture.digest_lines(d, n, width, lodiseq_points))
        theirs = list(fixture.digest_lines(d, n, width, fixture.scipy_points))
        for a, b in zip(ours, theirs):
            compared += 1
            if a != b:
                mismatches += 1
                print("differs: lodiseq %s, SciPy %s" % (a, b))
        if (d, n, width) in fixture.CASES and theirs != [s for s in stored
                                                         if s.startswith("%d %d " % (d, n))]:
            print("SciPy %s no longer gives the fixture's digests for d %d, n %d"
                  % (scipy.__version__, d, n))
            mismatches += 1
    print("SciPy %s: %d digests of unscrambled points compared, %d differ"
          % (scipy.__version__, compared, mismatches))

    start = time.perf_counter()
    fixture.scipy_points(21201, 2 ** 10)
    scipy_seconds = time.perf_counter() - start
    timing = subprocess.run(
        ["Rscript", "--vanilla", "-e",
         "invisible(lodiseq::sobol_points(1, 3)); t <- system.time(lodiseq::sobol_points(2^10, "
         "21201, directions = 'joe-kuo-2008'))[['elapsed']]; cat(t)"],
        check=True, capture_output=True, text=True)
    print("2^10 unscrambled points in 21201 dimensions: SciPy %.3f s, lodiseq %.3f s"
          % (scipy_seconds, float(timing.stdout)))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
