# Scrambled points are uniform to the last bit: below the 30 digits of the
# net come random low digits, so replicate means have no floor of bias and
# their spread never collapses to zero; scrambles are keyed by 64 bits.

light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")

test_that("intervals cover linear integrals, whose error bars used to collapse", {
  seeds <- if (light) 1:20 else 1:100
  cover <- c(x = 0, sum = 0)
  for (seed in seeds) {
    one <- qmc_integrate(function(x) x[, 1], 1, 2^10, replicates = 10, seed = seed)
    five <- qmc_integrate(function(x) rowSums(x), 5, 2^10, replicates = 10, seed = seed)
    expect_gt(one$std_error, 0)
    expect_gt(five$std_error, 0)
    cover["x"] <- cover["x"] + (one$conf_int[1] <= 0.5 && 0.5 <= one$conf_int[2])
    cover["sum"] <- cover["sum"] + (five$conf_int[1] <= 2.5 && 2.5 <= five$conf_int[2])
  }
  # 95 expected of 100; 90 or more in all but about 2 % of runs, and the
  # seeds are fixed.
  expect_gte(cover[["x"]], 0.9 * length(seeds))
  expect_gte(cover[["sum"]], 0.9 * length(seeds))
})

test_that("scrambled coordinates have random digits below the net's, and are never 0 or 1", {
  for (mode in c("owen", "faure-tezuka", "owen-faure-tezuka", "digital-shift", "lms",
                 "nested-uniform")) {
    for (set in c("joe-kuo-2003", "joe-kuo-2008")) {
      x <- sobol_points(2^12, 8, mode, seed = 3, directions = set)
      expect_gt(mean(x * 2^30 != floor(x * 2^30)), 0.99)
      expect_true(all(x > 0 & x < 1))
      # Every value is an odd multiple of 2^-53.
      expect_true(all((x * 2^53) %% 2 == 1))
    }
  }
  h <- halton_points(2^12, 8, "digit-permutation", seed = 3)
  expect_true(all(h > 0 & h < 1))
  # Bases so large that the index fills all exact digits still get one more.
  wide <- halton_points(64, 20000, "digit-permutation", seed = 1)[, 19990:20000]
  expect_true(all(wide > 0 & wide < 1))
})

test_that("each scrambled point is unbiased: its mean over scrambles is 1/2", {
  count <- if (light) 500 else 4000
  for (mode in c("owen", "faure-tezuka", "owen-faure-tezuka", "digital-shift", "lms",
                 "nested-uniform")) {
    first <- vapply(seq_len(count), function(s) sobol_points(1, 3, mode, seed = s)[1, ], numeric(3))
    for (j in 1:3) {
      expect_lt(abs(mean(first[j, ]) - 0.5), 4 * sqrt(1 / 12 / count))
      expect_gt(ks.test(first[j, ], "punif")$p.value, 0.001)
    }
  }
})

test_that("the first coordinates of a scramble do not depend on how many there are", {
  for (mode in 1:6) {
    for (set in c("joe-kuo-2003", "joe-kuo-2008")) {
      wide <- sobol_points(64, 40, mode, seed = 9, directions = set)
      expect_identical(sobol_points(64, 7, mode, seed = 9, directions = set), wide[, 1:7],
                       info = paste(mode, set))
    }
  }
  expect_identical(halton_points(64, 3, "digit-permutation", seed = 9),
                   halton_points(64, 40, "digit-permutation", seed = 9)[, 1:3])
})

test_that("replicates never share a scramble key, nor their points", {
  g <- sobol_generator(21201, "owen", seed = 2026, directions = "joe-kuo-2008")
  keys <- vapply(qmc_scrambles(g, 30), function(r) .Call(lodiseq:::C_info, r, "generator")$key, "")
  expect_identical(anyDuplicated(c(keys, .Call(lodiseq:::C_info, g, "generator")$key)), 0L)
  count <- if (light) 1e4 else 1e5
  s <- qmc_scrambles(sobol_generator(2, "owen", seed = 1), count)
  first <- vapply(s, function(r) qmc_draw(r, 1)[1, ], numeric(2))
  expect_identical(anyDuplicated(t(first)), 0L)
  expect_error(qmc_scrambles(s[[3]], 2), "`generator` is itself a scramble \\(replicate 3 of its seed\\)")
  expect_match(format(s[[3]])[4], "seed:        1 \\(scramble 3\\)")
})

test_that("keys survive every serialization format, and a damaged key or seed is refused", {
  seed <- 12345678901234567  # 17 significant digits: a text format keeps 16
  g <- sobol_generator(3, "owen", seed = seed)
  h <- halton_generator(3, "digit-permutation", seed = seed)
  for (format in list(list(ascii = TRUE), list(ascii = TRUE, version = 2), list(xdr = TRUE))) {
    restored <- unserialize(do.call(serialize, c(list(list(g, h), NULL), format)))
    expect_identical(format(restored[[1]]), format(g))
    expect_identical(qmc_draw(restored[[1]], 8), qmc_draw(qmc_clone(g), 8))
    expect_identical(qmc_draw(restored[[2]], 8), qmc_draw(qmc_clone(h), 8))
  }
  file <- tempfile()
  on.exit(unlink(file))
  dput(mget(ls(g), envir = g), file)
  expect_identical(dget(file)$key, g$key)
  for (damage in list(list("key", c(1L, 2L, 3L)), list("key", c(-1L, 0L, 0L, 0L)),
                      list("key", c(65535L, 65535L, 65535L, 65535L)),  # a NaN, no seed
                      list("seed", 5), list("seed", NA_real_), list("replicate", -1L),
                      list("key", NULL))) {
    bad <- qmc_clone(g)
    assign(damage[[1]], damage[[2]], envir = bad)
    expect_error(qmc_draw(bad, 1), "`generator` is damaged: its (key|seed|replicate)",
                 info = paste(damage[[1]], deparse(damage[[2]])))
  }
})

test_that("normal points of the origin are -Inf, with a warning that says what to do", {
  expect_warning(x <- sobol_points(1024, 1, normal = TRUE), class = "lodiseq_infinite_normal")
  expect_identical(mean(x^2), Inf)
  expect_no_warning(y <- sobol_points(1024, 1, "owen", seed = 1, normal = TRUE))
  expect_lt(abs(mean(y^2) - 1), 0.01)
  expect_warning(halton_points(4, 2, normal = TRUE), "Row 1 of these normal points",
                 class = "lodiseq_infinite_normal")
  g <- sobol_generator(2)
  expect_warning(qmc_draw(g, 4, normal = TRUE), "qmc_skip\\(generator, 1\\)")
  expect_no_warning(qmc_draw(qmc_skip(qmc_reset(g), 1), 4, normal = TRUE))
  expect_warning(qmc_mvnorm(sobol_generator(2), 4, c(0, 0), diag(2)), class = "lodiseq_infinite_normal")
  expect_warning(qmc_brownian(halton_generator(3), 4, 1:3), class = "lodiseq_infinite_normal")
  expect_no_warning(qmc_draw(sobol_generator(2, "owen", seed = 1), 4, normal = TRUE))
})

test_that("Faure-Tezuka's scrambling alone is named for what it does", {
  f <- function(x) x[, 1] * x[, 2]
  expect_warning(qmc_integrate(f, 2, 64, replicates = 3, scrambling = "faure-tezuka", seed = 1),
                 class = "lodiseq_weak_randomisation")
  expect_no_warning(qmc_integrate(f, 2, 64, replicates = 3, scrambling = "owen-faure-tezuka", seed = 1))
})
