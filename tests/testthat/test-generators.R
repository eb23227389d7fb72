# The first nine unscrambled Sobol points in three dimensions: index 0 is the
# origin, then the library's first eight points.
nine_points <- rbind(c(0, 0, 0), eight_points)

test_that("a Sobol generator starts at index 0 and continues", {
  g <- sobol_generator(3)
  expect_identical(qmc_position(g), 1)
  expect_identical(qmc_draw(g, 5), nine_points[1:5, ])
  expect_identical(qmc_draw(g, 4), nine_points[6:9, ])
  expect_identical(qmc_position(g), 10)
  expect_identical(qmc_draw(g, 0), matrix(numeric(0), 0, 3))
  expect_identical(qmc_position(g), 10)
  expect_identical(sobol_points(9, 3), nine_points)
})

test_that("a generator holds only whole numbers: what its sequence is built from", {
  g <- sobol_generator(3, "owen", seed = 4711)
  expect_identical(sort(ls(g)), c("dimension", "direction_set", "directions", "key", "low",
                                  "order", "replicate", "scrambling", "seed", "start", "state"))
  # The sequence is built from these when it is drawn from: no integers of
  # it are held.
  for (field in c("directions", "start", "low")) expect_null(g[[field]])
  expect_identical(g$dimension, 3L)
  expect_identical(g$scrambling, 1L)
  expect_identical(g$state, 0)  # the index of the next point
  # The seed's 64 bits, in four integers of 16.
  expect_identical(g$key, c(16562L, 26368L, 0L, 0L))  # 4711 is 0x40B2670000000000
  expect_identical(g$replicate, 0L)
  qmc_draw(g, 1)
  expect_identical(g$state, 1)
  h <- halton_generator(4)
  expect_identical(sort(ls(h)), c("dimension", "key", "replicate", "scrambling", "seed", "state"))
  expect_identical(h$state, -1L)  # the index before the next point
  expect_null(h$key)
})

test_that("scrambled draws are the points of the generator's sequence, by name or code", {
  names <- c("owen", "faure-tezuka", "owen-faure-tezuka", "digital-shift", "lms", "nested-uniform")
  for (mode in 1:6) {
    by_name <- qmc_draw(sobol_generator(7, names[mode], seed = 4711), 8)
    g <- sobol_generator(7, mode, seed = 4711)
    expect_identical(by_name, qmc_draw(g, 8))
    if (mode != 6) expect_identical(by_name, sobol_from_integers(g, 8))
  }
  expect_identical(qmc_draw(sobol_generator(3, 0), 9), nine_points)
})

test_that("seeds key 64-bit scrambles: known keys, and no seed turns scrambling off", {
  # The scramble key of a seed: SplitMix64's output function twice on the
  # seed's bits, as computed independently (in Python, on 64-bit words). The
  # seed 1e300 is written in hexadecimal, which R reads exactly everywhere.
  seeds <- c(0, 1, 2, 4711, -1, 2^53, -2^62, 0x1.7e43c8800759cp+996)
  keys <- vapply(seeds, function(s) .Call(lodiseq:::C_info, sobol_generator(2, "owen", seed = s),
                                          "generator")$key, "")
  expect_identical(keys, c("a706dd2f4d197e6f", "8d7f80c24f80511e", "bef149404c014d94",
                           "f65182f8e622372e", "733f4050f80a0082", "e89fb38db7f9372c",
                           "32e14c2c3833408f", "820c7a938e292a87"))
  # Replicate r: the seed's mixed bits plus r golden-ratio increments, mixed.
  replicates <- qmc_scrambles(halton_generator(2, "digit-permutation", seed = 1), 2)
  expect_identical(vapply(replicates, function(r) .Call(lodiseq:::C_info, r, "generator")$key, ""),
                   c("cfda40c8f66ec150", "ef77d7dc246f9d41"))
  plain <- sobol_points(4, 2)
  for (seed in c(0, 2147483647, -2147483647, 2^31, -1e300, .Machine$double.xmax)) {
    scrambled <- sobol_points(4, 2, "owen", seed = seed)
    expect_false(identical(scrambled, plain), info = format(seed))
  }
  expect_false(identical(sobol_points(4, 2, "owen", 1), sobol_points(4, 2, "owen", 2)))
  expect_identical(sobol_points(4, 2, "owen", 1L), sobol_points(4, 2, "owen", 1))
  expect_identical(sobol_points(4, 2, "owen", -0), sobol_points(4, 2, "owen", 0))
})

test_that("seed = NULL takes the seed from R's generator, so set.seed() reproduces", {
  set.seed(42)
  a <- sobol_generator(4, "owen-faure-tezuka")
  set.seed(42)
  b <- sobol_generator(4, "owen-faure-tezuka")
  expect_identical(a$seed, b$seed)
  expect_identical(qmc_draw(a, 16), qmc_draw(b, 16))
  expect_true(a$seed >= 1 && a$seed <= 2147483646)
  expect_identical(qmc_draw(sobol_generator(4, "owen-faure-tezuka", seed = a$seed), 16),
                   qmc_draw(qmc_reset(a), 16))
  # The unscrambled sequence needs no seed and leaves R's generator alone.
  set.seed(42)
  before <- .Random.seed
  plain <- sobol_generator(4)
  expect_identical(.Random.seed, before)
  expect_true(is.na(plain$seed))
})

test_that("qmc_reset goes back to index 0 with the same seed", {
  g <- sobol_generator(5, "faure-tezuka", seed = 99)
  first <- qmc_draw(g, 8)
  qmc_draw(g, 8, normal = TRUE)
  expect_identical(qmc_reset(g), g)
  expect_identical(qmc_position(g), 1)
  expect_identical(qmc_draw(g, 8), first)
  h <- halton_generator(3)
  first <- qmc_draw(h, 5)
  qmc_reset(h)
  expect_identical(qmc_draw(h, 5), first)
})

test_that("Halton generators start at index 0 and draw the known points", {
  h <- halton_generator(2)
  expect_identical(qmc_draw(h, 4), matrix(c(0, 0.5, 0.25, 0.75,
                                            0, 0.3333333333333333, 0.6666666666666666,
                                            0.1111111111111111), 4))
  expect_identical(qmc_position(h), 5)
  expect_identical(halton_points(4, 2), matrix(c(0, 0.5, 0.25, 0.75, 0, 0.3333333333333333,
                                                 0.6666666666666666, 0.1111111111111111), 4))
})

test_that("normal points are the quantiles of the uniform points, whatever came before", {
  # No state is fed back: blocks, skips and clones give the same values.
  for (make in list(function() sobol_generator(64, "owen", seed = 3),
                    function() sobol_generator(1), function() halton_generator(9))) {
    # An unscrambled sequence's origin is -Inf, with a warning.
    whole <- suppressWarnings(qmc_draw(make(), 4096, normal = TRUE))
    g <- make()
    parts <- rbind(suppressWarnings(qmc_draw(g, 1024, normal = TRUE)), qmc_draw(g, 1024),
                   qmc_draw(g, 2048, normal = TRUE))
    rows <- c(1:1024, 2049:4096)
    expect_identical(parts[rows, , drop = FALSE], whole[rows, , drop = FALSE])
    u <- make()
    qmc_skip(u, 1024)
    expect_identical(qmc_draw(u, 1024, normal = TRUE), whole[1025:2048, , drop = FALSE])
    uniform <- qmc_draw(make(), 4096)
    expect_true(close_to_qnorm(whole, uniform))
  }
  # Exactly antisymmetric, and the origin's quantile -Inf, as qnorm(0).
  one_d <- suppressWarnings(sobol_points(2^12, 1, normal = TRUE))
  uniform <- sobol_points(2^12, 1)
  mirror <- match(1 - uniform[-1], uniform)
  expect_identical(one_d[mirror], -one_d[-1])
  expect_identical(one_d[1], -Inf)
  expect_identical(suppressWarnings(halton_points(1, 3, normal = TRUE)), matrix(-Inf, 1, 3))
})

test_that("draws in blocks equal one draw, across the internal tile size", {
  for (d in c(1, 7, 1111)) {
    whole <- qmc_draw(sobol_generator(d, "owen", seed = 1), 8192)
    g <- sobol_generator(d, "owen", seed = 1)
    parts <- suppressWarnings(rbind(qmc_draw(g, 1), qmc_draw(g, 4500), qmc_draw(g, 3691)))
    expect_identical(parts, whole)
    h <- halton_generator(d)
    expect_identical(rbind(qmc_draw(h, 2999), qmc_draw(h, 1)), qmc_draw(halton_generator(d), 3000))
  }
})

test_that("a scrambled draw that is not a block of a net warns, with a class", {
  g <- sobol_generator(3, "owen", seed = 1)
  expect_warning(qmc_draw(g, 3), class = "lodiseq_unbalanced_draw")
  expect_warning(qmc_draw(g, 4), "starts at index 3, not at a multiple of 4",
                 class = "lodiseq_unbalanced_draw")
  qmc_reset(g)
  expect_no_warning(qmc_draw(g, 1))
  expect_no_warning(qmc_draw(g, 1))
  expect_no_warning(qmc_draw(g, 2))
  expect_no_warning(qmc_draw(g, 4))
  expect_warning(sobol_points(100, 2, "owen", seed = 1), "not a power of two")
  expect_no_warning(sobol_points(100, 2))  # unscrambled: no randomised nets to keep
  expect_no_warning(qmc_draw(halton_generator(2), 100))
  # Muffled, the draw goes on as usual.
  muffled <- withCallingHandlers(sobol_points(3, 2, "owen", seed = 1),
                                 lodiseq_unbalanced_draw = function(w) invokeRestart("muffleWarning"))
  expect_identical(muffled, sobol_points(4, 2, "owen", seed = 1)[1:3, ])
})

test_that("generators print what they are and where they stand", {
  g <- sobol_generator(3, "owen", seed = 4711)
  qmc_draw(g, 8)
  expect_identical(format(g), c(
    "<lodiseq Sobol generator>",
    "  dimension:   3",
    "  scrambling:  owen",
    "  seed:        4711",
    "  directions:  joe-kuo-2003",
    "  position:    9 (next index 8)",
    "  points left: 1,073,741,816"))
  expect_output(printed <- print(g), "scrambling:  owen")
  expect_identical(printed, g)
  expect_match(format(sobol_generator(2, "owen", seed = 2^60))[4], "1152921504606846976")
  h <- halton_generator(10)
  expect_identical(format(h)[3], "  bases:       2, 3, 5, 7, 11, ..., 29")
  expect_identical(format(h)[7], "  points left: 2,147,483,648")
  expect_identical(format(sobol_generator(3, directions = "joe-kuo-2008"))[5],
                   "  directions:  joe-kuo-2008")
})

test_that("generators survive saveRDS and a fresh R session", {
  g <- sobol_generator(6, "owen-faure-tezuka", seed = 123)
  qmc_draw(g, 128, normal = TRUE)
  h <- halton_generator(4)
  qmc_draw(h, 50)
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(list(g, h), file)
  expected <- list(qmc_draw(g, 32, normal = TRUE), qmc_draw(h, 20))
  restored <- readRDS(file)
  expect_identical(list(qmc_draw(restored[[1]], 32, normal = TRUE),
                        qmc_draw(restored[[2]], 20)), expected)
  skip_if_not_installed("callr")
  in_new_session <- callr::r(function(file) {
    saved <- readRDS(file)
    list(lodiseq::qmc_draw(saved[[1]], 32, normal = TRUE), lodiseq::qmc_draw(saved[[2]], 20))
  }, list(file = file), libpath = .libPaths())
  expect_identical(in_new_session, expected)
})

test_that("lodiseq_version asks the library", {
  expect_identical(lodiseq_version(), "1.0.0")
})

test_that("qmc_clone makes an independent copy at the same position", {
  for (g in list(sobol_generator(4, "owen", seed = 3), halton_generator(4))) {
    qmc_draw(g, 4)
    alias <- g
    copy <- qmc_clone(g)
    expect_identical(class(copy), class(g))
    expect_identical(qmc_position(copy), 5)
    expect_identical(qmc_draw(copy, 4), qmc_draw(g, 4))
    qmc_draw(copy, 8)
    expect_identical(qmc_position(g), 9)
    expect_identical(qmc_position(alias), 9)  # an assignment is no copy
  }
})
