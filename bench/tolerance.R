# Runs to a tolerance, as a practitioner would check them: the Genz Gaussian
# in 5 dimensions and the Asian option of bench/asian_option.R (PCA paths),
# with abs_tol 1e-3 and 1e-4, over seeds 1 to 100: how often the actual
# error is within the tolerance (at least 90 of 100 is the target), and the
# points each run stopped at against the smallest power of two whose fixed
# run of that seed is already narrow enough (read off the convergence of
# one fixed run of 2^16 points; at most 4 x is the target).
library(lodiseq)

a <- c(1.2, 0.8, 1.5, 0.6, 1.0)
u <- c(0.3, 0.5, 0.7, 0.4, 0.6)
genz <- function(x) exp(-colSums(a^2 * (t(x) - u)^2))
genz_exact <- prod(sqrt(pi) / (2 * a) * ((2 * pnorm(a * (1 - u) * sqrt(2)) - 1) +
                                          (2 * pnorm(a * u * sqrt(2)) - 1)))
times <- (1:64) / 64
asian <- function(w, s0 = 100, strike = 100, rate = 0.05, vol = 0.2) {
  drift <- (rate - vol^2 / 2) * rep(times, each = nrow(w))
  exp(-rate) * pmax(rowMeans(s0 * exp(vol * w + drift)) - strike, 0)
}
# 64 replicates of 2^18 points: 5.83685150, standard error 3.5e-6.
asian_reference <- 5.8368515
paths <- brownian_measure(times, "pca")

cases <- list(
  list(name = "Genz Gaussian, d 5", f = genz, d = 5, measure = NULL, truth = genz_exact, n = 2^4),
  list(name = "Asian option, d 64", f = asian, d = NULL, measure = paths, truth = asian_reference, n = 2^6))
for (case in cases) {
  for (tol in c(1e-3, 1e-4)) {
    started <- Sys.time()
    within <- 0
    ratio <- numeric(0)
    for (seed in 1:100) {
      args <- list(case$f, n = case$n, abs_tol = tol, n_max = 2^16, seed = seed, measure = case$measure)
      if (!is.null(case$d)) args$dimension <- case$d
      r <- suppressWarnings(do.call(qmc_integrate, args))
      within <- within + (abs(r$estimate - case$truth) <= tol)
      fixed_args <- args
      fixed_args$abs_tol <- NULL
      fixed_args$n_max <- NULL
      fixed_args$n <- 2^16
      if (seed <= 10) {
        fixed <- do.call(qmc_integrate, fixed_args)
        widths <- (fixed$convergence$upper - fixed$convergence$lower) / 2
        enough <- fixed$convergence$n[fixed$convergence$n >= case$n & widths <= tol]
        ratio <- c(ratio, r$points / min(enough))
      }
    }
    cat(sprintf("%-22s abs_tol %g: error within it in %3d of 100 seeds (target >= 90 %s); points / smallest narrow fixed run, seeds 1-10: %s (target <= 4 %s); %.0f s\n",
                case$name, tol, within, if (within >= 90) "met" else "NOT MET",
                paste(format(unique(ratio)), collapse = ", "), if (max(ratio) <= 4) "met" else "NOT MET",
                as.numeric(difftime(Sys.time(), started, units = "secs"))))
  }
}
