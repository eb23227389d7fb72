# R contenders of `make bench`, one round: each R function against the
# allocation it is held to (double() or runif() of the same length) in
# alternation, the cost of small draws, and peak memory. Run by
# run_bench.py with MALLOC_MMAP_THRESHOLD_=65536, so that every large
# allocation is fresh memory, as in a new session. Prints one JSON line per
# figure.
library(lodiseq)

now <- function() as.numeric(Sys.time())
seconds <- function(expr) {
  expr <- substitute(expr)
  invisible(gc(FALSE))
  start <- now()
  eval(expr, parent.frame())
  now() - start
}
emit <- function(name, value, field = "seconds") {
  cat(sprintf('{"name": "%s", "%s": %.9f}\n', name, field, value))
}

sizes <- list(b = c(2^14, 1111), c = c(2^16, 16), d = c(2^10, 1111), e = c(2^20, 1))
# Each pair in turn, contender first, so that neither always finds the
# memory the other has just returned.
for (size in names(sizes)) {
  n <- sizes[[size]][1]
  d <- sizes[[size]][2]
  modes <- if (size == "b") 0:3 else if (size == "d") c(0, 3) else 0
  for (mode in modes) {
    emit(sprintf("r_sobol_m%d_%s", mode, size),
         seconds(sobol_points(n, d, mode, if (mode > 0) 4711 else NULL)))
    emit(sprintf("r_double_m%d_%s", mode, size), seconds(double(n * d)))
  }
  if (size %in% c("b", "c")) {
    emit(sprintf("r_halton_%s", size), seconds(halton_points(n, d)))
    emit(sprintf("r_double_halton_%s", size), seconds(double(n * d)))
    emit(sprintf("r_sobol_normal_%s", size), seconds(sobol_points(n, d, normal = TRUE)))
    emit(sprintf("r_runif_sobol_%s", size), seconds(runif(n * d)))
    emit(sprintf("r_halton_normal_%s", size), seconds(halton_points(n, d, normal = TRUE)))
    emit(sprintf("r_runif_halton_%s", size), seconds(runif(n * d)))
  }
}

# 2^20 x 100: Sobol and lattice points, plain and randomised, in turn.
emit("r_sobol_scrambled_100", seconds(sobol_points(2^20, 100, "owen", 4711)))
emit("r_lattice_shifted_100", seconds(lattice_points(2^20, 100, "random", 4711)))
emit("r_sobol_100", seconds(sobol_points(2^20, 100)))
emit("r_sobol_nested_100", seconds(sobol_points(2^20, 100, "nested-uniform", 4711)))
emit("r_sobol_lms_100", seconds(sobol_points(2^20, 100, "lms", 4711)))
emit("r_lattice_100", seconds(lattice_points(2^20, 100)))

# 21201 dimensions with the 2008 directions: the start, and the cost of a
# draw per value against a draw of about as many values in 1111.
emit("r_sobol_2008_init_21201",
     seconds(wide <- sobol_generator(21201, 3, 4711, directions = "joe-kuo-2008")))
narrow <- sobol_generator(1111, 3, 4711, directions = "joe-kuo-2008")
emit("r_sobol_2008_draw_21201", seconds(qmc_draw(wide, 2^10)))
emit("r_sobol_2008_draw_1111", seconds(qmc_draw(narrow, 2^14)))
rm(wide, narrow)

points <- matrix(readBin(Sys.getenv("LODISEQ_BENCH_POINTS"), "double", 2^12 * 10), ncol = 10)
for (method in c("CD", "WD", "MD", "L2-star")) {
  emit(paste0("r_discrepancy_", method), seconds(qmc_discrepancy(points, method)))
}

# Small draws: the mean time per call over many calls.
per_call <- function(f, calls = 20000) {
  for (i in 1:100) f()  # compiled and warm before the clock starts
  start <- now()
  for (i in seq_len(calls)) f()
  (now() - start) / calls
}
g <- sobol_generator(4)
for (n in c(1, 8, 64)) {
  emit(sprintf("r_qmc_draw_%d", n), per_call(function() qmc_draw(g, n)))
  qmc_reset(g)
}
emit("r_sobol_points_64_4", per_call(function() sobol_points(64, 4)))
emit("r_runif_1", per_call(function() runif(1)))

# Peak memory while making the point set, over the output's own size.
invisible(gc(reset = TRUE))
before <- sum(gc()[, "used"] * c(56, 8)) / 2^20
x <- sobol_points(2^20, 32)
peak <- sum(gc()[, "max used"] * c(56, 8)) / 2^20
output <- as.numeric(object.size(x)) / 2^20
emit("r_sobol_points_peak_ratio", (peak - before) / output, "ratio")
