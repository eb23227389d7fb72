test_that("skipping equals drawing and discarding", {
  for (scrambling in c("none", "owen", "faure-tezuka", "owen-faure-tezuka")) {
    seed <- if (scrambling == "none") NULL else 77
    for (n in c(1, 2, 3, 7, 8, 255, 256, 1000, 4097)) {
      drawn <- sobol_generator(9, scrambling, seed = seed)
      skipped <- sobol_generator(9, scrambling, seed = seed)
      qmc_draw(drawn, 4)
      qmc_draw(skipped, 4)
      suppressWarnings(qmc_draw(drawn, n))
      expect_identical(qmc_skip(skipped, n), skipped)
      expect_identical(skipped$state, drawn$state)
      expect_identical(suppressWarnings(qmc_draw(skipped, 3)), suppressWarnings(qmc_draw(drawn, 3)))
    }
  }
})

test_that("far skips cost nothing and reach the end of a sequence", {
  g <- sobol_generator(4, "owen", seed = 5)
  qmc_skip(g, 1073741823)
  expect_identical(qmc_position(g), 1073741824)
  last <- qmc_draw(g, 1)
  expect_true(all(last >= 0 & last < 1))
  expect_identical(format(g)[7], "  points left: 0")
  expect_error(qmc_draw(g, 1), "only 0 points left")
  expect_identical(dim(qmc_draw(g, 0)), c(0L, 4L))
  expect_identical(last, sobol_from_integers(g, 1, first = 1073741823))
  # Far skips land where the Gray codes say.
  u <- sobol_generator(1)
  qmc_skip(u, 2^29)
  expect_identical(qmc_draw(u, 1), matrix(gray_point(2^29)))
})

test_that("Halton skips move the index, up to the last one", {
  h <- halton_generator(3)
  qmc_skip(h, 10)
  expect_identical(qmc_draw(h, 1), matrix(c(0.3125, 0x1.7b425ed097b42p-2, 0.08), 1))
  qmc_skip(h, 2147483646 - 11)
  expect_identical(qmc_position(h), 2147483647)
  qmc_draw(h, 1)
  last <- qmc_draw(h, 1)
  expect_identical(last[1], 1 - 2^-31)
  expect_identical(qmc_position(h), 2147483649)
  expect_identical(format(h)[7], "  points left: 0")
  expect_error(qmc_skip(h, 1), "only 0 points left")
})
