# Nested uniform scrambling as the theory has it: every digit of every point
# random given the digits before it, so low digits vary from point to point,
# replicate errors are near normal and their spread is the true one, the
# estimates are unbiased, and the rate on smooth integrands is Owen's.
# (That it keeps every net is test-nets.R's.)

light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")

test_that("the low digits of the points differ from point to point", {
  for (set in c("joe-kuo-2003", "joe-kuo-2008")) {
    x <- sobol_points(4096, 3, "nested-uniform", seed = 5, directions = set)
    for (j in 1:3) {
      low <- (x[, j] * 2^53) %% 2^23
      expect_gte(length(unique(low)) / 4096, 0.99, label = paste(set, "coordinate", j))
    }
  }
  # A linear scramble's low digits follow from the high ones: not so.
  x <- sobol_points(4096, 1, "owen", seed = 5)
  expect_lt(length(unique((x[, 1] * 2^53) %% 2^23)), 2)
})

test_that("replicate errors are near normal, and their spread is the true one", {
  # The integral of x1 from 1024 points: 2000 replicates (400 under valgrind).
  count <- if (light) 400 else 2000
  g <- sobol_generator(1, "nested-uniform", seed = 2027)
  errors <- vapply(qmc_scrambles(g, count), function(r) mean(qmc_draw(r, 1024)) - 0.5, 1)
  kurtosis <- mean(errors^4) / mean(errors^2)^2
  expect_lt(kurtosis, 6)
  true_se <- sqrt(mean(errors^2) / 16)
  groups <- split(errors, rep(seq_len(count / 16), each = 16))
  median_se <- median(vapply(groups, function(e) sd(e) / 4, 1))
  expect_gt(median_se / true_se, 0.5)
  expect_lt(median_se / true_se, 2)
  # A 1024-point (0, 10, 1)-net under nested scrambling: each point uniform
  # in its own interval of 1/1024, so the RMSE is 1 / sqrt(12 * 1024^3).
  expect_lt(abs(sqrt(mean(errors^2)) * sqrt(12 * 1024^3) - 1), 0.15)
})

test_that("estimates are unbiased over seeds", {
  f <- function(x) apply(x + 0.5, 1, prod)
  seeds <- if (light) 1:30 else 1:100
  estimates <- vapply(seeds, function(s) mean(f(sobol_points(1024, 5, "nested-uniform", seed = s))), 1)
  expect_lt(abs(mean(estimates) - 1), 4 * sd(estimates) / sqrt(length(seeds)))
})

test_that("the error falls as fast as Owen's rate on a smooth product", {
  skip_if(light)
  # The product of 1 + c_j^2 (e^x_j - e + 1), c_j = 1 / j, with integral 1,
  # in 5 dimensions: the RMSE over 100 replicates at 2^6 to 2^16 points
  # (measured -1.43, -1.43 and -1.42 for three seeds; the theory's
  # n^-1.5 (log n)^2 is about -1.36 over this range).
  c2 <- 1 / (1:5)^2
  f <- function(x) {
    p <- rep(1, nrow(x))
    for (j in 1:5) p <- p * (1 + c2[j] * (exp(x[, j]) - exp(1) + 1))
    p
  }
  sizes <- 2^(seq(6, 16, by = 2))
  scrambles <- qmc_scrambles(sobol_generator(5, "nested-uniform", seed = 7), 100)
  rmse <- vapply(sizes, function(n) {
    sqrt(mean(vapply(scrambles, function(g) (mean(f(qmc_draw(qmc_reset(g), n))) - 1)^2, 1)))
  }, 1)
  slope <- unname(coef(lm(log(rmse) ~ log(sizes)))[2])
  expect_lt(slope, -1.4)
})
