test_that("skipping equals drawing and discarding uniform points", {
  for (scrambling in c("none", "owen", "faure-tezuka", "owen-faure-tezuka")) {
    for (n in c(1, 2, 3, 7, 8, 255, 256, 1000, 4097)) {
      drawn <- sobol_generator(9, scrambling, seed = 77)
      skipped <- sobol_generator(9, scrambling, seed = 77)
      qmc_draw(drawn, 5)
      qmc_draw(skipped, 5)
      qmc_draw(drawn, n)
      expect_identical(qmc_skip(skipped, n), skipped)
      expect_identical(skipped$state, drawn$state)
      expect_identical(qmc_draw(skipped, 3), qmc_draw(drawn, 3))
    }
  }
})

test_that("a skip continues exactly from a clamp left by a normal draw", {
  drawn <- sobol_generator(1)
  skipped <- sobol_generator(1)
  qmc_draw(drawn, 699050, normal = TRUE)
  qmc_draw(skipped, 699050, normal = TRUE)
  expect_identical(skipped$state, c(699050L, 1073740750L))
  qmc_draw(drawn, 37)
  qmc_skip(skipped, 37)
  expect_identical(skipped$state, drawn$state)
})

test_that("skipping zero points changes nothing, even a clamped state", {
  g <- sobol_generator(1)
  qmc_draw(g, 699050, normal = TRUE)
  qmc_skip(g, 0)
  expect_identical(g$state, c(699050L, 1073740750L))
  expect_identical(qmc_position(g), 699051)
})

test_that("far skips cost nothing and reach the end of a sequence", {
  g <- sobol_generator(4, "owen", seed = 5)
  qmc_skip(g, 1073741822)
  expect_identical(qmc_position(g), 1073741823)
  last <- qmc_draw(g, 1)
  expect_true(all(last >= 0 & last < 1))
  expect_identical(format(g)[6], "  points left: 0")
  expect_error(qmc_draw(g, 1), "only 0 points left")
  expect_identical(dim(qmc_draw(g, 0)), c(0L, 4L))
  # Far skips land where the Gray codes say: here the first direction column.
  u <- sobol_generator(1)
  qmc_skip(u, 2^29)
  expect_identical(qmc_draw(u, 1), matrix(gray_point(2^29 + 1)))
})

test_that("Halton skips move the index, up to the last one", {
  h <- halton_generator(3)
  qmc_skip(h, 9)
  expect_identical(qmc_draw(h, 1), matrix(c(0.3125, 0x1.7b425ed097b42p-2, 0.08), 1))
  qmc_skip(h, 2147483647 - 12)
  expect_identical(qmc_position(h), 2147483646)
  qmc_draw(h, 1)
  last <- qmc_draw(h, 1)
  expect_identical(last[1], 1 - 2^-31)
  expect_identical(qmc_position(h), 2147483648)
  expect_identical(format(h)[7], "  points left: 0")
  expect_error(qmc_skip(h, 1), "only 0 points left")
  g <- halton_generator(1)
  qmc_skip(g, 2147483647)
  expect_identical(qmc_position(g), 2147483648)
})
