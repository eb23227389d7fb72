# The cost of qmc_integrate() beyond the integrand's own: for f = rowSums(x^2)
# in 10 dimensions, 2^20 points per replicate and 30 replicates, the time
# spent outside f (drawing the points, adding up the values, the R around
# them) over the time spent inside it, measured in the same run; the median
# of a few runs. Prints one line per run and the median against the 0.15
# it is held to.
library(lodiseq)

inside <- 0
f <- function(x) {
  started <- proc.time()[[3]]
  y <- rowSums(x^2)
  inside <<- inside + proc.time()[[3]] - started
  y
}
ratios <- vapply(1:5, function(run) {
  inside <<- 0
  total <- system.time(qmc_integrate(f, 10, 2^20, replicates = 30, seed = run))[[3]]
  cat(sprintf("run %d: %.2f s in all, %.2f s inside f, outside / inside %.3f\n", run, total,
              inside, (total - inside) / inside))
  (total - inside) / inside
}, 1)
cat(sprintf("qmc_integrate(rowSums(x^2), d 10, 2^20 x 30): outside / inside f, median %.3f  target <= 0.15 %s\n",
            stats::median(ratios), if (stats::median(ratios) <= 0.15) "met" else "NOT MET"))
