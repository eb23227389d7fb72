# lodiseq's side of bench/convergence.py: 120 scrambles (seeds 1 to 120, four
# sets of 30) per size of a smooth product integrand in 5 dimensions
# (prod exp(x_j / j), normalised to 1), in modes "owen" and
# "owen-faure-tezuka". Prints one JSON line per mode and size with the errors.
library(lodiseq)

w <- 1 / (1:5)
f <- function(x) {
  p <- rep(1, nrow(x))
  for (j in 1:5) p <- p * exp(x[, j] * w[j]) * w[j] / (exp(w[j]) - 1)
  p
}
for (mode in c("owen", "owen-faure-tezuka")) {
  for (m in 6:16) {
    errors <- vapply(1:120, function(s) mean(f(sobol_points(2^m, 5, mode, seed = s))) - 1, 1)
    cat(sprintf('{"mode": "%s", "m": %d, "errors": [%s]}\n', mode, m,
                paste(sprintf("%.17g", errors), collapse = ", ")))
  }
}
