# The Asian option of `make bench`: an arithmetic-average call on 64 dates
# (S0 = K = 100, r = 0.05, sigma = 0.2, T = 1) priced by qmc_integrate() with
# 30 scrambles of 2^14 scrambled Sobol points for each path construction,
# against a reference from 2^17 x 80 (10.5 million) points with PCA paths and
# against plain Monte Carlo's variance with the same number of points.
library(lodiseq)

times <- (1:64) / 64
payoff <- function(z, factor, times) {
  s <- 100 * exp(sweep(0.2 * (z %*% t(factor)), 2, (0.05 - 0.2^2 / 2) * times, "+"))
  exp(-0.05) * pmax(rowMeans(s) - 100, 0)
}

started <- Sys.time()
reference <- qmc_integrate(payoff, 64, 2^17, replicates = 80, normal = TRUE, seed = 1,
                           factor = brownian_matrix(times, "pca"), times = times)
cat(sprintf("reference, %s points (PCA): %.7f, standard error %.2g, %.0f s\n\n",
            format(2^17 * 80, big.mark = ","), reference$estimate, reference$std_error,
            as.numeric(Sys.time() - started, units = "secs")))

n <- 2^14
set.seed(2)
# Plain Monte Carlo's payoff variance, from 2^20 independent paths.
mc_variance <- var(payoff(matrix(rnorm(2^20 * 64), 2^20), brownian_matrix(times, "forward"), times))

targets <- c(forward = NA, bridge = 1000, pca = 5000)
cat(sprintf("%-8s %10s %10s %24s %12s  %s\n", "paths", "price", "std error",
            "95% interval", "VR over MC", "reference inside / target"))
for (method in names(targets)) {
  r <- qmc_integrate(payoff, 64, n, replicates = 30, normal = TRUE, seed = 42,
                     factor = brownian_matrix(times, method), times = times)
  reduction <- mc_variance / n / stats::var(r$replicate_values)
  inside <- r$conf_int[1] <= reference$estimate && reference$estimate <= r$conf_int[2]
  verdict <- if (is.na(targets[method])) "" else
    sprintf(", VR >= %g %s", targets[method], if (reduction >= targets[method]) "met" else "NOT MET")
  cat(sprintf("%-8s %10.5f %10.2g    [%.5f, %.5f] %12.0f  %s%s\n", method, r$estimate,
              r$std_error, r$conf_int[1], r$conf_int[2], reduction,
              if (inside) "yes" else "NO", verdict))
}
