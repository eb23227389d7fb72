"""Randomised QMC convergence, lodiseq against SciPy, on the same smooth
product integrand in 5 dimensions (prod exp(x_j / j), normalised to
integral 1), n = 2^6 ... 2^16: lodiseq in modes "owen" and
"owen-faure-tezuka" with both direction sets, and "faure-tezuka" alone, a
weak randomisation shown for comparison (bench/convergence.R), SciPy's
qmc.Sobol(scramble=True),
four sets of 30 scrambles each. Prints, per size, the RMSE and the RMSE of
the 28 smallest errors of 30 (which a rare bad scramble does not rule) of
the first set; the log-log slopes of every set; and the RMSE at 2^16 over
SciPy's, pooled over the 120 scrambles (a single set of 30 is ruled by its
worst scramble, so its ratio swings by 2x either way).

usage: convergence.py   (with lodiseq installed where Rscript finds it)"""

import json
import os
import subprocess

import numpy as np
from scipy.stats import qmc

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = list(range(6, 17))


def integrand(x):
    w = 1.0 / np.arange(1, 6)
    return np.prod(np.exp(x * w) * w / (np.exp(w) - 1), axis=1)


SETS = 4


def summary(errors):
    """Per set of 30: (RMSE, RMSE of the 28 smallest); and the pooled RMSE."""
    errors = np.asarray(errors)
    sets = []
    for k in range(SETS):
        squares = np.sort(np.square(errors[30 * k:30 * (k + 1)]))
        sets.append((np.sqrt(squares.mean()), np.sqrt(squares[:28].mean())))
    return sets, np.sqrt(np.mean(np.square(errors)))


def slope(values):
    return np.polyfit(np.log(2.0 ** np.array(SIZES)), np.log(values), 1)[0]


def main():
    results = {}
    out = subprocess.run(["Rscript", "--vanilla", os.path.join(HERE, "convergence.R")],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        record = json.loads(line)
        results.setdefault(record["mode"], {})[record["m"]] = summary(record["errors"])
    results["SciPy"] = {}
    for m in SIZES:
        errors = [integrand(qmc.Sobol(5, scramble=True, seed=s).random(2 ** m)).mean() - 1
                  for s in range(30 * SETS)]
        results["SciPy"][m] = summary(errors)
    print("RMSE (and RMSE of the 28 smallest errors of 30), the first 30 scrambles")
    print("%-6s" % "log2 n" + "".join("%28s" % name[:27] for name in results))
    for m in SIZES:
        print("%-6d" % m + "".join("%14.3e (%10.3e)" % results[name][m][0][0] for name in results))
    print("\nlog-log slopes over 2^6 ... 2^16, per set of 30, and the RMSE at 2^16 over SciPy's")
    for name in results:
        plain = [slope([results[name][m][0][k][0] for m in SIZES]) for k in range(SETS)]
        robust = [slope([results[name][m][0][k][1] for m in SIZES]) for k in range(SETS)]
        ratio = results[name][16][1] / results["SciPy"][16][1]
        verdict = "" if name == "SciPy" or name.startswith("faure-tezuka") else (
            "\n%20s targets: every 28-smallest slope <= -1.4 %s; pooled RMSE <= 2 x SciPy's %s" % (
                "", "met" if max(robust) <= -1.4 else "NOT MET", "met" if ratio <= 2 else "NOT MET"))
        print("%-30s plain %s   28 smallest %s   pooled ratio %5.2f%s" % (
            name, " ".join("%6.3f" % v for v in plain), " ".join("%6.3f" % v for v in robust),
            ratio, verdict))


if __name__ == "__main__":
    main()
