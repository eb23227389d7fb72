# Every argument is checked before the library is called or a generator
# changes, with an error that names the argument and what is allowed.

snapshot <- function(g) as.list.environment(g, all.names = TRUE, sorted = TRUE)

not_whole <- list(1.5, NA, NA_integer_, NaN, Inf, -Inf, "3", TRUE, c(1, 2), numeric(0),
                  NULL, list(1), 1i)

test_that("dimension must be a whole number in range", {
  for (bad in c(not_whole, list(0, -1, 1112, 2^40))) {
    expect_error(sobol_generator(bad), "`dimension` must be a single whole number from 1 to 1111")
    expect_error(sobol_points(1, bad), "`dimension` must be a single whole number from 1 to 1111")
  }
  for (bad in c(not_whole, list(0, -3, 105097566))) {
    expect_error(halton_generator(bad), "`dimension` must be a single whole number from 1 to 105097565")
    expect_error(halton_points(1, bad), "`dimension` must be a single whole number")
  }
  expect_error(sobol_generator(0), "not 0\\.$")
  expect_error(sobol_generator(c(3, 4)), "not a numeric vector of length 2")
})

test_that("scrambling must name a mode or give its code", {
  for (bad in list("random", "Owen", NA, NA_character_, 7, -1, 1.5, TRUE, c("owen", "none"),
                   character(0), NULL)) {
    expect_error(sobol_generator(2, bad), "`scrambling` must be one of \"none\", \"owen\"")
    expect_error(sobol_points(1, 2, bad), "`scrambling` must be one of")
  }
})

test_that("seed must be a whole number, and only for a scrambled sequence", {
  for (bad in c(list(1.5, NA, NA_real_, "1", Inf, -Inf, NaN, c(1, 2), TRUE, 1i), list(numeric(0)))) {
    expect_error(sobol_generator(2, "owen", seed = bad),
                 "`seed` must be a single whole number, or NULL for one drawn from R's generator")
    expect_error(sobol_points(1, 2, "owen", seed = bad), "`seed` must be")
  }
  for (good in list(0, -1, 2^31, -2^62, 1e300, 7L)) {
    expect_s3_class(sobol_generator(2, "owen", seed = good), "lodiseq_sobol")
  }
  expect_error(sobol_generator(2, seed = 1),
               "`seed` is given, but an unscrambled sequence \\(scrambling \"none\"\\) takes no seed")
  expect_error(sobol_points(1, 2, 0, seed = 1), "takes no seed")
})

test_that("n must be a non-negative whole number within what is left", {
  for (bad in c(not_whole, list(-1, 2^31))) {
    for (g in list(sobol_generator(2), halton_generator(2))) {
      expect_error(qmc_draw(g, bad), "`n` must be a single whole number from 0 to 2147483647")
    }
    expect_error(sobol_points(bad, 2), "`n` must be")
    expect_error(halton_points(bad, 2), "`n` must be")
  }
  # A skip goes as far as the longest sequence, 2^53 points.
  for (bad in c(not_whole, list(-1, 2^53 + 2))) {
    expect_error(qmc_skip(sobol_generator(2), bad),
                 "`n` must be a single whole number from 0 to 9007199254740992")
  }
  # The 30-digit scrambles of version 3.0.0 hold 2^30 points.
  g <- sobol_generator(1, "owen", seed = 1)
  qmc_skip(g, 1)
  expect_error(qmc_draw(g, 1073741824),
               "`n` is 1073741824 but the generator has only 1073741823 points left")
  expect_error(sobol_points(1073741825, 1, "owen", seed = 1),
               "`n` must be a single whole number from 0 to 1073741824")
  expect_error(qmc_skip(qmc_skip(sobol_generator(1), 1), 2^53), "only 9007199254740991 points left")
  expect_error(qmc_skip(halton_generator(1), 2147483649), "only 2147483648 points left")
  expect_error(halton_points(2147483647, 105097565), "longer than R's longest vector")
})

test_that("normal must be TRUE or FALSE", {
  for (bad in list(NA, "yes", 1, 0, c(TRUE, FALSE), NULL, logical(0))) {
    expect_error(qmc_draw(sobol_generator(2), 1, normal = bad), "`normal` must be TRUE or FALSE")
    expect_error(sobol_points(1, 2, normal = bad), "`normal` must be TRUE or FALSE")
    expect_error(halton_points(1, 2, normal = bad), "`normal` must be TRUE or FALSE")
  }
})

test_that("generator must be a generator", {
  for (bad in list(NULL, 1, "sobol", list(kind = "sobol"), new.env(),
                   structure(list(), class = "lodiseq_generator"))) {
    for (f in list(qmc_draw, qmc_skip)) expect_error(f(bad, 1), "`generator` must be a generator")
    expect_error(qmc_clone(bad), "`generator` must be a generator")
    expect_error(qmc_position(bad), "`generator` must be a generator")
    expect_error(qmc_reset(bad), "`generator` must be a generator")
  }
})

tamperings <- list(
  sobol = list(
    dimension_type = list("dimension", 3), dimension = list("dimension", 1112L),
    dimension_zero = list("dimension", 0L), scrambling = list("scrambling", 7L),
    dimension_factor = list("dimension", factor("c", levels = c("a", "b", "c"))),
    seed = list("seed", "1"), seed_length = list("seed", c(1, 2)),
    state_type = list("state", "1"), state_fraction = list("state", 1.5),
    state_length = list("state", c(0L, 1L)), state_na = list("state", NA_integer_),
    state_negative = list("state", -1L), state_beyond = list("state", 1073741825L),
    directions_type = list("directions", as.double(1:90)),
    directions_length = list("directions", 1:60), directions_na = list("directions", c(NA, 2:90)),
    directions_range = list("directions", c(-1L, 2:90)), start_length = list("start", 1:2),
    start_range = list("start", c(1L, 2L, 1073741824L)), missing = list("directions", NULL),
    # Replicates are numbered up to 10^6: no call makes a larger one.
    replicate_beyond = list("replicate", 2147483647L), replicate_next = list("replicate", 1000001L)),
  halton = list(
    dimension = list("dimension", 0L), dimension_type = list("dimension", 3),
    dimension_wide = list("dimension", 105097566L), state_type = list("state", 1),
    state_na = list("state", NA_integer_), state_below = list("state", -2L),
    state_length = list("state", c(1L, 2L)), missing = list("state", NULL)))

test_that("a tampered generator is refused, never passed to the library", {
  for (kind in names(tamperings)) {
    for (name in names(tamperings[[kind]])) {
      change <- tamperings[[kind]][[name]]
      g <- if (kind == "sobol") sobol_generator(3, "owen", seed = 1) else halton_generator(3)
      if (is.null(change[[2]])) rm(list = change[[1]], envir = g) else assign(change[[1]], change[[2]], g)
      for (call in list(function() qmc_draw(g, 5), function() qmc_skip(g, 5),
                        function() qmc_position(g), function() format(g),
                        function() qmc_reset(g))) {
        expect_error(call(), "`(generator|x)` (is damaged|must be a generator)", info = paste(kind, name))
      }
    }
  }
})

test_that("scrambles are made up to a bound, refused beyond it before any memory is taken", {
  g <- sobol_generator(2, "owen", seed = 1)
  expect_length(qmc_scrambles(g, 3), 3L)
  expect_error(qmc_scrambles(g, 1e7), "`count` must be a single whole number from 1 to 100000 \\(at most")
  expect_error(qmc_scrambles(g, 100001), "qmc_integrate\\(\\) and qmc_replicate\\(\\) make theirs one at a time")
  # The last replicate a call makes is a generator that restores.
  last <- .Call(lodiseq:::C_scramble, g, 1e6)
  expect_identical(qmc_draw(unserialize(serialize(last, NULL)), 4), qmc_draw(qmc_clone(last), 4))
  expect_error(.Call(lodiseq:::C_scramble, g, 1e6 + 1), "`replicate` must be a single whole number from 0 to 1000000")
})

test_that("a refused call changes nothing in the generator", {
  for (g in list(sobol_generator(3, "owen-faure-tezuka", seed = 8), halton_generator(3),
                 lattice_generator(3, "random", seed = 8, periodise = "tent"))) {
    suppressWarnings(qmc_draw(g, 8, normal = TRUE))  # Halton's origin: -Inf
    before <- snapshot(g)
    expect_error(qmc_draw(g, -1))
    expect_error(qmc_draw(g, 5, normal = NA))
    expect_error(qmc_draw(g, 3e9))
    expect_error(qmc_skip(g, 2^40))
    expect_identical(snapshot(g), before)
  }
  set.seed(3)
  rng <- .Random.seed
  expect_error(sobol_generator(0, "owen"))
  expect_error(sobol_points(-1, 2, "owen"))
  expect_identical(.Random.seed, rng)
})

test_that("messages describe what was given in plain words", {
  describe <- lodiseq:::describe
  cases <- list(
    list(1:3, "an integer vector of length 3"),
    list(c(1, 2), "a numeric vector of length 2"),
    list(matrix(1:4, 2), "an integer 2 x 2 matrix"),
    list(matrix(0.5, 3, 1), "a numeric 3 x 1 matrix"),
    list(list(1, 2), "a list of length 2"),
    list(factor(c("a", "b")), "a factor of length 2"),
    list(factor("a"), "an object of class factor"),
    list(seq_len(2^31), "a numeric vector of length 2147483648"),
    list(character(0), "a character vector of length 0"),
    list(1i, "0+1i"),
    list(as.raw(1), "as.raw(0x01)"),
    list("owen", "\"owen\""),
    list(NA, "NA"))
  for (case in cases) expect_identical(describe(case[[1]]), case[[2]])
  expect_error(sobol_generator(seq_len(2^31)), "not a numeric vector of length 2147483648")
})
