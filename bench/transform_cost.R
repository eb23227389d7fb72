# What a guaranteed rule's bound costs against the points it bounds: the
# Walsh (net) or Fourier (lattice) coefficients of one output kept as a run
# doubles from 2^8 to 2^20 points, their ordering and level sums at every
# stage, against the fill of the same 2^20 points (sobol_points() with
# "lms", lattice_points() with a random shift) in 5, 10 and 64 dimensions.
# Each side runs in a process of its own, best of 3; the target is at most
# 0.1.
#
#   Rscript bench/transform_cost.R
args <- commandArgs(trailingOnly = TRUE)

timed <- function(expr) {
  gc()
  started <- proc.time()[["elapsed"]]
  force(expr)
  proc.time()[["elapsed"]] - started
}

if (length(args) >= 2) {
  library(lodiseq)
  part <- args[1]
  d <- as.integer(args[2])
  n <- 2^20
  seconds <- if (part == "sobol") {
    timed(sobol_points(n, d, scrambling = "lms", seed = 1))
  } else if (part == "lattice") {
    timed(lattice_points(n, d, shift = "random", seed = 1))
  } else {
    transform <- part
    set.seed(1)
    values <- matrix(stats::runif(n), ncol = 1)
    # The stages' values as a run hands them over, sliced beforehand.
    stages <- lapply(8:20, function(m) {
      from <- if (m == 8) 0 else 2^(m - 1)
      list(from = from, values = values[(from + 1):2^m, , drop = FALSE])
    })
    timed({
      coefficients <- NULL
      for (stage in stages) {
        coefficients <- .Call(lodiseq:::C_transform_stage, coefficients, stage$values,
                              stage$from, transform)
        levels <- .Call(lodiseq:::C_transform_levels, coefficients, transform)
      }
    })
  }
  cat(seconds, "\n")
  quit(save = "no")
}

script <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
best <- function(part, d) {
  min(vapply(1:3, function(i) {
    as.numeric(system2("Rscript", c("--vanilla", script, part, d), stdout = TRUE))
  }, 1))
}
cat(sprintf("%-8s %4s %12s %14s %7s  %s\n", "points", "d", "fill (ms)", "bound (ms)", "ratio",
            "target <= 0.1"))
walsh <- best("walsh", 1)
fourier <- best("fourier", 1)
for (d in c(5, 10, 64)) {
  for (kind in c("sobol", "lattice")) {
    fill <- best(kind, d)
    bound <- if (kind == "sobol") walsh else fourier
    cat(sprintf("%-8s %4d %12.1f %14.1f %7.3f  %s\n", kind, d, 1000 * fill, 1000 * bound,
                bound / fill, if (bound / fill <= 0.1) "met" else "NOT MET"))
  }
}
