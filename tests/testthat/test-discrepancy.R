read_discrepancy_fixture <- function() {
  lines <- readLines(test_path("fixtures", "discrepancy_scipy.txt"))
  lines <- lines[!startsWith(lines, "#")]
  sets <- list()
  i <- 1
  while (i <= length(lines)) {
    shape <- as.integer(strsplit(lines[i], " ")[[1]][2:3])
    rows <- lines[i + seq_len(shape[1])]
    x <- matrix(as.numeric(unlist(strsplit(rows, " "))), shape[1], byrow = TRUE)
    values <- strsplit(lines[i + shape[1] + 1:4], " ")
    methods <- vapply(values, `[`, "", 1)
    sets[[length(sets) + 1]] <- list(
      x = x, scipy = setNames(as.numeric(vapply(values, `[`, "", 2)), methods),
      exact = setNames(as.numeric(vapply(values, `[`, "", 3)), methods))
    i <- i + shape[1] + 5
  }
  sets
}

test_that("discrepancies are exact to 1e-13 and agree with SciPy's to 1e-12", {
  # SciPy's own values are off by up to 2e-11 relative on the larger sets
  # (plain sums of large terms whose difference is small): there the
  # agreement is within SciPy's own error.
  sets <- read_discrepancy_fixture()
  expect_length(sets, 6L)
  for (set in sets) {
    for (method in names(set$scipy)) {
      got <- qmc_discrepancy(set$x, method)
      exact <- set$exact[[method]]
      scipy <- set$scipy[[method]]
      where <- paste(method, nrow(set$x), "x", ncol(set$x))
      expect_lte(abs(got - exact), 1e-13 * abs(exact), label = where)
      expect_lte(abs(got - scipy), max(1e-12 * abs(scipy), abs(scipy - exact) + 1e-13 * abs(exact)),
                 label = where)
    }
  }
})

test_that("discrepancy ranks designs and refuses points outside the cube", {
  set.seed(1)
  net <- sobol_points(256, 4, "owen", seed = 3)
  random <- matrix(runif(1024), 256)
  for (method in c("CD", "WD", "MD", "L2-star")) {
    expect_lt(qmc_discrepancy(net, method), qmc_discrepancy(random, method))
  }
  expect_identical(qmc_discrepancy(net), qmc_discrepancy(net, "CD"))
  expect_error(qmc_discrepancy(net + 0.5), "`x` must hold points in \\[0, 1\\]; row \\d+, column \\d+ is")
  expect_error(qmc_discrepancy(rbind(net, NA)), "no NA or NaN")
  expect_error(qmc_discrepancy(1:3), "`x` must be a numeric matrix of points")
  expect_error(qmc_discrepancy(net, "centered"), "`method` must be one of \"CD\", \"WD\", \"MD\" or \"L2-star\"")
  expect_identical(qmc_discrepancy(matrix(1L, 2, 2)), qmc_discrepancy(matrix(1, 2, 2)))
})

test_that("points scale to a box and back", {
  x <- sobol_points(64, 3, "owen", seed = 9)
  lower <- c(-1, 0, 1e6)
  upper <- c(1, 1e-3, 1e6 + 1)
  box <- qmc_scale(x, lower, upper)
  expect_true(all(sweep(box, 2, lower) >= 0 & sweep(box, 2, upper) <= 0))
  expect_equal(qmc_unscale(box, lower, upper), x, tolerance = 1e-9)
  expect_identical(qmc_scale(x, 0, 1), x)
  expect_error(qmc_scale(x, c(0, 0, 2), c(1, 1, 1)), "`lower` must be below `upper` in every column; in column 3")
  expect_error(qmc_scale(x, c(0, 0), 1), "`lower` must be finite numbers, one or one per column \\(3\\)")
  expect_error(qmc_scale(x, 0, Inf), "`upper` must be finite")
  expect_error(qmc_scale(x * 2, 0, 1), "`x` must hold points in \\[0, 1\\]")
  expect_error(qmc_unscale(box, 0, 1), "`x` must hold points in their bounds")
})

test_that("scaling to a box wider than the largest double stays finite and within it", {
  x <- matrix(c(0, 0.25, 0.5, 1), 4)
  # Exactly lower + u (upper - lower) here, whatever the last bits R's reader
  # gives 1e308 (under valgrind, which has no 80-bit arithmetic, others).
  lower <- -1e308
  y <- qmc_scale(x, lower, -lower)
  expect_identical(y[, 1], c(lower, lower / 2, 0, -lower))
  expect_identical(qmc_unscale(y, lower, -lower), x)
  z <- qmc_scale(sobol_points(256, 2, "owen", seed = 1), c(-.Machine$double.xmax, 0), c(.Machine$double.xmax, 1))
  expect_true(all(is.finite(z)))
  back <- qmc_unscale(z, c(-.Machine$double.xmax, 0), c(.Machine$double.xmax, 1))
  expect_true(all(back >= 0 & back <= 1))
  # A box of ordinary width keeps today's arithmetic, bit for bit.
  u <- sobol_points(64, 2, "owen", seed = 3)
  expect_identical(qmc_scale(u, c(-1, 2), c(1, 7)), cbind(-1 + u[, 1] * 2, 2 + u[, 2] * 5))
})
