"""`make bench`: every contender on this machine in one run, alternating
round by round (the native binary, then SciPy, then R), and a table of
median nanoseconds per coordinate with the ratios lodiseq is held to.

The medians also go to build/bench/timings.tsv, and with --update to
bench/results/timings.tsv, which the site's article on choosing a family
draws its timings from.

usage: run_bench.py NATIVE_BINARY [ROUNDS] [--update]"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's python3-scipy lives here

COORDINATES = {"a": 2 ** 20 * 32, "b": 2 ** 16 * 1111, "halton_b": 2 ** 16 * 1000,
               "rb": 2 ** 14 * 1111, "rc": 2 ** 16 * 16, "rd": 2 ** 10 * 1111, "re": 2 ** 20,
               "s100": 2 ** 20 * 100, "batch": 2 ** 16, "w": 2 ** 10 * 21201}

# Native benchmark name -> (figure name, workload).
NATIVE = {
    "net_fill/a_none": ("lodiseq fill_net unscrambled", "a"),
    "net_fill/s100_none": ("lodiseq fill_net unscrambled", "s100"),
    "net_fill/s100_owen": ("lodiseq fill_net \"owen\"", "s100"),
    "net_fill/s100_faure_tezuka": ("lodiseq fill_net \"faure-tezuka\"", "s100"),
    "net_fill/s100_owen_faure_tezuka": ("lodiseq fill_net \"owen-faure-tezuka\"", "s100"),
    "net_fill/s100_digital_shift": ("lodiseq fill_net \"digital-shift\"", "s100"),
    "net_fill/s100_lms": ("lodiseq fill_net \"lms\"", "s100"),
    "net_fill/s100_nested_uniform": ("lodiseq fill_net \"nested-uniform\"", "s100"),
    "net_fill/s100_normal": ("lodiseq fill_net unscrambled, normal", "s100"),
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
    "memset_floor/s100": ("memset (floor)", "s100"),
    "memset_data_floor/a": ("memset of bytes 0x3F (floor for data)", "a"),
    "memset_data_floor/s100": ("memset of bytes 0x3F (floor for data)", "s100"),
    "lodiseq_init_sobol/mode3_1111": ("lodiseq initsobol_ mode 3, d 1111", None),
    "lodiseq_init_halton/d10000": ("lodiseq inithalton_, d 10000", None),
    "log_batch_lodiseq": ("lodiseq natural log, batched", "batch"),
    "log_batch_c_library": ("C library log, same values", "batch"),
    "normal_batch_lodiseq": ("lodiseq batched normal transform", "batch"),
    "normal_batch_c_library_log": ("  the same with the C library's log", "batch"),
}
SCIPY = {
    "scipy_sobol_a": ("SciPy qmc.Sobol", "a"),
    "scipy_sobol_b": ("SciPy qmc.Sobol", "b"),
    "scipy_halton_a": ("SciPy qmc.Halton", "a"),
    "scipy_halton_b": ("SciPy qmc.Halton", "halton_b"),
    "scipy_ndtri_a": ("SciPy special.ndtri", "a"),
    "scipy_sobol_init_scrambled_1000": ("SciPy qmc.Sobol scrambled, d 1000, construction", None),
    "scipy_sobol_init_scrambled_21201": ("SciPy qmc.Sobol scrambled, d 21201, construction", None),
    "scipy_sobol_scrambled_100": ("SciPy qmc.Sobol(100, scramble=True).random(2^20)", "s100"),
}
R = {
    "r_sobol_m0_b": ("R sobol_points(2^14, 1111), mode 0", "rb"),
    "r_sobol_m1_b": ("R sobol_points(2^14, 1111), mode 1", "rb"),
    "r_sobol_m2_b": ("R sobol_points(2^14, 1111), mode 2", "rb"),
    "r_sobol_m3_b": ("R sobol_points(2^14, 1111), mode 3", "rb"),
    "r_double_m0_b": ("R double(2^14 * 1111)", "rb"),
    "r_sobol_m0_c": ("R sobol_points(2^16, 16)", "rc"),
    "r_sobol_m0_d": ("R sobol_points(2^10, 1111), mode 0", "rd"),
    "r_sobol_m3_d": ("R sobol_points(2^10, 1111), mode 3", "rd"),
    "r_sobol_m0_e": ("R sobol_points(2^20, 1)", "re"),
    "r_halton_b": ("R halton_points(2^14, 1111)", "rb"),
    "r_halton_c": ("R halton_points(2^16, 16)", "rc"),
    "r_sobol_normal_b": ("R sobol_points(2^14, 1111, normal = TRUE)", "rb"),
    "r_halton_normal_b": ("R halton_points(2^14, 1111, normal = TRUE)", "rb"),
    "r_runif_sobol_b": ("R runif(2^14 * 1111)", "rb"),
    "r_sobol_scrambled_100": ("R sobol_points(2^20, 100, \"owen\")", "s100"),
    "r_sobol_100": ("R sobol_points(2^20, 100)", "s100"),
    "r_sobol_lms_100": ("R sobol_points(2^20, 100, \"lms\")", "s100"),
    "r_sobol_nested_100": ("R sobol_points(2^20, 100, \"nested-uniform\")", "s100"),
    "r_lattice_100": ("R lattice_points(2^20, 100)", "s100"),
    "r_lattice_shifted_100": ("R lattice_points(2^20, 100, \"random\")", "s100"),
    "r_sobol_2008_init_21201": ("R sobol_generator(21201, 3), joe-kuo-2008", None),
    "r_sobol_2008_draw_21201": ("R qmc_draw(2^10) of it", "w"),
    "r_sobol_2008_draw_1111": ("R qmc_draw(2^14), d 1111 mode 3, joe-kuo-2008", "rb"),
}
DISCREPANCIES = ("CD", "WD", "MD", "L2-star")
for method in DISCREPANCIES:
    SCIPY["scipy_discrepancy_" + method] = ("SciPy qmc.discrepancy %s, 2^12 x 10" % method, None)
    R["r_discrepancy_" + method] = ("R qmc_discrepancy %s, 2^12 x 10" % method, None)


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


def run_lines(command, samples, extra, env=None):
    out = subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout
    for line in out.splitlines():
        if line.startswith("{"):
            record = json.loads(line)
            key = "seconds" if "seconds" in record else "ratio"
            samples.setdefault(record["name"], []).append(record[key])
            extra.setdefault(record["name"], key)


def pin_to_one_core():
    """Every contender on one core, the same for all (the third the process
    may use, or its last if it has fewer), so that no timing moves between
    cores mid-way; LODISEQ_BENCH_CORE chooses another."""
    if not hasattr(os, "sched_setaffinity"):
        return None
    allowed = sorted(os.sched_getaffinity(0))
    chosen = os.environ.get("LODISEQ_BENCH_CORE")
    core = int(chosen) if chosen else allowed[min(2, len(allowed) - 1)]
    os.sched_setaffinity(0, {core})
    return core


def write_timings(median, rounds, core, update):
    """One line per contender: its name, label, workload and median."""
    lines = ["# Medians of %d alternating rounds by bench/run_bench.py (lodiseq %s, %s)%s." %
             (rounds, package_version(), time.strftime("%Y-%m-%d"),
              "" if core is None else ", every process on one core"),
             "name\tcontender\tworkload\tcoordinates\tmedian_ms"]
    for table in (NATIVE, SCIPY, R):
        for name, (label, workload) in table.items():
            if name in median:
                lines.append("%s\t%s\t%s\t%s\t%.6g" % (
                    name, label, workload or "-", COORDINATES[workload] if workload else "-",
                    median[name] * 1e3))
    text = "\n".join(lines) + "\n"
    targets = [os.path.join("build", "bench", "timings.tsv")]
    if update:
        targets.append(os.path.join(HERE, "results", "timings.tsv"))
    for target in targets:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as handle:
            handle.write(text)


def package_version():
    with open(os.path.join(HERE, "..", "DESCRIPTION"), encoding="utf-8") as handle:
        for line in handle:
            if line.startswith("Version:"):
                return line.split(":", 1)[1].strip()
    return "?"


def main():
    update = "--update" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--update"]
    binary = args[0]
    rounds = int(args[1]) if len(args) > 1 else 5
    core = pin_to_one_core()
    samples, kinds = {}, {}
    # The same scrambled Sobol points for both discrepancies.
    points = tempfile.NamedTemporaryFile(suffix=".bin", delete=False).name
    subprocess.run(["Rscript", "--vanilla", "-e",
                    "writeBin(as.vector(lodiseq::sobol_points(2^12, 10, 'owen', seed = 1)), '%s')"
                    % points], check=True)
    os.environ["LODISEQ_BENCH_POINTS"] = points
    for round_number in range(rounds):
        print("round %d of %d" % (round_number + 1, rounds), file=sys.stderr, flush=True)
        run_native(binary, samples)
        run_lines([SYSTEM_PYTHON, os.path.join(HERE, "scipy_bench.py")], samples, kinds)
        # Fresh memory for every large R allocation: without it glibc may hand
        # back memory already faulted in, and double() itself varies 5-fold.
        run_lines(["Rscript", "--vanilla", os.path.join(HERE, "r_bench.R")], samples, kinds,
                  env=dict(os.environ, MALLOC_MMAP_THRESHOLD_="65536"))

    os.unlink(points)
    median = {name: statistics.median(values) for name, values in samples.items()}
    print("\nMedians of %d alternating rounds on this machine%s" %
          (rounds, "" if core is None else ", every process pinned to core %d" % core))
    print("%-52s %-9s %12s %14s" % ("contender", "workload", "median ms", "ns/coordinate"))
    for table in (NATIVE, SCIPY, R):
        for name, (label, workload) in table.items():
            if name not in median:
                continue
            seconds = median[name]
            per = "%.3f" % (seconds * 1e9 / COORDINATES[workload]) if workload else "-"
            print("%-52s %-9s %12.3f %14s" % (label, workload or "-", seconds * 1e3, per))
    write_timings(median, rounds, core, update)
    peak = median.get("r_sobol_points_peak_ratio")

    def ratio(numerator, denominator):
        return median[numerator] / median[denominator]

    print("\nTargets (ratios of medians)")
    # The R functions' Sobol fill: 2^20 x 100 into a warm buffer against
    # memset of the same buffer, with zero bytes and with others.
    checks = []
    for code, label in (("none", "unscrambled"), ("owen", "\"owen\""), ("lms", "\"lms\"")):
        for floor, bytes_label in (("memset_data_floor/s100", "0x3F"), ("memset_floor/s100", "0")):
            checks.append(("fill_net 2^20 x 100 %s / memset %s" % (label, bytes_label),
                           ratio("net_fill/s100_" + code, floor), "<=", 1.5))
    checks += [
        ("fill_net 2^20 x 100 \"nested-uniform\" / \"lms\"",
         ratio("net_fill/s100_nested_uniform", "net_fill/s100_lms"), "<=", 4),
        ("GSL Sobol (a) / fill_net unscrambled (a), per coordinate",
         ratio("gsl/sobol_a", "net_fill/a_none"), ">=", 2),
        ("SciPy scrambled 2^20 x 100 / R sobol_points \"nested-uniform\"",
         ratio("scipy_sobol_scrambled_100", "r_sobol_nested_100"), ">=", 1),
        ("sobol_f_ uniform (a) / memset", ratio("lodiseq_sobol/a_uniform", "memset_floor/a"), "<=", 2),
        ("sobol_f_ uniform (b) / memset", ratio("lodiseq_sobol/b_uniform", "memset_floor/b"), "<=", 2),
        ("GSL Sobol (a) / sobol_f_", ratio("gsl/sobol_a", "lodiseq_sobol/a_uniform"), ">=", 2),
        ("Boost Sobol (a) / sobol_f_", ratio("boost_sobol/a", "lodiseq_sobol/a_uniform"), ">=", 8),
        ("Boost Sobol (b) / sobol_f_", ratio("boost_sobol/b", "lodiseq_sobol/b_uniform"), ">=", 8),
        ("SciPy Sobol (a) / sobol_f_", ratio("scipy_sobol_a", "lodiseq_sobol/a_uniform"), ">=", 10),
        ("SciPy Sobol (b) / sobol_f_", ratio("scipy_sobol_b", "lodiseq_sobol/b_uniform"), ">=", 10),
        ("sobol_f_ normal (a) per coordinate / SciPy ndtri",
         median["lodiseq_sobol/a_normal"] / COORDINATES["a"] /
         (median["scipy_ndtri_a"] / COORDINATES["a"]), "<=", 0.5),
        ("sobol_f_ normal (b) per coordinate / SciPy ndtri",
         median["lodiseq_sobol/b_normal"] / COORDINATES["b"] /
         (median["scipy_ndtri_a"] / COORDINATES["a"]), "<=", 0.5),
        ("lodiseq log / C library log, batched",
         ratio("log_batch_lodiseq", "log_batch_c_library"), "<", 1.0),
        ("normal transform / the same with the C library's log",
         ratio("normal_batch_lodiseq", "normal_batch_c_library_log"), "<=", 1.0),
        ("normal transform per value / SciPy ndtri",
         median["normal_batch_lodiseq"] / COORDINATES["batch"] /
         (median["scipy_ndtri_a"] / COORDINATES["a"]), "<=", 0.5),
        ("GSL Halton (a) / lodiseq", ratio("gsl/halton_a", "lodiseq_halton/a"), ">=", 2),
        ("GSL Halton (b) / lodiseq", ratio("gsl/halton_b", "lodiseq_halton/b"), ">=", 2),
        ("initsobol_ mode 3 d 1111 / SciPy scrambled construction d 1000",
         ratio("lodiseq_init_sobol/mode3_1111", "scipy_sobol_init_scrambled_1000"), "<=", 0.1),
        ("inithalton_ d 10000, ms", median["lodiseq_init_halton/d10000"] * 1e3, "<", 10),
    ]
    for mode in range(4):
        checks.append(("R Sobol (2^14, 1111) mode %d / double" % mode,
                       ratio("r_sobol_m%d_b" % mode, "r_double_m%d_b" % mode), "<=", 1.3))
    checks += [
        ("R Sobol (2^16, 16) / double", ratio("r_sobol_m0_c", "r_double_m0_c"), "<=", 1.5),
        ("R Sobol (2^10, 1111) mode 0 / double", ratio("r_sobol_m0_d", "r_double_m0_d"), "<=", 1.5),
        ("R Sobol (2^10, 1111) mode 3 / double", ratio("r_sobol_m3_d", "r_double_m3_d"), "<=", 2.0),
        ("R Sobol (2^20, 1) / double", ratio("r_sobol_m0_e", "r_double_m0_e"), "<=", 1.8),
        ("R Halton (2^14, 1111) / double", ratio("r_halton_b", "r_double_halton_b"), "<=", 1.8),
        ("R Halton (2^16, 16) / double", ratio("r_halton_c", "r_double_halton_c"), "<=", 1.8),
        ("R Sobol normal (2^14, 1111) / runif", ratio("r_sobol_normal_b", "r_runif_sobol_b"), "<=", 1.4),
        ("R Sobol normal (2^16, 16) / runif", ratio("r_sobol_normal_c", "r_runif_sobol_c"), "<=", 1.4),
        ("R Halton normal (2^14, 1111) / runif", ratio("r_halton_normal_b", "r_runif_halton_b"), "<=", 1.4),
        ("R Halton normal (2^16, 16) / runif", ratio("r_halton_normal_c", "r_runif_halton_c"), "<=", 1.4),
        ("R qmc_draw(g, 1), d 4, us", median["r_qmc_draw_1"] * 1e6, "<=", 5),
        ("R qmc_draw(g, 8), d 4, us", median["r_qmc_draw_8"] * 1e6, "<=", 5),
        ("R qmc_draw(g, 64), d 4, us", median["r_qmc_draw_64"] * 1e6, "<=", 5),
        ("R sobol_points(64, 4), us", median["r_sobol_points_64_4"] * 1e6, "<=", 25),
        ("R runif(1), us (for scale)", median["r_runif_1"] * 1e6, ">=", 0),
        ("SciPy scrambled 2^20 x 100 / R sobol_points",
         ratio("scipy_sobol_scrambled_100", "r_sobol_scrambled_100"), ">=", 1.5),
        ("R lattice_points / sobol_points, 2^20 x 100",
         ratio("r_lattice_100", "r_sobol_100"), "<=", 1),
        ("R lattice_points shifted / sobol_points owen, 2^20 x 100",
         ratio("r_lattice_shifted_100", "r_sobol_scrambled_100"), "<=", 1),
        ("R sobol_points(2^20, 32) peak memory / output", peak, "<=", 1.2),
        ("R sobol_generator(21201, 3), joe-kuo-2008, ms",
         median["r_sobol_2008_init_21201"] * 1e3, "<", 100),
        ("R draw per value, d 21201 / d 1111 (joe-kuo-2008)",
         median["r_sobol_2008_draw_21201"] / COORDINATES["w"] /
         (median["r_sobol_2008_draw_1111"] / COORDINATES["rb"]), "<=", 1.2),
        ("SciPy scrambled construction d 21201 / R sobol_generator",
         ratio("scipy_sobol_init_scrambled_21201", "r_sobol_2008_init_21201"), ">=", 1),
    ]
    for method in DISCREPANCIES:
        checks.append(("SciPy qmc.discrepancy / R qmc_discrepancy, %s, 2^12 x 10" % method,
                       ratio("scipy_discrepancy_" + method, "r_discrepancy_" + method), ">=", 5))
    for label, value, relation, target in checks:
        met = {"<=": value <= target, ">=": value >= target, "<": value < target}[relation]
        print("%-62s %9.3f  target %s %-5g %s" % (label, value, relation, target,
                                                   "met" if met else "NOT MET"))


if __name__ == "__main__":
    main()
