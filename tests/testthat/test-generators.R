test_that("a Sobol generator draws the known points and continues", {
  g <- sobol_generator(3)
  expect_identical(qmc_position(g), 1)
  expect_identical(qmc_draw(g, 5), eight_points[1:5, ])
  expect_identical(qmc_draw(g, 3), eight_points[6:8, ])
  expect_identical(qmc_position(g), 9)
  expect_identical(qmc_draw(g, 0), matrix(numeric(0), 0, 3))
  expect_identical(qmc_position(g), 9)
})

test_that("a generator holds its sequence as integers only", {
  g <- sobol_generator(3, "owen", seed = 4711)
  expect_identical(g$start, c(327768186L, 1011066087L, 335751854L))
  expect_identical(g$state, c(0L, g$start))  # the counter, then the running point
  expect_type(g$directions, "integer")
  expect_length(g$directions, 90L)
  qmc_draw(g, 1)
  expect_identical(g$state, c(1L, 955364252L, 145071849L, 1065154552L))
  h <- halton_generator(4)
  expect_identical(sort(ls(h)), c("dimension", "state"))
  expect_identical(h$state, 0L)  # the index before the next point
})

test_that("scramblings are chosen by name or code and reproduce from the seed", {
  first <- list(owen = c(955364252, 145071849, 1065154552),
                "faure-tezuka" = c(931570802, 851874290, 561791690),
                "owen-faure-tezuka" = c(981222047, 419063394, 911164811))
  for (mode in names(first)) {
    by_name <- qmc_draw(sobol_generator(3, mode, seed = 4711), 1)
    by_code <- qmc_draw(sobol_generator(3, match(mode, names(first)), seed = 4711), 1)
    expect_identical(as.vector(by_name) * 2^30, first[[mode]])
    expect_identical(by_code, by_name)
  }
  expect_identical(qmc_draw(sobol_generator(3, 0), 8), eight_points)
})

test_that("seed = NULL takes the seed from R's generator, so set.seed() reproduces", {
  set.seed(42)
  a <- sobol_generator(4, "owen-faure-tezuka")
  set.seed(42)
  b <- sobol_generator(4, "owen-faure-tezuka")
  expect_identical(a$seed, b$seed)
  expect_identical(qmc_draw(a, 16), qmc_draw(b, 16))
  expect_true(a$seed >= 1 && a$seed <= 2147483646)
  # The unscrambled sequence needs no seed and leaves R's generator alone.
  set.seed(42)
  before <- .Random.seed
  plain <- sobol_generator(4)
  expect_identical(.Random.seed, before)
  expect_true(is.na(plain$seed))
})

test_that("the most negative 32-bit seed is accepted", {
  g <- sobol_generator(2, "owen", seed = -2147483648)
  # Its stream is that of 2147483646, the same residue.
  expect_identical(qmc_draw(g, 4), qmc_draw(sobol_generator(2, "owen", 2147483646), 4))
  expect_match(format(g), "-2147483648", all = FALSE)
})

test_that("qmc_reset goes back to the first point with the same seed", {
  g <- sobol_generator(5, "faure-tezuka", seed = 99)
  first <- qmc_draw(g, 10)
  qmc_draw(g, 7, normal = TRUE)
  expect_identical(qmc_reset(g), g)
  expect_identical(qmc_position(g), 1)
  expect_identical(qmc_draw(g, 10), first)
  h <- halton_generator(3)
  first <- qmc_draw(h, 5)
  qmc_reset(h)
  expect_identical(qmc_draw(h, 5), first)
})

test_that("Halton generators draw the known points", {
  h <- halton_generator(2)
  expect_identical(qmc_draw(h, 3), matrix(c(0.5, 0.25, 0.75,
                                            0.3333333333333333, 0.6666666666666666,
                                            0.1111111111111111), 3))
  expect_identical(qmc_position(h), 4)
  expect_identical(qmc_draw(halton_generator(2), 3, normal = TRUE),
                   matrix(c(0, -0.6744897698595307, 0.6744897698595307,
                            -0x1.b910962c0f158p-2, 0.4307273353949954, -1.220640359409736), 3))
})

test_that("the normal transform's clamp is carried in the Sobol state", {
  g <- sobol_generator(1)
  qmc_draw(g, 699049, normal = TRUE)
  expect_identical(qmc_draw(g, 1, normal = TRUE), matrix(4.753424330389858))
  # The bound 0.999999 continues as the integer a step truncates it to.
  expect_identical(g$state, c(699050L, 1073740750L))
  expect_identical(qmc_draw(g, 1), matrix(536869838 / 2^30))
  u <- sobol_generator(1)
  qmc_draw(u, 699050)
  expect_identical(qmc_draw(u, 1), matrix(536869888 / 2^30))
})

test_that("draws in blocks equal one draw, across the internal block size", {
  for (d in c(1, 7, 1111)) {
    whole <- qmc_draw(sobol_generator(d, "owen", seed = 1), 3000)
    g <- sobol_generator(d, "owen", seed = 1)
    parts <- rbind(qmc_draw(g, 1), qmc_draw(g, 1500), qmc_draw(g, 1499))
    expect_identical(parts, whole)
    h <- halton_generator(d)
    expect_identical(rbind(qmc_draw(h, 2999), qmc_draw(h, 1)),
                     qmc_draw(halton_generator(d), 3000))
  }
})

test_that("generators print what they are and where they stand", {
  g <- sobol_generator(3, "owen", seed = 4711)
  qmc_draw(g, 10)
  expect_identical(format(g), c(
    "<lodiseq Sobol generator>",
    "  dimension:   3",
    "  scrambling:  owen",
    "  seed:        4711",
    "  next index:  11",
    "  points left: 1,073,741,813"))
  expect_output(printed <- print(g), "scrambling:  owen")
  expect_identical(printed, g)
  h <- halton_generator(10)
  expect_identical(format(h)[3], "  bases:       2, 3, 5, 7, 11, ..., 29")
  expect_identical(format(h)[7], "  points left: 2,147,483,647")
})

test_that("generators survive saveRDS and a fresh R session", {
  g <- sobol_generator(6, "owen-faure-tezuka", seed = 123)
  qmc_draw(g, 100, normal = TRUE)
  h <- halton_generator(4)
  qmc_draw(h, 50)
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(list(g, h), file)
  expected <- list(qmc_draw(g, 20, normal = TRUE), qmc_draw(h, 20))
  restored <- readRDS(file)
  expect_identical(list(qmc_draw(restored[[1]], 20, normal = TRUE),
                        qmc_draw(restored[[2]], 20)), expected)
  skip_if_not_installed("callr")
  in_new_session <- callr::r(function(file) {
    saved <- readRDS(file)
    list(lodiseq::qmc_draw(saved[[1]], 20, normal = TRUE), lodiseq::qmc_draw(saved[[2]], 20))
  }, list(file = file), libpath = .libPaths())
  expect_identical(in_new_session, expected)
})

test_that("lodiseq_version asks the library", {
  expect_identical(lodiseq_version(), "1.0.0")
})

test_that("qmc_clone makes an independent copy at the same position", {
  for (g in list(sobol_generator(4, "owen", seed = 3), halton_generator(4))) {
    qmc_draw(g, 5)
    alias <- g
    copy <- qmc_clone(g)
    expect_identical(class(copy), class(g))
    expect_identical(qmc_position(copy), 6)
    expect_identical(qmc_draw(copy, 3), qmc_draw(g, 3))
    qmc_draw(copy, 10)
    expect_identical(qmc_position(g), 9)
    expect_identical(qmc_position(alias), 9)  # an assignment is no copy
  }
})
