"""`make bench`: every contender on this machine in one run, alternating
round by round (the native binary, then SciPy, then R), and a table of
median nanoseconds per coordinate with the ratios lodiseq is held to.

usage: run_bench.py NATIVE_BINARY [ROUNDS]"""

import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's python3-scipy lives here

COORDINATES = {"a": 2 ** 20 * 32, "b": 2 ** 16 * 1111, "halton_b": 2 ** 16 * 1000}

# Native benchmark name -> (figure name, workload).
NATIVE = {
    "lodiseq_sobol/a_uniform": ("lodiseq sobol_f_ uniform", "a"),
    "lodiseq_sobol/b_uniform": ("lodiseq sobol_f_ uniform", "b"),
    "lodiseq_sobol/a_normal": ("lodiseq sobol_f_ normal", "a"),
    "lodiseq_sobol/b_normal": ("lodiseq sobol_f_ normal", "b"),
    "lodiseq_halton/a": ("lodiseq halton_f_", "a"),
    "lodiseq_halton/b": ("lodiseq halton_f_", "halton_b"),
    "gsl/sobol_a": ("GSL gsl_qrng_sobol", "a"),
    "gsl/halton_a": ("GSL gsl_qrng_halton", "a"),
    "gsl/halton_b": ("GSL gsl_qrng_halton", "halton_b"),
    "boost_sobol/a": ("Boost.Random sobol", "a"),
    "boost_sobol/b": ("Boost.Random sobol", "b"),
    "memset_floor/a": ("memset (floor)", "a"),
    "memset_floor/b": ("memset (floor)", "b"),
    "memset_floor/halton_b": ("memset (floor)", "halton_b"),
    "lodiseq_init_sobol/mode3_1111": ("lodiseq initsobol_ mode 3, d 1111", None),
    "lodiseq_init_halton/d10000": ("lodiseq inithalton_, d 10000", None),
}
SCIPY = {
    "scipy_sobol_a": ("SciPy qmc.Sobol", "a"),
    "scipy_sobol_b": ("SciPy qmc.Sobol", "b"),
    "scipy_halton_a": ("SciPy qmc.Halton", "a"),
    "scipy_halton_b": ("SciPy qmc.Halton", "halton_b"),
    "scipy_ndtri_a": ("SciPy special.ndtri", "a"),
    "scipy_sobol_init_scrambled_1000": ("SciPy qmc.Sobol scrambled, d 1000, construction", None),
}
R = {
    "r_sobol_points_a": ("R sobol_points(2^20, 32)", "a"),
    "r_runif_a": ("R runif(2^20 * 32)", "a"),
    "r_double_a": ("R double(2^20 * 32)", "a"),
}


def run_native(binary, samples):
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_repetitions=1",
         "--benchmark_min_time=0.05", "--benchmark_enable_random_interleaving=true"],
        check=True, capture_output=True, text=True).stdout
    for bench in json.loads(out)["benchmarks"]:
        name = bench["run_name"] if "run_name" in bench else bench["name"]
        if name in NATIVE:
            seconds = bench["real_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[bench["time_unit"]]
            samples.setdefault(name, []).append(seconds)


def run_lines(command, samples, extra):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("{"):
            record = json.loads(line)
            key = "seconds" if "seconds" in record else "ratio"
            samples.setdefault(record["name"], []).append(record[key])
            extra.setdefault(record["name"], key)


def main():
    binary = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    samples, kinds = {}, {}
    for round_number in range(rounds):
        print("round %d of %d" % (round_number + 1, rounds), file=sys.stderr, flush=True)
        run_native(binary, samples)
        run_lines([SYSTEM_PYTHON, os.path.join(HERE, "scipy_bench.py")], samples, kinds)
        run_lines(["Rscript", "--vanilla", os.path.join(HERE, "r_bench.R")], samples, kinds)

    median = {name: statistics.median(values) for name, values in samples.items()}
    print("\nMedians of %d alternating rounds on this machine" % rounds)
    print("%-52s %-9s %12s %14s" % ("contender", "workload", "median ms", "ns/coordinate"))
    for table in (NATIVE, SCIPY, R):
        for name, (label, workload) in table.items():
            if name not in median:
                continue
            seconds = median[name]
            per = "%.3f" % (seconds * 1e9 / COORDINATES[workload]) if workload else "-"
            print("%-52s %-9s %12.3f %14s" % (label, workload or "init", seconds * 1e3, per))
    peak = median.get("r_sobol_points_peak_ratio")

    def ratio(numerator, denominator):
        return median[numerator] / median[denominator]

    print("\nTargets (ratios of medians)")
    checks = [
        ("Sobol uniform (a) / memset", ratio("lodiseq_sobol/a_uniform", "memset_floor/a"), "<=", 2),
        ("Sobol uniform (b) / memset", ratio("lodiseq_sobol/b_uniform", "memset_floor/b"), "<=", 2),
        ("GSL Sobol (a) / lodiseq", ratio("gsl/sobol_a", "lodiseq_sobol/a_uniform"), ">=", 2),
        ("Boost Sobol (a) / lodiseq", ratio("boost_sobol/a", "lodiseq_sobol/a_uniform"), ">=", 8),
        ("Boost Sobol (b) / lodiseq", ratio("boost_sobol/b", "lodiseq_sobol/b_uniform"), ">=", 8),
        ("SciPy Sobol (a) / lodiseq", ratio("scipy_sobol_a", "lodiseq_sobol/a_uniform"), ">=", 10),
        ("SciPy Sobol (b) / lodiseq", ratio("scipy_sobol_b", "lodiseq_sobol/b_uniform"), ">=", 10),
        ("Sobol normal (a) per coordinate / SciPy ndtri",
         median["lodiseq_sobol/a_normal"] / COORDINATES["a"] /
         (median["scipy_ndtri_a"] / COORDINATES["a"]), "<=", 0.5),
        ("Sobol normal (b) per coordinate / SciPy ndtri",
         median["lodiseq_sobol/b_normal"] / COORDINATES["b"] /
         (median["scipy_ndtri_a"] / COORDINATES["a"]), "<=", 0.5),
        ("GSL Halton (a) / lodiseq", ratio("gsl/halton_a", "lodiseq_halton/a"), ">=", 2),
        ("GSL Halton (b) / lodiseq", ratio("gsl/halton_b", "lodiseq_halton/b"), ">=", 2),
        ("initsobol_ mode 3 d 1111 / SciPy scrambled construction d 1000",
         ratio("lodiseq_init_sobol/mode3_1111", "scipy_sobol_init_scrambled_1000"), "<=", 0.1),
        ("inithalton_ d 10000, ms", median["lodiseq_init_halton/d10000"] * 1e3, "<", 10),
        ("R runif / sobol_points", ratio("r_runif_a", "r_sobol_points_a"), ">=", 1.5),
        ("R sobol_points / double", ratio("r_sobol_points_a", "r_double_a"), "<=", 1.6),
        ("R sobol_points peak memory / output", peak, "<=", 2),
    ]
    for label, value, relation, target in checks:
        met = {"<=": value <= target, ">=": value >= target, "<": value < target}[relation]
        print("%-62s %9.3f  target %s %-5g %s" % (label, value, relation, target,
                                                   "met" if met else "NOT MET"))


if __name__ == "__main__":
    main()
