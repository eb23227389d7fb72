# Higher-order nets: interlaced Sobol points of order 2 and 3, their
# definition in exact integers, their limits, their randomisations, and
# their place in qmc_integrate().

light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")

# The interlacing of order-1 points (d x order coordinates, unscrambled:
# every digit of theirs a double holds exactly), digit by digit, to the
# first 53 digits, as order-1 points are rounded.
interlaced <- function(x, order) {
  d <- ncol(x) / order
  digit <- function(v, u) floor(v * 2^(u + 1)) %% 2  # digit u, from 0
  vapply(seq_len(d), function(j) {
    value <- numeric(nrow(x))
    for (t in 0:52) {
      input <- x[, (j - 1) * order + t %% order + 1]
      value <- value + digit(input, t %/% order) * 2^-(t + 1)
    }
    value
  }, numeric(nrow(x)))
}

test_that("unscrambled points of order 2 and 3 are the interlacing of Sobol points", {
  for (set in c("joe-kuo-2003", "joe-kuo-2008")) {
    for (order in 2:3) {
      for (d in c(1, 2, 7)) {
        n <- if (light) 2^10 else 2^16
        plain <- sobol_points(n, d * order, directions = set)
        x <- sobol_points(n, d, directions = set, order = order)
        expect_identical(x, matrix(interlaced(plain, order), n, d),
                         label = paste(set, "order", order, "d", d))
        # And far along: after a skip, from the generator.
        g <- sobol_generator(d, directions = set, order = order)
        h <- sobol_generator(d * order, directions = set)
        for (skip in c(3, 2^20 - 5)) {
          qmc_skip(qmc_reset(g), skip)
          qmc_skip(qmc_reset(h), skip)
          expect_identical(qmc_draw(g, 37), matrix(interlaced(qmc_draw(h, 37), order), 37, d),
                           label = paste(set, "order", order, "d", d, "skip", skip))
        }
      }
    }
  }
})

test_that("the digits limit a net of higher order, and the messages say so", {
  g <- sobol_generator(2, "nested-uniform", seed = 1, order = 3)
  qmc_skip(g, 2^21 - 1)
  expect_identical(dim(qmc_draw(g, 1)), c(1L, 2L))
  expect_error(qmc_draw(g, 1),
               "only 0 points left \\(a net of order 3 holds 2\\^21 points: 2\\^m points take 3m of its 64 digits\\)")
  expect_error(qmc_skip(sobol_generator(1, order = 3), 2^21 + 1), "a net of order 3 holds 2\\^21 points")
  expect_error(qmc_skip(sobol_generator(1, order = 2), 2^32 + 1), "a net of order 2 holds 2\\^32 points")
  expect_error(sobol_generator(7068, directions = "joe-kuo-2008", order = 3),
               "`dimension` must be a single whole number from 1 to 7067 \\(a net of order 3 takes 3 of the 21201 coordinates")
  expect_identical(dim(sobol_points(2, 7067, directions = "joe-kuo-2008", order = 3)), c(2L, 7067L))
  expect_error(sobol_generator(371, order = 3), "from 1 to 370")
  expect_error(sobol_generator(2, order = 4), "`order` must be a single whole number from 1 to 3")
  for (mode in c("owen", "faure-tezuka", "owen-faure-tezuka")) {
    expect_error(sobol_generator(2, mode, seed = 1, order = 2),
                 sprintf("`scrambling` \"%s\" scrambles 30 digits, too few to interlace", mode))
  }
  expect_error(qmc_integrate(function(x) x[, 1], 2, 2^22, order = 3, seed = 1),
               "`n` must be a single whole number from 1 to 2097152")
  expect_error(qmc_integrate(function(x) x[, 1], 2, 64, sequence = "halton", order = 2, seed = 1),
               "`order` interlaces Sobol points")
})

test_that("scrambled nets of higher order are unbiased and print their order", {
  f <- function(x) apply(x + 0.5, 1, prod)
  seeds <- if (light) 1:30 else 1:100
  for (order in 2:3) {
    for (mode in c("nested-uniform", "lms")) {
      estimates <- vapply(seeds, function(s) {
        mean(f(sobol_points(1024, 3, mode, seed = s, directions = "joe-kuo-2008", order = order)))
      }, 1)
      expect_lt(abs(mean(estimates) - 1), 4 * sd(estimates) / sqrt(length(seeds)),
                label = paste(mode, "order", order))
    }
  }
  x <- sobol_points(2^12, 2, "nested-uniform", seed = 3, order = 2)
  expect_true(all(x > 0 & x < 1) && all((x * 2^53) %% 2 == 1))
  expect_match(format(sobol_generator(2, "lms", seed = 1, order = 2)), "order: +2 \\(interlaced\\)",
               all = FALSE)
})

test_that("qmc_integrate() takes an order, doubles it to a tolerance and records it", {
  # A smooth product with integral 1 in 2 dimensions.
  f <- function(x) (1 + (exp(x[, 1]) - exp(1) + 1)) * (1 + (exp(x[, 2]) - exp(1) + 1) / 4)
  r <- qmc_integrate(f, 2, 2^6, abs_tol = 1e-7, order = 2, seed = 1, replicates = 10)
  expect_identical(r$settings$order, 2L)
  expect_true(all(diff(log2(r$stages$n)) == 1))
  expect_lt(abs(r$estimate - 1), 1e-6)
  expect_match(format(r)[3], "(nested-uniform, joe-kuo-2003, order 2)", fixed = TRUE)
  # Replicates by hand, and a refusal of another order.
  parts <- lapply(1:3, function(i) qmc_replicate(f, 2, 256, replicate = i, seed = 4, order = 3))
  expect_identical(qmc_combine(parts), qmc_integrate(f, 2, 256, replicates = 3, seed = 4, order = 3))
  other <- qmc_replicate(f, 2, 256, replicate = 3, seed = 4, order = 2)
  expect_error(qmc_combine(c(parts[1:2], list(other))), "differs from replicate 1 in its order")
})
