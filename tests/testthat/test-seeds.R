# Scrambles from nearby seeds are independent in effect: their errors do not
# correlate, and the spread of replicates estimates the error as it should.

test_that("consecutive seeds give uncorrelated errors and honest standard errors", {
  # A smooth product in 5 dimensions with integral 1; 2^8 points per scramble.
  f <- function(x) {
    p <- rep(1, nrow(x))
    for (j in 1:5) p <- p * (pi / 2) * sin(pi * x[, j])
    p
  }
  errors <- vapply(1:200, function(s) mean(f(sobol_points(2^8, 5, "owen", seed = s))) - 1, 1)
  # Three standard errors of a correlation of 199 pairs around 0.
  expect_lt(abs(cor(errors[-200], errors[-1])), 3 / sqrt(199))
  # 20 sets of 10 consecutive seeds: the standard error each set estimates
  # from its own spread, against how far the set's mean is from the truth.
  sets <- matrix(errors, 10)
  means <- colMeans(sets)
  se <- apply(sets, 2, sd) / sqrt(10)
  expect_gte(sum(abs(means) <= qt(0.975, 9) * se), 16)  # 19 expected; 16 or more in 98 % of runs
  expect_gt(sd(means) / sqrt(mean(se^2)), 0.6)
  expect_lt(sd(means) / sqrt(mean(se^2)), 1.6)
})
