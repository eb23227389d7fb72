# lodiseq's side of bench/convergence.py: 120 scrambles (seeds 1 to 120, four
# sets of 30) per size of a smooth product integrand in 5 dimensions
# (prod exp(x_j / j), normalised to 1), in modes "owen" and
# "owen-faure-tezuka" with both direction sets, and "faure-tezuka" alone for
# comparison. Prints one JSON line per mode and size with the errors.
library(lodiseq)

w <- 1 / (1:5)
f <- function(x) {
  p <- rep(1, nrow(x))
  for (j in 1:5) p <- p * exp(x[, j] * w[j]) * w[j] / (exp(w[j]) - 1)
  p
}
variants <- list(c("owen", "joe-kuo-2003"), c("owen", "joe-kuo-2008"),
                 c("owen-faure-tezuka", "joe-kuo-2003"), c("owen-faure-tezuka", "joe-kuo-2008"),
                 c("faure-tezuka", "joe-kuo-2008"))
for (v in variants) {
  for (m in 6:16) {
    errors <- vapply(1:120, function(s) {
      mean(f(sobol_points(2^m, 5, v[1], seed = s, directions = v[2]))) - 1
    }, 1)
    cat(sprintf('{"mode": "%s", "m": %d, "errors": [%s]}\n', paste(v[1], v[2]), m,
                paste(sprintf("%.17g", errors), collapse = ", ")))
  }
}
