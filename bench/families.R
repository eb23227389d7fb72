# Convergence by family and randomisation, for the site's article on
# choosing them: the RMSE over 30 seeds of the running estimate of a smooth
# product in 5 dimensions (prod exp(x_j / j), normalised to integral 1; not
# periodic) and of a periodic one, prod (1 + 2 pi^2 B2(x_j) / j^2) with the
# Bernoulli polynomial B2(x) = x^2 - x + 1/6 (Korobov's test function, whose
# Fourier coefficients fall as 1/k^2),
# n = 2^6 ... 2^16, for plain Monte Carlo, unscrambled and randomised Sobol
# points, higher-order nets, randomised Halton points and shifted lattices.
# Each seed's points are one draw of 2^16, whose first 2^m are those of a
# draw of 2^m; the RMSE of the 28 smallest errors of 30 is kept beside the
# RMSE, as a rare bad scramble rules the RMSE of a linear one.
#
#   Rscript bench/families.R [--update]
#
# writes build/bench/families.tsv, and with --update bench/results/families.tsv.
suppressPackageStartupMessages(library(lodiseq))
args <- commandArgs(trailingOnly = TRUE)
d <- 5
w <- 1 / seq_len(d)
problems <- list(
  "smooth product" = function(x) exp(drop(x %*% w)) / prod((exp(w) - 1) / w),
  "periodic product" = function(x) {
    v <- rep(1, nrow(x))
    for (j in seq_len(d)) v <- v * (1 + 2 * pi^2 * (x[, j]^2 - x[, j] + 1 / 6) * w[j]^2)
    v
  })
sizes <- 2^(6:16)
seeds <- 1:30

# family, randomisation, points(seed, n)
methods <- list(
  list("Monte Carlo", "-", function(s, n) {
    set.seed(s)
    matrix(runif(n * d), n)
  }),
  list("Sobol", "none", function(s, n) sobol_points(n, d)),
  list("Sobol", "digital-shift", function(s, n) sobol_points(n, d, "digital-shift", seed = s)),
  list("Sobol", "lms", function(s, n) sobol_points(n, d, "lms", seed = s)),
  list("Sobol", "owen", function(s, n) sobol_points(n, d, "owen", seed = s)),
  list("Sobol", "nested-uniform", function(s, n) sobol_points(n, d, "nested-uniform", seed = s)),
  list("Sobol order 2", "nested-uniform",
       function(s, n) sobol_points(n, d, "nested-uniform", seed = s, order = 2,
                                   directions = "joe-kuo-2008")),
  list("Halton", "digit-permutation", function(s, n) halton_points(n, d, "digit-permutation", seed = s)),
  list("lattice", "random shift", function(s, n) lattice_points(n, d, "random", seed = s)),
  list("lattice", "random shift, tent",
       function(s, n) lattice_points(n, d, "random", seed = s, periodise = "tent")))

rows <- list()
for (m in methods) {
  runs <- if (m[[2]] == "none") 1 else length(seeds)
  for (p in names(problems)) {
    errors <- vapply(seeds[seq_len(runs)], function(s) {
      values <- problems[[p]](m[[3]](s, max(sizes)))
      (cumsum(values) / seq_along(values))[sizes] - 1
    }, numeric(length(sizes)))
    errors <- matrix(errors, length(sizes))
    squares <- t(apply(errors^2, 1, sort))
    if (runs == 1) squares <- t(squares)
    kept <- min(28, runs)
    rows[[length(rows) + 1]] <- data.frame(
      problem = p, family = m[[1]], randomisation = m[[2]], n = sizes,
      rmse = sqrt(rowMeans(squares)), rmse28 = sqrt(rowMeans(squares[, seq_len(kept), drop = FALSE])))
  }
}
table <- do.call(rbind, rows)
# An unscrambled net can integrate the periodic product exactly: no slope.
slope <- function(rows) {
  kept <- rows$rmse28 > 0
  if (sum(kept) < 3) return(NA_real_)
  unname(coef(lm(log2(rmse28) ~ log2(n), rows[kept, ]))[2])
}
groups <- split(table, table[c("problem", "family", "randomisation")], drop = TRUE)
slopes <- do.call(rbind, lapply(groups, function(g) {
  data.frame(g[1, c("problem", "family", "randomisation")], slope = slope(g))
}))
print(slopes[order(slopes$problem, slopes$slope), ], row.names = FALSE, digits = 3)

text <- c(sprintf("# Measured by bench/families.R (lodiseq %s, seeds 1 to 30, %s).",
                  packageVersion("lodiseq"), Sys.Date()),
          utils::capture.output(utils::write.table(
            transform(table, rmse = signif(rmse, 4), rmse28 = signif(rmse28, 4)),
            sep = "\t", quote = FALSE, row.names = FALSE)))
dir.create("build/bench", recursive = TRUE, showWarnings = FALSE)
writeLines(text, "build/bench/families.tsv")
if ("--update" %in% args) {
  dir.create("bench/results", showWarnings = FALSE)
  writeLines(text, "bench/results/families.tsv")
}
