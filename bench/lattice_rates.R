# Rates of randomised lattice rules against scrambled Sobol nets, in 5
# dimensions, n = 2^8 ... 2^18, 30 replicates each (the scrambles of one
# seed): on a periodic product whose factors 1 + B2(x_j) / j (B2 the
# Bernoulli polynomial x^2 - x + 1/6) have Fourier coefficients of order
# h^-2 (and, for comparison, with equal weights, where 2^18 points are still
# short of the asymptotic rate in 5 dimensions), and on
# the smooth non-periodic product prod(1 + (x_j - 1/2) / j^2), with and
# without the tent transform. Both integrals are 1. Prints, per integrand and
# family, the log-log slope of the RMSE over the 30 replicates and of the
# RMSE of their 28 smallest errors (which one bad replicate does not rule),
# and the targets the lattice is held to.
library(lodiseq)

d <- 5
sizes <- 8:18
replicates <- 30
periodic_product <- function(weights) {
  function(x) {
    p <- rep(1, nrow(x))
    for (j in seq_len(d)) p <- p * (1 + weights[j] * (x[, j]^2 - x[, j] + 1 / 6))
    p
  }
}
periodic <- periodic_product(1 / seq_len(d))
equal <- periodic_product(rep(1, d))
smooth <- function(x) {
  p <- rep(1, nrow(x))
  for (j in seq_len(d)) p <- p * (1 + (x[, j] - 0.5) / j^2)
  p
}

# Each replicate's errors at every size: its first 2^m points are the
# lattice (or net) of 2^m points, so one draw of 2^18 gives them all.
errors_of <- function(f, generators) {
  t(vapply(generators, function(g) {
    y <- f(qmc_draw(g, 2^max(sizes)))
    vapply(sizes, function(m) mean(y[seq_len(2^m)]) - 1, 1)
  }, numeric(length(sizes))))
}
rmse <- function(e, keep = nrow(e)) {
  apply(e, 2, function(column) sqrt(mean(sort(column^2)[seq_len(keep)])))
}
slope <- function(values) unname(stats::coef(stats::lm(log(values) ~ log(2^sizes)))[2])

cases <- list(
  list(name = "periodic 1 + B2/j, lattice shifted", f = periodic, family = "lattice", tent = "none",
       target = -1.7),
  list(name = "periodic 1 + B2/j, Sobol owen", f = periodic, family = "sobol"),
  list(name = "periodic 1 + B2, lattice shifted", f = equal, family = "lattice", tent = "none"),
  list(name = "periodic 1 + B2, Sobol owen", f = equal, family = "sobol"),
  list(name = "smooth, lattice shifted + tent", f = smooth, family = "lattice", tent = "tent",
       target = -1.7),
  list(name = "smooth, lattice shifted, no tent", f = smooth, family = "lattice", tent = "none"),
  list(name = "smooth, Sobol owen", f = smooth, family = "sobol"))

cat(sprintf("%-36s %10s %10s %12s %12s\n", "integrand, points", "slope", "slope 28", "RMSE 2^8",
            "RMSE 2^18"))
for (case in cases) {
  start <- proc.time()[[3]]
  base <- if (case$family == "lattice") {
    lattice_generator(d, "random", seed = 2026, periodise = case$tent)
  } else {
    sobol_generator(d, "owen", seed = 2026)
  }
  e <- errors_of(case$f, qmc_scrambles(base, replicates))
  all <- rmse(e)
  robust <- rmse(e, replicates - 2)
  verdict <- if (!is.null(case$target)) {
    sprintf("  target 28-smallest slope <= %g %s", case$target,
            if (slope(robust) <= case$target) "met" else "NOT MET")
  } else ""
  cat(sprintf("%-36s %10.3f %10.3f %12.3e %12.3e%s (%.0f s)\n", case$name, slope(all), slope(robust),
              all[1], all[length(all)], verdict, proc.time()[[3]] - start))
}
