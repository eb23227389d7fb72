test_that("unis through .Fortran returns only the advanced seed", {
  r <- .Fortran("unis", seed = 1L, PACKAGE = "lodiseq")
  expect_identical(names(r), "seed")
  expect_identical(r$seed, 16807L)
  seeds <- c(0L, 2147483647L, -5L, 2147483646L, -2147483647L, 127773L)
  advanced <- vapply(seeds, function(s) .Fortran("unis", seed = s, PACKAGE = "lodiseq")$seed,
                     integer(1))
  expect_identical(advanced, c(0L, 0L, 2147399612L, 2147466840L, 0L, 2147480811L))
})

test_that("the matrix routines draw the published matrices from seed 4711", {
  lower <- .Fortran("sgenscrml", nrows = 4L, lower_matrices = integer(1111 * 4),
                    lower_shift = integer(2), dimension = 2L, ncols = 4L,
                    seed = 4711L, PACKAGE = "lodiseq")
  rows <- matrix(lower$lower_matrices, 1111)[1:2, ]
  expect_identical(rows, rbind(c(8L, 12L, 10L, 1L), c(8L, 12L, 6L, 13L)))
  expect_identical(lower$lower_shift, c(4L, 10L))
  expect_identical(lower$seed, 1919379974L)
  upper <- .Fortran("sgenscrmu", upper_matrix = integer(31 * 4), upper_shift = integer(4),
                    ndigits = 4L, seed = 4711L, PACKAGE = "lodiseq")
  expect_identical(matrix(upper$upper_matrix, 31)[1:4, ],
                   rbind(c(1L, 0L, 0L, 0L), c(0L, 1L, 0L, 1L), c(0L, 0L, 1L, 1L), c(0L, 0L, 0L, 1L)))
  expect_identical(upper$upper_shift, c(0L, 0L, 1L, 0L))
  expect_identical(upper$seed, 726349358L)
})

test_that("scrambled sobol_f starts from the published points", {
  cases <- list(
    list(mode = 1L, seed = 1505012099L, first = c(955364252, 145071849, 1065154552)),
    list(mode = 2L, seed = 1006299458L, first = c(931570802, 851874290, 561791690)),
    list(mode = 3L, seed = 416142708L, first = c(981222047, 419063394, 911164811)))
  for (case in cases) {
    r <- sobol_call(1, 3, scrambling = case$mode, seed = 4711L)
    expect_identical(r$seed, case$seed)
    expect_identical(r$points * 2^30, case$first)
    expect_identical(r$scale, 1073741824L)
  }
  owen <- sobol_call(4, 3, scrambling = 1L, seed = 4711L)
  expect_identical(sobol_matrix(owen)[2:4, ] * 2^30, rbind(
    c(611424728, 626270614, 788692017),
    c(252277310, 296885144, 75342183),
    c(68053324, 739987587, 822686029)))
})

test_that("a scrambled sequence is reproducible and continues across calls", {
  a <- sobol_call(10, 50, scrambling = 3L, seed = -98765L)
  b <- sobol_call(10, 50, scrambling = 3L, seed = -98765L)
  expect_identical(a, b)
  first <- sobol_call(4, 50, scrambling = 3L, seed = -98765L)
  rest <- sobol_continue(first, 6)
  expect_identical(rbind(sobol_matrix(first), sobol_matrix(rest)), sobol_matrix(a))
  # Continuing neither draws nor reads the seed again.
  expect_identical(rest$seed, first$seed)
})
