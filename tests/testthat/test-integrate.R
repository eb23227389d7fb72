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
                   list(n = 1024, replicates = 20, sequence = "sobol", scrambling = "nested-uniform",
                        seed = 1))
  # The replicates are the scrambles of qmc_scrambles(), each drawn whole.
  scrambles <- qmc_scrambles(sobol_generator(5, "nested-uniform", seed = 1), 20)
  expect_equal(r$replicate_values, vapply(scrambles, function(g) mean(exp_product(qmc_draw(g, 1024))), 1),
               tolerance = 1e-15)
  expect_identical(qmc_integrate(exp_product, 5, 1024, replicates = 20, seed = 1), r)
  expect_match(format(r)[1], "^Randomised QMC estimate: (1|0\\.99999\\d+|1\\.00000\\d+) \\(standard error")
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
  # The intervals of fewer points that reach beyond the largest double are
  # NA in the convergence, which still plots.
  expect_true(anyNA(r$convergence$lower) && !anyNA(tail(r$convergence$lower, 1)))
  grDevices::pdf(NULL)
  expect_identical(plot(r), r)
  grDevices::dev.off()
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

test_that("finite values whose interval or covariance would be infinite are refused clearly", {
  # Replicate means of one point each, +-1.7e308: the interval's ends, and
  # the variance, go beyond the largest double.
  huge <- function(x) ifelse(x[, 1] < 0.5, -1.7e308, 1.7e308)
  expect_error(qmc_integrate(huge, 1, 1, seed = 1),
               "^The (confidence interval|covariance of the estimates) cannot be represented as a double.*Scale `f` down")
  two <- function(x) cbind(a = ifelse(x[, 1] < 0.5, -1e308, 1e308), b = ifelse(x[, 2] < 0.5, -1e308, 1e308))
  expect_error(qmc_integrate(two, 2, 1, seed = 1),
               "^The covariance of the estimates cannot be represented as a double")
  # The box's volume times a mean beyond the largest double, in words of the user's.
  expect_error(qmc_integrate(function(x) rep(1e300, nrow(x)), n = 64, seed = 1,
                             measure = box_measure(c(0, 0), c(1e10, 1e10))),
               "^The integral over the box cannot be represented as a double: a replicate's mean of `f`")
  # What stays representable is still given.
  r <- qmc_integrate(function(x) cbind(x[, 1] * 1e150, x[, 2]), 2, 64, seed = 1)
  expect_true(all(is.finite(vcov(r))) && all(is.finite(confint(r))))
})

test_that("an integrand that returns no numbers is told so in words", {
  returns <- list(list(NULL, "NULL"), list(new.env(), "an environment"),
                  list(function() 1, "a function"), list(quote(a), "the symbol `a`"),
                  list(quote(a + b), "an unevaluated call"), list(list(1, 2), "a list of length 2"),
                  list("1", "\"1\""), list(1:3, "an integer vector of length 3"))
  for (case in returns) {
    value <- case[[1]]
    expect_error(qmc_integrate(function(x) value, 2, 64, seed = 1),
                 paste0("`f` must return one number per row of its points, or a matrix with a row ",
                        "per point and a column per output; in replicate 1 it returned ", case[[2]],
                        " for 64 rows."), fixed = TRUE)
  }
})

test_that("printouts show the digits the standard error justifies", {
  digits_of <- function(text) nchar(gsub("[^0-9]", "", sub("e.*", "", text)))
  # 12345.928 +- about 1e-6: the estimate and the ends to 1e-7 at least.
  f <- function(x) 12345.928 + (x[, 1] - 0.5) * 2e-3
  r <- qmc_integrate(f, 1, 64, seed = 1)
  expect_lt(r$std_error, 1e-5)
  text <- format(r)
  shown <- as.numeric(regmatches(text[1:2], gregexpr("[0-9]+\\.[0-9]+(e-?[0-9]+)?", text[1:2]))[[2]])
  estimate <- as.numeric(sub("^Randomised QMC estimate: ([^ ]+) .*", "\\1", text[1]))
  expect_lt(abs(estimate - r$estimate), r$std_error / 10)
  expect_lt(max(abs(shown - r$conf_int)), r$std_error / 10)
  # The lattice example that printed [1, 1].
  g <- function(x) apply(1 + (x^2 - x + 1 / 6), 1, prod)
  lattice <- qmc_integrate(g, 5, 2^12, sequence = "lattice", seed = 2)
  ends <- regmatches(format(lattice)[2], gregexpr("[0-9.]+(e-?[0-9]+)?", format(lattice)[2]))[[1]][-1]
  expect_false(identical(ends[1], ends[2]))
  expect_lt(max(abs(as.numeric(ends) - lattice$conf_int)), lattice$std_error / 10)
  # Each output with its own digits; a summary likewise; a plain estimate keeps six.
  m <- qmc_integrate(function(x) cbind(wide = x[, 1], narrow = f(x)), 1, 64, seed = 1)
  narrow <- strsplit(trimws(grep("^ +narrow", format(m), value = TRUE)), " +")[[1]]
  expect_lt(max(abs(as.numeric(narrow[c(2, 4, 5)]) - c(m$estimate[[2]], m$conf_int[2, ]))),
            m$std_error[[2]] / 10)
  summary_text <- capture.output(print(summary(r)))
  shown <- as.numeric(sub(".*estimate: +", "", grep("estimate:", summary_text, value = TRUE)))
  expect_lt(abs(shown - r$estimate), r$std_error / 10)
  expect_match(format(qmc_integrate(function(x) x[, 1], 1, 64, seed = 1))[1],
               "^Randomised QMC estimate: 0\\.[45]\\d{4,} ")
  expect_output(print(r), "in 1 dimension, seed 1")
})

test_that("an argument of f named as a prefix of `dimension` is not taken for it silently", {
  # R matches `d = 3` to `dimension`, and 2 and 1024 move to `n` and `...`.
  expect_error(qmc_integrate(function(x, d) x[, 1] * d, 2, 1024, d = 3, seed = 1),
               "`d =` was matched by R to `dimension`.*but `f` has an argument `d`")
  expect_error(qmc_integrate(function(x, dim) x[, 1] * dim, 2, 1024, dim = 3, seed = 1),
               "but `f` has an argument `dim`")
  expect_error(qmc_replicate(function(x, d) x[, 1] * d, 2, 1024, d = 3, replicate = 1, seed = 1),
               "`d =` was matched by R to `dimension`")
  # Through a wrapper's `...`, too.
  wrapper <- function(...) qmc_integrate(function(x, d) x[, 1] * d, 2, 1024, ...)
  expect_error(wrapper(d = 3, seed = 1), "`d =` was matched by R to `dimension`")
  # Spelled out, the argument reaches f.
  r <- qmc_integrate(function(x, d) x[, 1] * d, dimension = 2, n = 1024, d = 3, seed = 1)
  expect_lt(abs(r$estimate - 1.5), 1e-5)
  # A shift that a later check shows is said with the error.
  expect_error(qmc_integrate(function(x, ...) x[, 1], 5, 1000, d = 3, seed = 1),
               "`n` must be a power of two.*R matched `d =` to `dimension`")
  # The prefix meant as the dimension still works.
  expect_identical(qmc_integrate(function(x) x[, 1], d = 4, n = 64, seed = 1)$settings$dimension, 4L)
})
