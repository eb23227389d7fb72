# Rates of higher-order nets against Sobol's, in 2 dimensions with Joe and
# Kuo's 2008 numbers: on the smooth product of 1 + c_j^2 (e^x_j - e + 1),
# c_j = 1 / j, whose integral is 1, the RMSE of the 28 smallest errors of 30
# replicates (the scrambles of one seed) at n = 2^6 ... 2^14, for orders 1,
# 2 and 3 under the linear scramble and under nested scrambling (each with
# its 64-digit shift), with the log-log slopes, the gains over order 1 at
# 2^14, and the targets they are held to; then the fill of 2^20 x 10 points
# of each order against order 1's, of the same output size (medians of
# alternating rounds, each in this process: the fill's cost, not the
# integrand's).
library(lodiseq)

c2 <- 1 / (1:2)^2
f <- function(x) (1 + c2[1] * (exp(x[, 1]) - exp(1) + 1)) * (1 + c2[2] * (exp(x[, 2]) - exp(1) + 1))
sizes <- 2^(6:14)
met <- function(ok) if (ok) "met" else "NOT MET"
rmse28 <- function(mode, order) {
  scrambles <- qmc_scrambles(sobol_generator(2, mode, seed = 1, directions = "joe-kuo-2008",
                                             order = order), 30)
  vapply(sizes, function(n) {
    errors <- vapply(scrambles, function(g) (mean(f(qmc_draw(qmc_reset(g), n))) - 1)^2, 1)
    sqrt(mean(sort(errors)[1:28]))
  }, 1)
}
targets <- list(lms = c(NA, -2.2, -2.3), "nested-uniform" = c(NA, -2.1, -2.3))
gains <- list(lms = c(NA, NA, 3), "nested-uniform" = c(NA, 10, 10))
for (mode in names(targets)) {
  rmse <- sapply(1:3, function(order) rmse28(mode, order))
  slopes <- apply(log(rmse), 2, function(e) unname(coef(lm(e ~ log(sizes)))[2]))
  last <- rmse[length(sizes), ]
  cat(sprintf("%s: RMSE of the 28 smallest of 30 errors at n = 2^6 ... 2^14\n", mode))
  for (order in 1:3) {
    target <- targets[[mode]][order]
    gain <- gains[[mode]][order]
    cat(sprintf("  order %d: slope %6.2f%s; at 2^14 %.3g%s\n", order, slopes[order],
                if (is.na(target)) "" else sprintf(" (target <= %.1f: %s)", target, met(slopes[order] <= target)),
                last[order],
                if (is.na(gain)) "" else sprintf(", %.0f x below order 1 (target >= %g: %s)", last[1] / last[order],
                                                  gain, met(last[1] / last[order] >= gain))))
  }
  if (mode == "nested-uniform") {
    cat(sprintf("  order 3 below order 2 at 2^14: %s\n", met(last[3] < last[2])))
  }
}

# The fills: 2^20 points in 10 dimensions, each order, medians of 7
# alternating rounds.
time_fill <- function(order, mode) {
  g <- sobol_generator(10, mode, seed = 1, directions = "joe-kuo-2008", order = order)
  qmc_draw(g, 16)  # the build, outside the timing
  qmc_reset(g)
  system.time(qmc_draw(g, 2^20))[["elapsed"]]
}
for (mode in c("lms", "nested-uniform")) {
  times <- matrix(NA, 7, 3)
  for (round in 1:7) for (order in 1:3) times[round, order] <- time_fill(order, mode)
  median_time <- apply(times, 2, median)
  cat(sprintf("fill of 2^20 x 10, %s: order 1 %.3f s", mode, median_time[1]))
  for (order in 2:3) {
    ratio <- median_time[order] / median_time[1]
    cat(sprintf("; order %d %.3f s, %.2f x order 1 (target <= %d: %s)", order, median_time[order],
                ratio, order + 1, met(ratio <= order + 1)))
  }
  cat("\n")
}
