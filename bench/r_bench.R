# R contenders of `make bench`: sobol_points(2^20, 32) against runif and
# double() of the same length in one session, with the peak memory of the
# point set. Prints one JSON line per figure; run once per round.
library(lodiseq)

n <- 2^20
d <- 32
seconds <- function(expr) {
  gc()
  start <- proc.time()[["elapsed"]]
  force(expr)
  proc.time()[["elapsed"]] - start
}
emit <- function(name, value, field = "seconds") {
  cat(sprintf('{"name": "%s", "%s": %.6f}\n', name, field, value))
}

emit("r_sobol_points_a", seconds(sobol_points(n, d)))
emit("r_runif_a", seconds(runif(n * d)))
emit("r_double_a", seconds(double(n * d)))

# Peak memory while making the point set, over the output's own size.
invisible(gc(reset = TRUE))
before <- sum(gc()[, "used"] * c(56, 8)) / 2^20
x <- sobol_points(n, d)
peak <- sum(gc()[, "max used"] * c(56, 8)) / 2^20
output <- as.numeric(object.size(x)) / 2^20
emit("r_sobol_points_peak_ratio", (peak - before) / output, "ratio")
