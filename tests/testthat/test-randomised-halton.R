test_that("randomised Halton points start at index 0 and reproduce from the seed", {
  h <- halton_generator(5, "digit-permutation", seed = 8)
  x <- qmc_draw(h, 100)
  expect_identical(x, halton_points(100, 5, "digit-permutation", seed = 8))
  expect_identical(x, halton_points(100, 5, 1, seed = 8))
  expect_false(identical(x, halton_points(100, 5, "digit-permutation", seed = 9)))
  expect_false(identical(x, halton_points(100, 5)))
  expect_true(all(x >= 0 & x < 1))
  qmc_reset(h)
  qmc_skip(h, 40)
  expect_identical(qmc_draw(h, 60), x[41:100, ])
  # A coordinate does not depend on how many coordinates there are.
  expect_identical(halton_points(100, 2, "digit-permutation", seed = 8), x[, 1:2])
  expect_error(halton_generator(2, "owen", seed = 1), "`scrambling` must be \"none\" or \"digit-permutation\"")
  expect_error(halton_generator(2, seed = 1), "takes no seed")
})

test_that("every coordinate keeps one point in each elementary interval of its base", {
  bases <- c(2, 3, 5, 7, 11, 13)
  for (seed in c(1, 2, 1e15)) {
    h <- halton_generator(6, "digit-permutation", seed = seed)
    for (j in seq_along(bases)) {
      b <- bases[j]
      for (m in 1:3) {
        size <- b^m
        for (block in c(0, 2)) {
          u <- qmc_draw(qmc_skip(qmc_reset(h), block * size), size)[, j]
          cells <- floor(u * size)
          expect_identical(sort(cells), as.double(0:(size - 1)),
                           info = sprintf("seed %g, base %d, m %d, block %d", seed, b, m, block))
        }
      }
    }
  }
})

test_that("replicate means of randomised Halton points are unbiased", {
  # prod(2 x_j) in 4 dimensions has integral 1: the mean of 200 scrambles
  # of 100 points within 3 standard errors of it; and the first point of
  # each coordinate uniform across 2000 scrambles.
  g <- function(x) apply(2 * x, 1, prod)
  means <- vapply(1:200, function(s) mean(g(halton_points(100, 4, "digit-permutation", seed = s))), 1)
  expect_lt(abs(mean(means) - 1), 3 * sd(means) / sqrt(200))
  first <- vapply(1:2000, function(s) halton_points(1, 3, "digit-permutation", seed = s), numeric(3))
  for (j in 1:3) expect_gt(ks.test(first[j, ], "punif")$p.value, 0.001)
})
