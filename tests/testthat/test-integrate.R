# A product of exponentials in 5 dimensions with integral 1.
exp_product <- function(x) {
  p <- rep(1, nrow(x))
  for (j in seq_len(ncol(x))) p <- p * exp(x[, j] / j) / (j * (exp(1 / j) - 1))
  p
}

test_that("qmc_integrate estimates with an honest error bar", {
  r <- qmc_integrate(exp_product, dimension = 5, n = 1024, replicates = 20, seed = 1)
  expect_s3_class(r, "lodiseq_integral")
  expect_length(r$replicate_values, 20L)
  expect_identical(r$estimate, .Call(lodiseq:::C_summary, r$replicate_values)[1])
  expect_lt(abs(r$estimate - 1), 4 * r$std_error)
  expect_true(r$conf_int[1] < 1 && r$conf_int[2] > 1)
  expect_lt(r$std_error, 1e-4)
  expect_identical(r$settings[c("n", "replicates", "sequence", "scrambling", "seed")],
                   list(n = 1024, replicates = 20, sequence = "sobol", scrambling = "owen", seed = 1))
  # The replicates are the scrambles of qmc_scrambles(), each drawn whole.
  scrambles <- qmc_scrambles(sobol_generator(5, "owen", seed = 1), 20)
  expect_equal(r$replicate_values, vapply(scrambles, function(g) mean(exp_product(qmc_draw(g, 1024))), 1),
               tolerance = 1e-15)
  expect_identical(qmc_integrate(exp_product, 5, 1024, replicates = 20, seed = 1), r)
  expect_match(format(r)[1], "^Randomised QMC estimate: (1|0\\.99999\\d) \\(standard error")
  expect_output(print(summary(r)), "standard error")
  # Normal points, and randomised Halton points of any size.
  z <- qmc_integrate(function(z) z[, 1]^2 + z[, 2]^2, 2, 4096, replicates = 10, seed = 4, normal = TRUE)
  expect_lt(abs(z$estimate - 2), 4 * z$std_error)
  h <- qmc_integrate(exp_product, 5, 1000, replicates = 20, sequence = "halton", seed = 2)
  expect_lt(abs(h$estimate - 1), 4 * h$std_error)
  expect_identical(h$settings$scrambling, "digit-permutation")
})

test_that("qmc_integrate refuses what it cannot do, naming the argument and the replicate", {
  expect_error(qmc_integrate(exp_product, 5, 1000), "`n` must be a power of two for Sobol points")
  expect_error(qmc_integrate(exp_product, 5, 1024, replicates = 1), "`replicates` must be")
  expect_error(qmc_integrate("f", 5, 1024), "`f` must be a function")
  expect_error(qmc_integrate(exp_product, 5, 1024, scrambling = "none"), "`scrambling` must be a scrambling")
  expect_error(qmc_integrate(exp_product, 5, 1024, level = 1), "`level` must be")
  expect_error(qmc_integrate(exp_product, 5, 1024, backend = 2), "`backend` must be NULL, a cluster")
  expect_error(qmc_integrate(exp_product, 0, 1024), "`dimension` must be")
  expect_error(qmc_integrate(function(x) x[, 1], 2, 1024, sequence = "sobolev"), "`sequence` must be one of")
  bad <- function(x) ifelse(x[, 1] > 0.999, NaN, 1)
  expect_error(qmc_integrate(bad, 2, 4096, replicates = 5, seed = 3),
               "`f` returned a non-finite value \\(NaN\\) in replicate \\d+, at row \\d+")
  expect_error(qmc_integrate(function(x) 1, 2, 16, seed = 3), "`f` must return one number per row")
})

test_that("a PSOCK cluster and a future plan give the sequential result, bit for bit", {
  skip_on_cran()
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  sequential <- qmc_integrate(exp_product, 5, 2048, replicates = 8, seed = 7)
  cl <- parallel::makeCluster(2)
  on.exit(parallel::stopCluster(cl))
  parallel::clusterCall(cl, function(paths) invisible(.libPaths(paths)), .libPaths())
  expect_identical(qmc_integrate(exp_product, 5, 2048, replicates = 8, seed = 7, backend = cl),
                   sequential)
  skip_if_not_installed("future.apply")
  old_plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old_plan), add = TRUE)
  expect_identical(qmc_integrate(exp_product, 5, 2048, replicates = 8, seed = 7, backend = "future"),
                   sequential)
})

test_that("a normal probability agrees with mvtnorm's within the combined error", {
  skip_if_not_installed("mvtnorm")
  # P(X <= b) for X ~ N(0, sigma) in 10 dimensions, by Genz's separation of
  # variables: a smooth integrand in 9 dimensions.
  d <- 10
  sigma <- 0.5 * diag(d) + 0.5
  b <- seq(0.2, 2, length.out = d)
  l <- t(chol(sigma))
  genz <- function(w) {
    e <- rep(pnorm(b[1] / l[1, 1]), nrow(w))
    product <- e
    y <- matrix(0, nrow(w), d)
    for (i in 2:d) {
      y[, i - 1] <- qnorm(w[, i - 1] * e)
      e <- pnorm((b[i] - y[, seq_len(i - 1), drop = FALSE] %*% l[i, seq_len(i - 1)]) / l[i, i])
      product <- product * e
    }
    as.vector(product)
  }
  r <- qmc_integrate(genz, d - 1, 4096, replicates = 16, seed = 10)
  set.seed(5)
  reference <- mvtnorm::pmvnorm(upper = b, sigma = sigma, algorithm = mvtnorm::GenzBretz(abseps = 1e-6))
  expect_lt(abs(r$estimate - reference), 4 * sqrt(r$std_error^2 + attr(reference, "error")^2))
})

test_that("replicates cost memory one at a time, and unused scrambles almost none", {
  skip_on_cran()
  skip_if_not(file.exists("/proc/self/status"))
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  skip_if_not_installed("callr")
  # The peak resident size of a fresh session after the work (Linux).
  peak_mb <- function(work) {
    callr::r(function(work) {
      library(lodiseq)
      work()
      status <- readLines("/proc/self/status")
      as.numeric(sub("[^0-9]*([0-9]+).*", "\\1", grep("^VmHWM", status, value = TRUE))) / 1024
    }, list(work = work), libpath = .libPaths())
  }
  integrate <- function(replicates) {
    force(replicates)
    function() qmc_integrate(function(x) x[, 1], 1111, 2, replicates = replicates, seed = 1)
  }
  two <- peak_mb(integrate(2))
  expect_lt(peak_mb(integrate(1000)) - two, 50)
  # 10^4 scrambles of a 1111-dimensional sequence, each drawn from only
  # when it is used: nowhere near the 1.3 GB of their direction integers.
  expect_lt(peak_mb(function() {
    s <- qmc_scrambles(sobol_generator(1111, "owen", seed = 1), 1e4)
    qmc_draw(s[[10]], 4)
  }) - two, 100)
})

test_that("an integrand of huge but finite values gives a finite estimate or a clear error", {
  r <- qmc_integrate(function(x) rep(1e308, nrow(x)), 2, 64, replicates = 3, seed = 1)
  expect_identical(r$estimate, 1e308)
  expect_identical(r$std_error, 0)
  r <- qmc_integrate(function(x) ifelse(x[, 1] < 0.5, -1.5e308, 1.5e308), 2, 64, replicates = 3,
                     seed = 1)
  expect_true(is.finite(r$estimate) && is.finite(r$std_error))
  expect_lt(abs(r$estimate), 1e300)
  # Sums that overflow: the mean and standard error of the values as they are.
  expect_equal(.Call(lodiseq:::C_summary, c(1e308, 1e308, 3e307)),
               c(7.666666666666667e307, sd(c(1, 1, 0.3)) * 1e308 / sqrt(3)), tolerance = 1e-15)
  expect_identical(.Call(lodiseq:::C_summary, c(-1.79e308, 1.79e308)), c(0, 1.79e308))
})

test_that("a cluster without workers, or whose workers lack lodiseq, is refused clearly", {
  skip_on_cran()
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  cl <- parallel::makeCluster(1)
  on.exit(parallel::stopCluster(cl))
  expect_error(qmc_integrate(exp_product, 5, 16, seed = 1, backend = cl[0]),
               "`backend` is a cluster with no workers")
  # A worker whose library paths do not reach lodiseq (an expression, not a
  # closure, whose environment would load the package there).
  parallel::clusterEvalQ(cl, invisible(.libPaths(.Library)))
  expect_error(qmc_integrate(exp_product, 5, 16, seed = 1, backend = cl),
               "lodiseq must be installed on the workers of `backend`")
})

test_that("a hand-edited result is refused by its methods with what is wrong", {
  r <- qmc_integrate(exp_product, 5, 64, replicates = 4, seed = 1)
  edits <- list(function(x) { x$estimate <- "1"; x }, function(x) { x$conf_int <- 1; x },
                function(x) { x$settings$dimension <- factor("5"); x },
                function(x) { x$settings <- NULL; x }, function(x) unclass(x)[1:3])
  for (edit in edits) {
    bad <- structure(edit(r), class = "lodiseq_integral")
    expect_error(format(bad), "^`x` is not a result of qmc_integrate\\(\\) as it made it")
    expect_error(print(bad), "^`x` is not a result of qmc_integrate")
    expect_error(summary(bad), "^`object` is not a result of qmc_integrate")
  }
  expect_error(format(r, digits = 0), "`digits` must be a single whole number from 1 to 22")
})
