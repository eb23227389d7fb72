# R code that runs while a call works on a generator: warning handlers run
# before the call reads what it then uses, so whatever they do to the
# generator is what the call continues from; nothing is written back over
# it, and nothing the call reads can be freed under it.

muffled <- function(expr, handler) {
  withCallingHandlers(expr, lodiseq_unbalanced_draw = function(w) {
    handler()
    invokeRestart("muffleWarning")
  })
}

test_that("a handler that replaces a generator's vectors and collects garbage is seen, not freed", {
  for (d in c(1111, 21201)) {
    set <- if (d > 1111) "joe-kuo-2008" else "joe-kuo-2003"
    g <- sobol_generator(d, "owen", seed = 1, directions = set)
    other <- sobol_generator(d, "owen", seed = 2, directions = set)
    got <- muffled(qmc_draw(g, 3), function() {
      # The scramble of another seed, in new vectors, the old ones freed.
      rm("seed", "key", envir = g)
      assign("seed", other$seed + 0, envir = g)
      assign("key", other$key + 0L, envir = g)
      invisible(gc())
      junk <- lapply(1:50, function(i) rep(-1L, d * 30))
    })
    # The draw continues from the generator as the handler left it.
    expect_identical(got, suppressWarnings(qmc_draw(other, 3)), info = d)
    expect_identical(qmc_position(g), 4)
  }
})

test_that("a handler that draws from or moves the generator keeps what it did", {
  whole <- suppressWarnings(sobol_points(1040, 4, "owen", seed = 1))
  g <- sobol_generator(4, "owen", seed = 1)
  inner <- NULL
  got <- muffled(qmc_draw(g, 3), function() inner <<- suppressWarnings(qmc_draw(g, 5)))
  expect_identical(rbind(inner, got), whole[1:8, ])
  expect_identical(qmc_position(g), 9)
  g <- sobol_generator(4, "owen", seed = 1)
  got <- muffled(qmc_draw(g, 3), function() qmc_skip(g, 1000))
  expect_identical(got, whole[1001:1003, ])
  expect_identical(qmc_position(g), 1004)
  g <- sobol_generator(4, "owen", seed = 1)
  got <- muffled(qmc_draw(g, 3), function() qmc_reset(qmc_skip(g, 7)))
  expect_identical(got, whole[1:3, ])
})

test_that("a handler that stops the draw, or a warning made an error, changes nothing", {
  g <- sobol_generator(4, "owen", seed = 1)
  qmc_draw(g, 4)
  before <- qmc_clone(g)
  expect_error(withCallingHandlers(qmc_draw(g, 3), lodiseq_unbalanced_draw = function(w) stop("no")),
               "no")
  expect_identical(g$state, before$state)
  old <- options(warn = 2)
  on.exit(options(old))
  expect_error(qmc_draw(g, 3), "nets only in blocks")
  expect_error(sobol_points(3, 2, "owen", seed = 1), "nets only in blocks")
  expect_identical(g$state, before$state)
})

test_that("an integrand that draws from another generator does not disturb the replicates", {
  g <- halton_generator(2)
  f <- function(x) {
    qmc_draw(g, 1)
    x[, 1] * x[, 2]
  }
  r <- qmc_integrate(f, 2, 64, replicates = 3, seed = 1)
  expect_identical(r$replicate_values,
                   qmc_integrate(function(x) x[, 1] * x[, 2], 2, 64, replicates = 3, seed = 1)$replicate_values)
  expect_identical(qmc_position(g), 4)
})
