test_that("split blocks are one sequential draw, and nets when aligned", {
  for (g in list(sobol_generator(6, "owen-faure-tezuka", seed = 5),
                 sobol_generator(3, "lms", seed = 5, order = 3), halton_generator(4),
                 halton_generator(4, "digit-permutation", seed = 2),
                 lattice_generator(4, "random", seed = 2))) {
    qmc_draw(g, 512)
    before <- g$state
    parts <- qmc_split(g, blocks = 4, size = 512)
    expect_identical(g$state, before)  # the generator stays where it was
    # From a multiple of the block size, every block is a net: no warning.
    blocks <- expect_no_warning(lapply(parts, qmc_draw, n = 512))
    expect_identical(do.call(rbind, blocks), suppressWarnings(qmc_draw(qmc_clone(g), 2048)))
  }
  g <- sobol_generator(2, "owen", seed = 1)
  expect_error(qmc_split(g, 3, 2^29), "`blocks` times `size` \\(1610612736\\) is more than the generator has left")
  expect_error(qmc_split(g, 0, 4), "`blocks` must be a single whole number from 1")
  expect_error(qmc_split(g, 2, -1), "`size` must be")
  expect_error(qmc_split(list(), 2, 2), "`generator` must be a generator")
})

test_that("scrambles are reproducible, distinct and independent of other seeds' scrambles", {
  g <- sobol_generator(3, "owen", seed = 11)
  a <- qmc_scrambles(g, 5)
  b <- qmc_scrambles(qmc_clone(g), 5)
  expect_length(a, 5L)
  draws <- lapply(a, qmc_draw, n = 8)
  expect_identical(draws, lapply(b, qmc_draw, n = 8))
  expect_identical(length(unique(draws)), 5L)
  other <- lapply(qmc_scrambles(sobol_generator(3, "owen", seed = 12), 5), qmc_draw, n = 8)
  expect_length(intersect(draws, other), 0L)
  seeds <- vapply(a, function(s) s$seed, 1)
  expect_true(all(seeds == trunc(seeds) & seeds >= 0 & seeds < 2^53))
  expect_identical(vapply(a, function(s) .Call(lodiseq:::C_info, s, "generator")$scrambling, ""), rep("owen", 5))
  h <- qmc_scrambles(halton_generator(2, "digit-permutation", seed = 1), 2)
  expect_s3_class(h[[1]], "lodiseq_halton")
  expect_error(qmc_scrambles(sobol_generator(3), 2), "`generator` is not scrambled")
  expect_error(qmc_scrambles(g, 0), "`count` must be")
})
