test_that("sobol_f gives the first eight points in three dimensions", {
  r <- sobol_call(8, 3)
  expect_identical(sobol_matrix(r), eight_points)
  expect_identical(r$counter, 8L)
  expect_identical(r$scale, 1073741824L)
  expect_identical(r$state, c(0.1875, 0.3125, 0.3125))
  expect_identical(r$directions[c(1:3, 88:90)],
                   c(536870912L, 536870912L, 536870912L, 1L, 858993459L, 1023421741L))
})

test_that("a sequence continues across calls exactly", {
  for (init in c(0L, 2L, -1L)) {
    first <- sobol_call(5, 3)
    rest <- sobol_continue(first, 3, init = init)
    expect_identical(rbind(sobol_matrix(first), sobol_matrix(rest)), eight_points)
    expect_identical(rest$counter, 8L)
  }
})

test_that("the normal transform maps each point and its clamp stays in the state", {
  r <- sobol_call(8, 3, transform = 1L)
  expect_identical(r$points[1:3], c(0, 0.6744897698595307, -0.6744897698595307))
  first <- sobol_call(699049, 1, transform = 1L)
  at_bound <- sobol_continue(first, 1, transform = 1L)
  expect_identical(at_bound$points, 4.753424330389858)
  expect_identical(at_bound$state, 0.999999)
  after <- sobol_continue(at_bound, 1, transform = 0L)
  expect_identical(after$state, 536869838 / 2^30)
  uniform <- sobol_call(699051, 1)
  expect_identical(uniform$state, 536869888 / 2^30)
})

test_that("no points still initialise; dimension above the tables gives NaN", {
  r <- sobol_call(0, 3, state = c(0.7, 0.7, 0.7), counter = 9L)
  expect_identical(r$state, c(0, 0, 0))
  expect_identical(r$counter, 0L)
  wide <- sobol_call(4, 1112)
  full <- sobol_call(4, 1111)
  m <- sobol_matrix(wide)
  expect_identical(m[, 1:1111], sobol_matrix(full))
  expect_true(all(is.nan(m[, 1112])))
})
