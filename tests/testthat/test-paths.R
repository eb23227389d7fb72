test_that("Brownian constructions have exactly the covariance min(t_i, t_j)", {
  for (times in list((1:16) / 16, c(0.1, 0.15, 0.7, 2, 2.01, 5), 3)) {
    exact <- outer(times, times, pmin)
    for (method in c("bridge", "pca", "forward")) {
      a <- brownian_matrix(times, method)
      expect_equal(a %*% t(a), exact, tolerance = 1e-13, info = method)
    }
  }
  # The bridge puts the end on the first coordinate, PCA the largest
  # eigenvalue, the forward construction the first step.
  times <- (1:8) / 8
  expect_identical(brownian_matrix(times, "bridge")[8, ], c(1, rep(0, 7)))
  expect_identical(brownian_matrix(times, "forward")[, 1], rep(sqrt(1 / 8), 8))
  expect_equal(sum(brownian_matrix(times, "pca")[, 1]^2), max(eigen(outer(times, times, pmin))$values))
})

test_that("paths and normal samples come from the generator's normal points", {
  times <- c(0.25, 0.5, 1)
  g <- sobol_generator(3, "owen", seed = 3)
  paths <- qmc_brownian(g, 1024, times, "pca")
  z <- qmc_draw(qmc_reset(g), 1024, normal = TRUE)
  expect_identical(paths, z %*% t(brownian_matrix(times, "pca")))
  expect_equal(cov(paths), outer(times, times, pmin), tolerance = 0.02)
  sigma <- matrix(c(4, 2, 0, 2, 3, 1, 0, 1, 2), 3)
  x <- qmc_mvnorm(qmc_reset(g), 2^14, mean = c(1, -2, 10), sigma = sigma)
  expect_equal(colMeans(x), c(1, -2, 10), tolerance = 1e-3)
  expect_equal(cov(x), sigma, tolerance = 0.01)
  # A singular covariance: the points lie in its range.
  singular <- matrix(c(1, 1, 1, 1), 2)
  y <- qmc_mvnorm(sobol_generator(2, "owen", seed = 4), 1024, c(0, 0), singular)
  expect_equal(y[, 1], y[, 2], tolerance = 1e-12)
  expect_equal(var(y[, 1]), 1, tolerance = 0.02)
})

test_that("bad times, means and covariances are refused with clear errors", {
  g <- sobol_generator(2)
  expect_error(brownian_matrix(c(1, 0.5)), "`times` must be positive and increasing")
  expect_error(brownian_matrix(c(0, 1)), "`times` must be positive and increasing")
  expect_error(brownian_matrix(1, "euler"), "`method` must be one of \"bridge\", \"pca\", \"forward\"")
  expect_error(qmc_brownian(g, 4, 1:3), "`generator` has 2 dimensions, but `times` has length 3")
  expect_error(qmc_mvnorm(g, 4, c(0, NA), diag(2)), "`mean` must be a vector of finite numbers")
  expect_error(qmc_mvnorm(g, 4, c(0, 0), matrix(1:4, 2)), "`sigma` must be a symmetric 2 x 2 matrix")
  expect_error(qmc_mvnorm(g, 4, c(0, 0), matrix(c(1, 2, 2, 1), 2)), "`sigma` must be positive semi-definite")
})

test_that("constructions stay finite for any finite increasing times", {
  for (times in list(c(1e300, 1.5e300, 1e308), c(1e-300, 1, 1e300, .Machine$double.xmax))) {
    exact <- outer(times, times, pmin)
    for (method in c("bridge", "pca", "forward")) {
      a <- brownian_matrix(times, method)
      expect_true(all(is.finite(a)), info = method)
      # The covariance, relative to its largest entry.
      expect_lt(max(abs(a %*% t(a) / max(times) - exact / max(times))), 1e-12)
    }
  }
})

test_that("the principal components of a covariance near the largest double are finite", {
  # Its largest eigenvalue, 1.5e308 * 2, is beyond the largest double.
  sigma <- matrix(c(1.5e308, 1.4e308, 1.4e308, 1.5e308), 2)
  for (decomposition in c("pca", "cholesky")) {
    a <- normal_measure(c(0, 0), sigma, decomposition)$factor
    expect_true(all(is.finite(a)), info = decomposition)
    expect_lt(max(abs(a %*% t(a) / 1e308 - sigma / 1e308)), 1e-13)
  }
  law <- normal_measure(c(0, 0), sigma)
  r <- qmc_integrate(function(x) cbind(x[, 1] / 1e154, x[, 2] / 1e154), n = 64, measure = law,
                     seed = 1)
  expect_true(all(is.finite(r$estimate)))
  # A singular one goes the same way through the Cholesky path's fallback.
  expect_true(all(is.finite(normal_measure(c(0, 0), matrix(1.7e308, 2, 2), "cholesky")$factor)))
})

test_that("principal components beyond the size eigen() does in about a second are refused", {
  expect_error(brownian_matrix((1:3000) / 3000, "pca"),
               "`times` has 3000 dates; the principal-component construction takes at most 1024")
  expect_error(brownian_measure((1:1025) / 1025), "takes at most 1024: its eigen-decomposition")
  expect_error(normal_measure(numeric(1025), diag(1025)), "`sigma` has 1025 dimensions")
  expect_identical(dim(brownian_matrix((1:3000) / 3000, "bridge")), c(3000L, 3000L))
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  expect_identical(dim(brownian_matrix((1:1024) / 1024, "pca")), c(1024L, 1024L))
  expect_identical(dim(normal_measure(numeric(1025), diag(1025), "cholesky")$factor), c(1025L, 1025L))
})
